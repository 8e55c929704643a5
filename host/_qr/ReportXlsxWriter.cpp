#include "ReportXlsxWriter.h"

#include "_rtl/Exceptions.h"
#include "_rtl/SystemReason.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

static_assert(TReportXlsxWriter::SheetLines == LXW_ROW_MAX);

namespace {

using ReportValueText::TCell;

[[noreturn]] void Refuse(const QString& fileName, const QString& reason) {
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(fileName, reason));
}

// The system's reason for the file operation that failed last, in our words; empty when it is
// none that the program knows.
QString SystemReasonOfLastFailure(int code) {
    if (code == 0)
        return QString();
    return SystemReason::WordsFor(SystemReason::SystemText(code)).isEmpty()
               ? QString()
               : SystemReason::DescribedCode(code);
}

// The workbook's errors in our words: those of its files with the system's reason, the others
// with the library's own text after them, for whoever looks it up.
[[noreturn]] void Refuse(const QString& fileName, lxw_error error) {
    const int code = errno;
    const QString library = QString::fromUtf8(lxw_strerror(error));
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        Refuse(fileName, QStringLiteral("faltou memória (%1)").arg(library));
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (const QString reason = SystemReasonOfLastFailure(code); !reason.isEmpty())
            Refuse(fileName, reason);
        Refuse(fileName, QStringLiteral("a planilha não pôde ser montada no disco (%1)").arg(library));
    default:
        Refuse(fileName, QStringLiteral("a planilha recusou o que o relatório lhe deu (%1)").arg(library));
    }
}

// Columns are as wide as their longest text, within bounds that keep a sheet readable.
constexpr double minimumWidth = 6;
constexpr double maximumWidth = 80;
// A date and a time stamp as the formats below show them.
constexpr int dateWidth = 10;
constexpr int stampWidth = 19;
// Rows handed from the reading to the writing at a time.
constexpr int rowsPerBlock = 2048;

// The sheet's name: the layout's, without the characters that a sheet's name cannot hold,
// short enough for the number of a further sheet.
QString SheetName(const QString& layoutName, int sheet) {
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString name = QString(layoutName).replace(forbidden, QStringLiteral("-")).trimmed();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("Relatório");
    const QString number = sheet > 1 ? QStringLiteral(" (%1)").arg(sheet) : QString();
    name.truncate(LXW_SHEETNAME_MAX - number.size());
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name + number;
}

// Rows as the workbook takes them: made where the rows are read, written by the workbook on
// another thread meanwhile.
class TCellBlock {
public:
    struct TEntry {
        TCell::TKind kind;
        double number;
        // Where the text's UTF-8 begins in texts_, ended by a NUL.
        size_t text;
        // What the value takes of its column's width, in characters.
        int width;
    };

    // Reads up to `count` rows; false when the rows ended.
    bool Fill(TReportRows& rows, int count) {
        entries_.clear();
        texts_.clear();
        const TReportLayout& layout = rows.Layout();
        const int columnCount = int(layout.columns.size());
        for (int row = 0; row < count; ++row) {
            if (!rows.Next())
                return false;
            for (int column = 0; column < columnCount; ++column)
                Add(layout.columns[column], rows.ColumnCell(column));
        }
        return true;
    }

    int Rows(int columnCount) const { return columnCount > 0 ? int(entries_.size()) / columnCount : 0; }
    const TEntry& At(int row, int column, int columnCount) const {
        return entries_[size_t(row) * size_t(columnCount) + size_t(column)];
    }
    const char* Text(const TEntry& entry) const { return texts_.data() + entry.text; }

private:
    void Add(const TReportColumn& column, const TCell& cell) {
        switch (cell.kind) {
        case TCell::TKind::Empty:
            entries_.push_back({cell.kind, 0, 0, 0});
            return;
        case TCell::TKind::Text:
            AddText(cell.text);
            return;
        case TCell::TKind::Number:
            entries_.push_back(
                {cell.kind, cell.number, 0,
                 int(ReportValueText::Format(column, cell.number, ReportValueText::TNumberStyle::Grouped)
                         .size())});
            return;
        case TCell::TKind::Date:
        case TCell::TKind::DateTime: {
            // A spreadsheet's dates begin in 1900; an earlier one stays the text the CSV shows.
            if (cell.date.year() < 1900 || cell.date.year() > 9999) {
                AddText(ReportValueText::Format(column, QVariant(QDateTime(cell.date, cell.time)),
                                                ReportValueText::TNumberStyle::Plain));
                return;
            }
            lxw_datetime stamp{cell.date.year(), cell.date.month(),  cell.date.day(),
                               cell.time.hour(), cell.time.minute(), double(cell.time.second())};
            const bool withTime = cell.kind == TCell::TKind::DateTime;
            entries_.push_back(
                {cell.kind, lxw_datetime_to_excel_datetime(&stamp), 0, withTime ? stampWidth : dateWidth});
            return;
        }
        }
    }

    void AddText(const QString& text) {
        const size_t begin = texts_.size();
        texts_.resize(begin + size_t(encoder_.requiredSpace(text.size())) + 1);
        char* end = encoder_.appendToBuffer(texts_.data() + begin, text);
        *end = '\0';
        texts_.resize(size_t(end - texts_.data()) + 1);
        entries_.push_back({TCell::TKind::Text, 0, begin, int(text.size())});
    }

    std::vector<TEntry> entries_;
    std::string texts_;
    QStringEncoder encoder_{QStringEncoder::Utf8};
};

// The workbook, its sheets and formats; one thread at a time writes into it.
class TWorkbook {
public:
    TWorkbook(const TReportLayout& layout, const TReportHeading& heading, const TReportStagedFile& file,
              int sheetLines)
        : layout_(layout)
        , heading_(heading)
        , fileName_(file.FileName())
        , temporaryFolder_(QFile::encodeName(file.Folder()))
        , sheetLines_(sheetLines) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = temporaryFolder_.data();
        options.use_zip64 = LXW_TRUE;
        book_ = workbook_new_opt(QFile::encodeName(file.StagingPath()).constData(), &options);
        if (!book_)
            Refuse(fileName_, LXW_ERROR_CREATING_XLSX_FILE);
        titleFormat_ = workbook_add_format(book_);
        format_set_bold(titleFormat_);
        format_set_font_size(titleFormat_, 14);
        subtitleFormat_ = workbook_add_format(book_);
        format_set_bold(subtitleFormat_);
        headingFormat_ = workbook_add_format(book_);
        format_set_bold(headingFormat_);
        format_set_bottom(headingFormat_, LXW_BORDER_THIN);
        dateFormat_ = workbook_add_format(book_);
        format_set_num_format(dateFormat_, "dd/mm/yyyy");
        stampFormat_ = workbook_add_format(book_);
        format_set_num_format(stampFormat_, "dd/mm/yyyy hh:mm:ss");
        for (const TReportColumn& column : layout.columns)
            columnFormats_.push_back(column.format == TColumnFormat::Number ? NumberFormat(column.decimals)
                                                                            : nullptr);
        StartSheet();
    }

    ~TWorkbook() {
        // A workbook that did not get to its end is dropped unwritten.
        if (book_)
            lxw_workbook_free(book_);
    }

    // Stops at once when the run is asked to stop: the reading side then raises for it.
    void Write(const TCellBlock& block, const TReportProgress* progress) {
        const int columnCount = int(layout_.columns.size());
        const int rows = block.Rows(columnCount);
        for (int row = 0; row < rows; ++row) {
            if (progress && progress->stopRequested.load(std::memory_order_relaxed))
                return;
            if (line_ >= lxw_row_t(sheetLines_) && rowsOnSheet_ > 0) {
                FinishSheet();
                CheckRowsOnDisk();
                StartSheet();
            }
            ++rowsOnSheet_;
            for (int column = 0; column < columnCount; ++column)
                WriteEntry(block, block.At(row, column, columnCount), lxw_col_t(column));
            ++line_;
        }
        CheckRowsOnDisk();
    }

    void Close() {
        FinishSheet();
        lxw_workbook* book = std::exchange(book_, nullptr);
        Check(workbook_close(book));
    }

private:
    lxw_format* NumberFormat(int decimals) {
        if (lxw_format* format = numberFormats_.value(decimals))
            return format;
        lxw_format* format = workbook_add_format(book_);
        const QByteArray code = decimals > 0 ? "#,##0." + QByteArray(decimals, '0') : QByteArray("#,##0");
        format_set_num_format(format, code.constData());
        numberFormats_.insert(decimals, format);
        return format;
    }

    void Check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            Refuse(fileName_, error);
    }

    void WriteText(lxw_col_t column, const QString& text, lxw_format* format = nullptr) {
        Check(worksheet_write_string(sheet_, line_, column, text.toUtf8().constData(), format));
    }

    // The heading, then the columns' headings, which stay in sight as the rows scroll.
    void StartSheet() {
        ++sheetNumber_;
        sheet_ = workbook_add_worksheet(book_, SheetName(layout_.name, sheetNumber_).toUtf8().constData());
        if (!sheet_)
            Refuse(fileName_, LXW_ERROR_SHEETNAME_ALREADY_USED);
        line_ = 0;
        rowsOnSheet_ = 0;
        for (qsizetype i = 0; i < heading_.titles.size(); ++i, ++line_)
            WriteText(0, heading_.titles[i], i == 0 ? titleFormat_ : subtitleFormat_);
        for (const QString& text : heading_.lines)
            WriteText(0, text), ++line_;
        ++line_;
        widths_.assign(size_t(layout_.columns.size()), minimumWidth);
        for (qsizetype column = 0; column < layout_.columns.size(); ++column) {
            WriteText(lxw_col_t(column), layout_.columns[column].heading, headingFormat_);
            Widen(lxw_col_t(column), int(layout_.columns[column].heading.size()));
        }
        worksheet_freeze_panes(sheet_, line_ + 1, 0);
        ++line_;
    }

    // The sheet's rows go to a temporary file beside the workbook, whose writes the library does
    // not check: a disk that fills up would leave a sheet cut short in a workbook said to be
    // complete. Its writes are checked here, at the end of every block and before a further sheet.
    void CheckRowsOnDisk() const {
        FILE* rows = sheet_->optimize_tmpfile;
        if (!rows)
            return;
        errno = 0;
        if (std::fflush(rows) == 0 && !std::ferror(rows))
            return;
        const int code = errno;
        const QString reason = SystemReasonOfLastFailure(code);
        Refuse(fileName_, reason.isEmpty()
                              ? QStringLiteral("as linhas da planilha não puderam ser gravadas no disco")
                              : reason);
    }

    void FinishSheet() {
        for (size_t column = 0; column < widths_.size(); ++column)
            Check(
                worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), widths_[column], nullptr));
    }

    void Widen(lxw_col_t column, int characters) {
        double& width = widths_[column];
        width = std::max(width, std::min(maximumWidth, characters + 2.0));
    }

    void WriteEntry(const TCellBlock& block, const TCellBlock::TEntry& entry, lxw_col_t column) {
        switch (entry.kind) {
        case TCell::TKind::Empty:
            return;
        case TCell::TKind::Text:
            Check(worksheet_write_string(sheet_, line_, column, block.Text(entry), nullptr));
            break;
        case TCell::TKind::Number:
            Check(worksheet_write_number(sheet_, line_, column, entry.number, columnFormats_[column]));
            break;
        case TCell::TKind::Date:
        case TCell::TKind::DateTime:
            Check(worksheet_write_number(sheet_, line_, column, entry.number,
                                         entry.kind == TCell::TKind::DateTime ? stampFormat_ : dateFormat_));
            break;
        }
        Widen(column, entry.width);
    }

    const TReportLayout& layout_;
    const TReportHeading& heading_;
    QString fileName_;
    QByteArray temporaryFolder_;
    int sheetLines_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    int sheetNumber_ = 0;
    lxw_row_t line_ = 0;
    int rowsOnSheet_ = 0;
    std::vector<double> widths_;
    lxw_format* titleFormat_ = nullptr;
    lxw_format* subtitleFormat_ = nullptr;
    lxw_format* headingFormat_ = nullptr;
    lxw_format* dateFormat_ = nullptr;
    lxw_format* stampFormat_ = nullptr;
    QHash<int, lxw_format*> numberFormats_;
    std::vector<lxw_format*> columnFormats_;
};

} // namespace

// The rows are read here, where the query's connection lives, a block at a time, while the
// workbook writes the block before on a thread of its own: writing the sheet's XML is the
// slower half, and no longer waits for the reading.
void TReportXlsxWriter::Write(TReportRows& rows, const TReportHeading& heading, const TReportStagedFile& file,
                              int sheetLines) {
    TWorkbook book(rows.Layout(), heading, file, sheetLines);
    TCellBlock blocks[2];
    std::future<void> writing;
    for (int filling = 0;; filling = 1 - filling) {
        TCellBlock& block = blocks[filling];
        const bool more = block.Fill(rows, rowsPerBlock);
        if (writing.valid())
            writing.get();
        writing = std::async(std::launch::async,
                             [&book, &block, progress = rows.Progress()] { book.Write(block, progress); });
        if (!more)
            break;
    }
    writing.get();
    // A workbook stopped on its last block is not worth putting together.
    if (const TReportProgress* progress = rows.Progress(); progress && progress->stopRequested)
        Abort();
    book.Close();
}
