#include "PdfFile.h"

#include "_rtl/Exceptions.h"
#include "_rtl/SystemReason.h"

#include <QThread>

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// The fastest level: a report's page streams are many, alike and quick to squeeze, and the
// higher levels cost several times the time for a few per cent of the size.
constexpr int compressionLevel = 1;
// Enough for the writing to keep up with bursts of pages, little memory.
constexpr size_t waitingJobs = 4;

} // namespace

bool TPdfFile::WritesBeside() {
    // Beside the thread that reads the rows and the one that makes the pages, a third pays only
    // with a processor of its own: on two, it would take its time from the other two, the
    // reading above all, which the whole run waits on.
    return QThread::idealThreadCount() > 2;
}

TPdfFile::TPdfFile(QIODevice& device, bool writeBeside)
    : device_(device)
    , compressor_(libdeflate_alloc_compressor(compressionLevel)) {
    if (!compressor_)
        throw std::bad_alloc();
    // The second line's bytes above 127 tell transfer programs that the file is binary.
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    if (writeBeside)
        writing_ = std::thread([this] { WriteAll(); });
}

TPdfFile::~TPdfFile() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        jobs_.clear();
        changed_.notify_all();
    }
    if (writing_.joinable())
        writing_.join();
    libdeflate_free_compressor(compressor_);
}

void TPdfFile::Put(TJob job) {
    if (!writing_.joinable()) {
        WriteJob(job);
        if (job.stream && spare_.size() < waitingJobs) {
            job.data.clear();
            spare_.push_back(std::move(job.data));
        }
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return jobs_.size() < waitingJobs || failure_; });
    if (failure_)
        std::rethrow_exception(failure_);
    jobs_.push_back(std::move(job));
    changed_.notify_all();
}

void TPdfFile::WriteObject(int number, QByteArray body) {
    Put(TJob{number, std::move(body), std::string(), false});
}

void TPdfFile::WriteStream(int number, QByteArray dictionary, std::string data) {
    Put(TJob{number, std::move(dictionary), std::move(data), true});
}

std::string TPdfFile::Buffer() {
    const std::lock_guard lock(mutex_);
    if (spare_.empty())
        return std::string();
    std::string buffer = std::move(spare_.back());
    spare_.pop_back();
    return buffer;
}

void TPdfFile::WriteAll() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !jobs_.empty() || closing_; });
        if (jobs_.empty())
            return;
        TJob job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        changed_.notify_all();
        lock.unlock();
        std::exception_ptr failure;
        try {
            WriteJob(job);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        busy_ = false;
        if (job.stream && spare_.size() < waitingJobs) {
            job.data.clear();
            spare_.push_back(std::move(job.data));
        }
        if (failure) {
            failure_ = failure;
            jobs_.clear();
        }
        changed_.notify_all();
    }
}

void TPdfFile::Write(QByteArrayView bytes) {
    errno = 0;
    if (device_.write(bytes.data(), bytes.size()) != bytes.size()) {
        // A write that the disk cuts short (full, or a file larger than it takes) ends without
        // the system's reason in Qt's error, which keeps "Unknown error"; the system's code of
        // the attempt that failed after it is still there.
        const int code = errno;
        QString reason = device_.errorString();
        if (code != 0 && SystemReason::WordsFor(reason).isEmpty())
            reason = SystemReason::SystemText(code);
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo do relatório: %1.")
                            .arg(SystemReason::Described(reason)));
    }
    offset_ += bytes.size();
}

void TPdfFile::Begin(int number) {
    offsets_.emplace_back(number, offset_);
    char head[32];
    Write(QByteArrayView(head, std::snprintf(head, sizeof head, "%d 0 obj\n", number)));
}

void TPdfFile::WriteJob(TJob& job) {
    if (!job.stream) {
        Begin(job.number);
        Write(job.head);
        Write("\nendobj\n");
        return;
    }
    compressed_.resize(libdeflate_zlib_compress_bound(compressor_, job.data.size()));
    const size_t size = libdeflate_zlib_compress(compressor_, job.data.data(), job.data.size(),
                                                 compressed_.data(), compressed_.size());
    Begin(job.number);
    char length[64];
    Write("<<");
    Write(job.head);
    Write(QByteArrayView(
        length, std::snprintf(length, sizeof length, "/Length %zu/Filter/FlateDecode>>\nstream\n", size)));
    Write(QByteArrayView(compressed_.data(), qsizetype(size)));
    Write("\nendstream\nendobj\n");
}

void TPdfFile::Drain() {
    if (!writing_.joinable())
        return;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return (jobs_.empty() && !busy_) || failure_; });
        closing_ = true;
        changed_.notify_all();
    }
    writing_.join();
    if (failure_)
        std::rethrow_exception(failure_);
}

void TPdfFile::Finish(int catalog, int info) {
    Drain();
    std::vector<qint64> places(size_t(reserved_), -1);
    for (const auto& [number, offset] : offsets_)
        places[size_t(number - 1)] = offset;
    if (std::find(places.cbegin(), places.cend(), -1) != places.cend())
        throw Exception(QStringLiteral("O PDF do relatório ficou incompleto."));
    const qint64 table = offset_;
    char line[80];
    Write(QByteArrayView(line, std::snprintf(line, sizeof line, "xref\n0 %d\n", reserved_ + 1)));
    Write("0000000000 65535 f \n");
    for (const qint64 offset : places)
        Write(QByteArrayView(
            line, std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset))));
    Write(QByteArrayView(line,
                         std::snprintf(line, sizeof line, "trailer\n<</Size %d/Root %d 0 R/Info %d 0 R>>\n",
                                       reserved_ + 1, catalog, info)));
    Write(QByteArrayView(
        line, std::snprintf(line, sizeof line, "startxref\n%lld\n%%%%EOF\n", static_cast<long long>(table))));
}
