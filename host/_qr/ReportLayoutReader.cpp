/*
 * Finds a report's JSON layout files and turns each into a TReportLayout. ForReport takes the
 * paths from Files, which goes through the search folders from the weakest to the strongest, and
 * hands each path to Read, where a TLayoutParser made for that path checks and converts the bytes.
 * Parsing stops at the first problem: Refuse throws an Exception that names the file, so one bad
 * layout leaves the caller without the whole list. No layout is kept between calls, so each call
 * reads the files again.
 */
#include "ReportLayoutReader.h"

#include "_rtl/Exceptions.h"
#include "_rtl/HostSettings.h"
#include "_rtl/PackageRegistry.h"
#include "_rtl/ProgramFolders.h"
#include "_rtl/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

namespace {

// These two stand in when "count" or "total" is absent or null; an empty text written in the JSON
// is kept empty.
const QString defaultCountLabel = QStringLiteral("Registros no grupo");
const QString defaultTotalLabel = QStringLiteral("Total de registros");

// What is wrong with a layout's JSON, in our words: Qt's are English where its translation is
// not installed, as in the batch run.
QString JsonProblem(QJsonParseError::ParseError error) {
    // There is no default label: an error code that the list lacks falls out of the switch, as
    // NoError does, and gets the general sentence at the end.
    switch (error) {
    case QJsonParseError::NoError:
        break;
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("falta fechar um objeto com }");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("falta o : entre um nome e o seu valor");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("falta fechar uma lista com ]");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("falta a vírgula entre dois valores");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("há um valor que não é texto, número, true, false, null, objeto nem lista");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("o arquivo termina no meio de um número");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("há um número mal escrito");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("há uma sequência com \\ que não é válida num texto");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("há um texto que não está em UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("falta fechar um texto com aspas");
    case QJsonParseError::MissingObject:
        return QStringLiteral("o arquivo não tem um objeto nem uma lista");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("há objetos e listas uns dentro dos outros em níveis demais");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("o arquivo é grande demais");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("há algo depois do fim do objeto");
    }
    return QStringLiteral("o JSON não é válido");
}

// Turns one file's JSON into a layout; every refusal names the file.
class TLayoutParser {
public:
    explicit TLayoutParser(const QString& path)
        : path_(path) {}

    TReportLayout Parse(const QByteArray& bytes) const {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError)
            Refuse(QStringLiteral("JSON inválido na posição %1: %2")
                       .arg(error.offset)
                       .arg(JsonProblem(error.error)));
        // A list such as [1, 2] is valid JSON and passes the check above, but it has no names to
        // read the layout from.
        if (!document.isObject())
            Refuse(QStringLiteral("o layout deve ser um objeto JSON"));
        const QJsonObject root = document.object();

        TReportLayout layout;
        layout.fileName = path_;
        layout.name = RequiredText(root, QStringLiteral("name"), QStringLiteral("o nome do layout"));
        layout.title = Text(root, QStringLiteral("title"));
        layout.orientation = Orientation(Text(root, QStringLiteral("orientation")));
        layout.queries = Queries(root.value(QStringLiteral("query")));
        layout.columns = Columns(root.value(QStringLiteral("columns")));
        // Without the key the group's field stays empty, which is what Grouped() tests. A key that
        // is present, even as null, must hold an object, or Group refuses the file.
        if (root.contains(QStringLiteral("group")))
            layout.group = Group(root.value(QStringLiteral("group")));
        // Here too a null is refused, while an empty object simply gives no lookups.
        if (root.contains(QStringLiteral("lookups")))
            layout.lookups = Lookups(root.value(QStringLiteral("lookups")));
        layout.totalLabel = Text(root, QStringLiteral("total"), defaultTotalLabel);
        return layout;
    }

    // Public because Read also reports through it a file that does not open. Both values go in
    // with one arg() call, so a "%1" or "%2" inside the path or the reason is left as it is.
    [[noreturn]] void Refuse(const QString& reason) const {
        throw Exception(
            QStringLiteral("Não foi possível ler o layout de relatório \"%1\": %2.").arg(path_, reason));
    }

private:
    // Only an absent or null value gives the fallback. An empty text is returned as it stands, and
    // a value of another type, such as 5, is refused rather than converted.
    QString Text(const QJsonObject& object, const QString& key, const QString& fallback = QString()) const {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isString())
            Refuse(QStringLiteral("\"%1\" deve ser um texto").arg(key));
        return value.toString();
    }

    // The text comes back trimmed, so " CODIGO " gives "CODIGO", and one made of blanks counts as
    // missing. So does a null, through the empty fallback of Text.
    QString RequiredText(const QJsonObject& object, const QString& key, const QString& what) const {
        const QString text = Text(object, key).trimmed();
        if (text.isEmpty())
            Refuse(QStringLiteral("falta %1 (\"%2\")").arg(what, key));
        return text;
    }

    // The comparison is exact: "Landscape" with a capital is refused. No return follows the last
    // Refuse because it never comes back.
    QPageLayout::Orientation Orientation(const QString& text) const {
        if (text.isEmpty() || text == QLatin1String("portrait"))
            return QPageLayout::Portrait;
        if (text == QLatin1String("landscape"))
            return QPageLayout::Landscape;
        Refuse(
            QStringLiteral("orientação \"%1\" desconhecida (use \"portrait\" ou \"landscape\")").arg(text));
    }

    QMap<TSqlDialect, QString> Queries(const QJsonValue& value) const {
        static const QMap<QString, TSqlDialect> dialects = {
            {QStringLiteral("default"), TSqlDialect::Default},
            {QStringLiteral("interbase"), TSqlDialect::InterBase},
            {QStringLiteral("oracle"), TSqlDialect::Oracle},
            {QStringLiteral("mssql"), TSqlDialect::MSSQL},
        };
        if (!value.isObject())
            Refuse(QStringLiteral("falta a consulta (\"query\")"));
        QMap<TSqlDialect, QString> queries;
        const QJsonObject texts = value.toObject();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            // Checked first because value() answers an unknown name with a default-constructed
            // dialect instead of an error, which would file the text under the wrong engine.
            if (!dialects.contains(it.key()))
                Refuse(QStringLiteral("dialeto de consulta \"%1\" desconhecido").arg(it.key()));
            queries.insert(dialects.value(it.key()), QueryText(it.key(), it.value()));
        }
        // The default text is required even when other dialects have theirs, since QueryFor falls
        // back on it for a dialect that is not in the map.
        if (queries.value(TSqlDialect::Default).trimmed().isEmpty())
            Refuse(QStringLiteral("falta o texto padrão da consulta (\"query\".\"default\")"));
        return queries;
    }

    QString QueryText(const QString& dialect, const QJsonValue& value) const {
        if (value.isString())
            return value.toString();
        QStringList lines;
        if (value.isArray())
            for (const QJsonValue& line : value.toArray())
                lines << (line.isString() ? line.toString() : QString());
        if (!value.isArray() || lines.size() != value.toArray().size())
            Refuse(QStringLiteral("a consulta \"%1\" deve ser um texto ou uma lista de linhas").arg(dialect));
        // The line break keeps the last word of one line apart from the first of the next, and
        // ends a "--" comment where its line ends: ["SELECT *", "FROM T"] becomes a query of two
        // lines.
        return lines.join(QLatin1Char('\n'));
    }

    QList<TReportColumn> Columns(const QJsonValue& value) const {
        // toArray() gives an empty array for a value that is missing or not an array, so the one
        // test below refuses those cases as well as an empty list.
        const QJsonArray items = value.toArray();
        if (items.isEmpty())
            Refuse(QStringLiteral("o layout não tem colunas (\"columns\")"));
        QList<TReportColumn> columns;
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (!items[i].isObject())
                Refuse(QStringLiteral("a coluna %1 deve ser um objeto").arg(i + 1));
            // Messages count the columns from 1, so the first item is column 1.
            columns << Column(items[i].toObject(), int(i + 1));
        }
        return columns;
    }

    // The format must be read before the alignment, whose default depends on it: a "number" column
    // without "align" goes to the right. An automatic column goes to the left, since the type of
    // its values is not known yet.
    TReportColumn Column(const QJsonObject& item, int number) const {
        TReportColumn column;
        column.field =
            RequiredText(item, QStringLiteral("field"), QStringLiteral("o campo da coluna %1").arg(number));
        column.heading = Text(item, QStringLiteral("heading"), column.field);
        ReadWidth(item.value(QStringLiteral("width")), number, column);
        column.format = Format(Text(item, QStringLiteral("format")), number);
        column.alignment = Alignment(Text(item, QStringLiteral("align")), number,
                                     column.format == TColumnFormat::Number ? TColumnAlignment::Right
                                                                            : TColumnAlignment::Left);
        const QJsonValue decimals = item.value(QStringLiteral("decimals"));
        if (!decimals.isUndefined()) {
            // toInt() gives 0 for a number that is not whole or does not fit an int, so 2.5 is
            // compared with 0 and refused, while 2.0 passes as 2. A null is refused too, unlike in
            // the text keys; only an absent key keeps the default of 2.
            if (!decimals.isDouble() || decimals.toDouble() != decimals.toInt() || decimals.toInt() < 0 ||
                decimals.toInt() > 10)
                Refuse(QStringLiteral("\"decimals\" da coluna %1 deve ser um inteiro de 0 a 10").arg(number));
            column.decimals = decimals.toInt();
        }
        return column;
    }

    void ReadWidth(const QJsonValue& value, int number, TReportColumn& column) const {
        // The column then keeps its initial width, a share of 1.
        if (value.isUndefined())
            return;
        static const QRegularExpression pattern(QStringLiteral(R"(^\s*(\d+(?:[.,]\d+)?)\s*(mm|%)?\s*$)"));
        // A JSON number goes through the same pattern as a text: 30 is read as "30", and -5 fails
        // for its sign. A null or a boolean gives an empty text, which fails as well.
        const QString text = value.isDouble() ? QString::number(value.toDouble()) : value.toString();
        const QRegularExpressionMatch match = pattern.match(text);
        const double width = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        if (!match.hasMatch() || width <= 0)
            Refuse(QStringLiteral("largura \"%1\" inválida na coluna %2 (use \"25mm\" ou \"30%\")")
                       .arg(text)
                       .arg(number));
        column.width = width;
        // "30%" and a plain 30 are stored alike, as 30 with this flag false; only "mm" sets it.
        column.widthInMillimetres = match.captured(2) == QLatin1String("mm");
    }

    TColumnFormat Format(const QString& text, int number) const {
        // The empty key is what an absent "format" arrives as, so it needs no case of its own. The
        // contains() test still matters: value() alone would turn a misspelt format into
        // Automatic.
        static const QMap<QString, TColumnFormat> formats = {
            {QString(), TColumnFormat::Automatic},
            {QStringLiteral("text"), TColumnFormat::Text},
            {QStringLiteral("date"), TColumnFormat::Date},
            {QStringLiteral("datetime"), TColumnFormat::DateTime},
            {QStringLiteral("number"), TColumnFormat::Number},
        };
        if (!formats.contains(text))
            Refuse(QStringLiteral("formato \"%1\" desconhecido na coluna %2").arg(text).arg(number));
        return formats.value(text);
    }

    TColumnAlignment Alignment(const QString& text, int number, TColumnAlignment fallback) const {
        static const QMap<QString, TColumnAlignment> alignments = {
            {QStringLiteral("left"), TColumnAlignment::Left},
            {QStringLiteral("center"), TColumnAlignment::Center},
            {QStringLiteral("right"), TColumnAlignment::Right},
        };
        // Answered before the table because the fallback changes with the column's format, which a
        // static table cannot hold.
        if (text.isEmpty())
            return fallback;
        if (!alignments.contains(text))
            Refuse(QStringLiteral("alinhamento \"%1\" desconhecido na coluna %2").arg(text).arg(number));
        return alignments.value(text);
    }

    TReportGroup Group(const QJsonValue& value) const {
        if (!value.isObject())
            Refuse(QStringLiteral("o agrupamento (\"group\") deve ser um objeto"));
        const QJsonObject item = value.toObject();
        TReportGroup group;
        group.field = RequiredText(item, QStringLiteral("field"), QStringLiteral("o campo do agrupamento"));
        // Without a heading the group shows its field's value alone: for the field CDFILIAL the
        // heading becomes "{CDFILIAL}".
        group.heading = Text(item, QStringLiteral("heading"), QStringLiteral("{%1}").arg(group.field));
        CheckOptionalParts(group.heading);
        group.countLabel = Text(item, QStringLiteral("count"), defaultCountLabel);
        return group;
    }

    // The parts between [ and ] of a group's heading neither nest nor stay open.
    void CheckOptionalParts(const QString& heading) const {
        // Depth may only be 0 or 1. Leaving the loop early keeps the bad value for the test after
        // it: "[a[b]]" stops at 2, and "]a[" stops at -1, although its signs would add up to 0.
        // "[a" reaches the end with 1 and is refused too.
        int depth = 0;
        for (const QChar c : heading) {
            depth += c == QLatin1Char('[') ? 1 : c == QLatin1Char(']') ? -1 : 0;
            if (depth < 0 || depth > 1)
                break;
        }
        if (depth != 0)
            Refuse(QStringLiteral("o cabeçalho do agrupamento tem \"[\" e \"]\" desencontrados"));
    }

    // The object's names are the looked-up fields, and each holds the field whose value is the
    // key: {"NMFILIAL": {"key": "CDFILIAL"}} gives one lookup of NMFILIAL by CDFILIAL.
    QList<TReportLookup> Lookups(const QJsonValue& value) const {
        if (!value.isObject())
            Refuse(QStringLiteral("as pesquisas (\"lookups\") devem ser um objeto"));
        QList<TReportLookup> lookups;
        const QJsonObject items = value.toObject();
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (!it.value().isObject())
                Refuse(QStringLiteral("a pesquisa \"%1\" deve ser um objeto").arg(it.key()));
            const QString key = RequiredText(it.value().toObject(), QStringLiteral("key"),
                                             QStringLiteral("a chave da pesquisa \"%1\"").arg(it.key()));
            lookups << TReportLookup{it.key(), key};
        }
        return lookups;
    }

    QString path_;
};

// The order is the precedence, since Files lets a later folder replace the files of an earlier
// one: first the modules, then the program's folders, last the configured one. Folders are listed
// without checking that they exist; one that does not adds no files.
QStringList SearchFolders(const QString& reportCode) {
    QStringList folders;
    const QString relative = QStringLiteral("/reports/") + reportCode;
    for (const TLibModule& module : TPackageRegistry::Instance().Modules())
        folders << module.ResourceRoot() + relative;
    for (const QString& folder : ProgramFolders::Reports())
        folders << folder + '/' + reportCode;
    const QString configured = THostSettings::Value(QStringLiteral("reports/folder"));
    // An empty setting has to be skipped: joined with the code it would give "/VENDAS", a folder
    // at the root of the file system.
    if (!configured.isEmpty())
        folders << configured + '/' + reportCode;
    return folders;
}

// The code becomes a folder name in every search path. A separator or a dot is refused because
// "../X" would lead out of the reports folders, and an empty code because it would list the files
// of those folders themselves.
void CheckReportCode(const QString& reportCode) {
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!code.match(reportCode).hasMatch())
        throw Exception(QStringLiteral("Código de relatório inválido: \"%1\".").arg(reportCode));
}

} // namespace

TReportLayout TReportLayoutReader::Read(const QString& path) {
    // Made before the file is opened, so that a failure to open is worded like any other refusal.
    const TLayoutParser parser(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        parser.Refuse(QStringLiteral("o arquivo não pôde ser aberto (%1)")
                          .arg(SystemReason::Described(file.errorString())));
    return parser.Parse(file.readAll());
}

QStringList TReportLayoutReader::Files(const QString& reportCode) {
    // Comes before any path is built from the code.
    CheckReportCode(reportCode);
    // Keyed by the bare file name: when two folders both have lista.json, the insert from the
    // later one replaces the path, and the layout appears once. The map also sorts the result by
    // name as text, so 10.json comes before 2.json, whichever folders they are in.
    QMap<QString, QString> byFileName;
    for (const QString& folder : SearchFolders(reportCode)) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files))
            byFileName.insert(name, dir.filePath(name));
    }
    return byFileName.values();
}

// The layouts keep the order of Files. A report without any file gives an empty list, not an
// exception.
QList<TReportLayout> TReportLayoutReader::ForReport(const QString& reportCode) {
    QList<TReportLayout> layouts;
    for (const QString& path : Files(reportCode))
        layouts << Read(path);
    return layouts;
}
