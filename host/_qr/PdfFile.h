#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct libdeflate_compressor;

// A PDF file written front to back, object after object, as the objects are made: a report's
// pages go out one by one and only each object's place in the file is kept, for the
// cross-reference table at the end. An object may be numbered before it is written, so that
// pages can refer to their fonts, which are written last.
//
// Written beside, the objects are compressed and written on a thread of the file's own, in the
// order they were given, while the caller goes on making the next; at most a few wait, so that
// memory does not grow with the pages, and a failure there is raised by the caller's next call.
class TPdfFile {
public:
    // Whether the objects are best written on a thread of their own, on this machine.
    static bool WritesBeside();
    // Writes the header. Raises Exception when the device cannot be written.
    explicit TPdfFile(QIODevice& device, bool writeBeside = WritesBeside());
    ~TPdfFile();
    TPdfFile(const TPdfFile&) = delete;
    TPdfFile& operator=(const TPdfFile&) = delete;

    // A number for an object to be written later.
    int Reserve() { return ++reserved_; }
    // `body` is the object's value: a dictionary, an array, a number...
    void WriteObject(int number, QByteArray body);
    // A stream, compressed with Flate; `dictionary` holds its entries but /Length and /Filter,
    // without the brackets. Its data is taken; Buffer() gives its room back for the next one.
    void WriteStream(int number, QByteArray dictionary, std::string data);
    // An empty buffer, with the room of one whose stream was written, when there is one.
    std::string Buffer();
    // Writes what waits, then the cross-reference table and the trailer. Every reserved object
    // must be written by then.
    void Finish(int catalog, int info);

private:
    struct TJob {
        int number;
        QByteArray head;
        std::string data;
        bool stream;
    };

    void Put(TJob job);
    void WriteAll();
    void WriteJob(TJob& job);
    void Write(QByteArrayView bytes);
    void Begin(int number);
    // Waits for what waits to be written; raises what failed there.
    void Drain();

    QIODevice& device_;
    int reserved_ = 0;
    // Used by the writing thread alone while it runs.
    qint64 offset_ = 0;
    std::vector<std::pair<int, qint64>> offsets_;
    libdeflate_compressor* compressor_;
    std::string compressed_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TJob> jobs_;
    std::vector<std::string> spare_;
    bool busy_ = false;
    bool closing_ = false;
    std::exception_ptr failure_;
    std::thread writing_;
};
