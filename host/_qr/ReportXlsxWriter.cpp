#include "ReportXlsxWriter.h"

#include "_rtl/Exceptions.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace {

using ReportValueText::TCell;

[[noreturn]] void Refuse(const QString& fileName, lxw_error error) {
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                        .arg(fileName, QString::fromUtf8(lxw_strerror(error))));
}

// Columns are as wide as their longest text, within bounds that keep a sheet readable.
constexpr double minimumWidth = 6;
constexpr double maximumWidth = 80;
// A date and a time stamp as the formats below show them.
constexpr int dateWidth = 10;
constexpr int stampWidth = 19;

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

class TWorkbookWriter {
public:
    TWorkbookWriter(TReportRows& rows, const TReportHeading& heading, const TReportStagedFile& file,
                    int sheetLines)
        : rows_(rows)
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
        const TReportLayout& layout = rows.Layout();
        for (const TReportColumn& column : layout.columns)
            if (column.format == TColumnFormat::Number && !numberFormats_.contains(column.decimals))
                numberFormats_.insert(column.decimals, NumberFormat(column.decimals));
    }

    ~TWorkbookWriter() {
        // A workbook that did not get to its end is dropped unwritten.
        if (book_)
            lxw_workbook_free(book_);
    }

    void Write() {
        const int columnCount = int(rows_.Layout().columns.size());
        StartSheet();
        while (rows_.Next()) {
            if (line_ >= lxw_row_t(sheetLines_) && rowsOnSheet_ > 0) {
                FinishSheet();
                StartSheet();
            }
            ++rowsOnSheet_;
            for (int column = 0; column < columnCount; ++column)
                WriteCell(lxw_col_t(column), rows_.ColumnCell(column));
            ++line_;
        }
        FinishSheet();
        lxw_workbook* book = book_;
        book_ = nullptr;
        if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR)
            Refuse(fileName_, error);
    }

private:
    lxw_format* NumberFormat(int decimals) {
        lxw_format* format = workbook_add_format(book_);
        const QByteArray code = decimals > 0 ? "#,##0." + QByteArray(decimals, '0') : QByteArray("#,##0");
        format_set_num_format(format, code.constData());
        return format;
    }

    void Check(lxw_error error) const {
        if (error != LXW_NO_ERROR)
            Refuse(fileName_, error);
    }

    const char* Utf8(const QString& text) {
        utf8_.resize(encoder_.requiredSpace(text.size()) + 1);
        char* end = encoder_.appendToBuffer(utf8_.data(), text);
        *end = '\0';
        return utf8_.data();
    }

    void WriteText(lxw_col_t column, const QString& text, lxw_format* format = nullptr) {
        Check(worksheet_write_string(sheet_, line_, column, Utf8(text), format));
    }

    // The heading, then the columns' headings, which stay in sight as the rows scroll.
    void StartSheet() {
        ++sheetNumber_;
        sheet_ = workbook_add_worksheet(book_, Utf8(SheetName(rows_.Layout().name, sheetNumber_)));
        if (!sheet_)
            Refuse(fileName_, LXW_ERROR_SHEETNAME_ALREADY_USED);
        line_ = 0;
        rowsOnSheet_ = 0;
        for (qsizetype i = 0; i < heading_.titles.size(); ++i, ++line_)
            WriteText(0, heading_.titles[i], i == 0 ? titleFormat_ : subtitleFormat_);
        for (const QString& text : heading_.lines)
            WriteText(0, text), ++line_;
        ++line_;
        const QList<TReportColumn>& columns = rows_.Layout().columns;
        widths_.assign(size_t(columns.size()), minimumWidth);
        for (qsizetype column = 0; column < columns.size(); ++column) {
            WriteText(lxw_col_t(column), columns[column].heading, headingFormat_);
            Widen(lxw_col_t(column), int(columns[column].heading.size()));
        }
        worksheet_freeze_panes(sheet_, line_ + 1, 0);
        ++line_;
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

    void WriteCell(lxw_col_t column, const TCell& cell) {
        switch (cell.kind) {
        case TCell::TKind::Empty:
            return;
        case TCell::TKind::Text:
            WriteText(column, cell.text);
            Widen(column, int(cell.text.size()));
            return;
        case TCell::TKind::Number: {
            const int decimals = rows_.Layout().columns[column].decimals;
            const bool fixed = rows_.Layout().columns[column].format == TColumnFormat::Number;
            Check(worksheet_write_number(sheet_, line_, column, cell.number,
                                         fixed ? numberFormats_.value(decimals) : nullptr));
            Widen(column, int(ReportValueText::Format(rows_.Layout().columns[column], cell.number,
                                                      ReportValueText::TNumberStyle::Grouped)
                                  .size()));
            return;
        }
        case TCell::TKind::Date:
        case TCell::TKind::DateTime:
            WriteStamp(column, cell);
            return;
        }
    }

    void WriteStamp(lxw_col_t column, const TCell& cell) {
        const bool withTime = cell.kind == TCell::TKind::DateTime;
        // A spreadsheet's dates begin in 1900; an earlier one stays the text the CSV shows.
        if (cell.date.year() < 1900 || cell.date.year() > 9999) {
            const QString text = ReportValueText::Format(rows_.Layout().columns[column],
                                                         QVariant(QDateTime(cell.date, cell.time)),
                                                         ReportValueText::TNumberStyle::Plain);
            WriteText(column, text);
            Widen(column, int(text.size()));
            return;
        }
        lxw_datetime stamp{cell.date.year(), cell.date.month(),  cell.date.day(),
                           cell.time.hour(), cell.time.minute(), double(cell.time.second())};
        Check(worksheet_write_datetime(sheet_, line_, column, &stamp, withTime ? stampFormat_ : dateFormat_));
        Widen(column, withTime ? stampWidth : dateWidth);
    }

    TReportRows& rows_;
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
    QStringEncoder encoder_{QStringEncoder::Utf8};
    QByteArray utf8_;
};

} // namespace

void TReportXlsxWriter::Write(TReportRows& rows, const TReportHeading& heading, const TReportStagedFile& file,
                              int sheetLines) {
    TWorkbookWriter(rows, heading, file, sheetLines).Write();
}
