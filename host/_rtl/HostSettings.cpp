/*
 * Locates the settings file, refuses one that cannot be used and answers for its values. Check()
 * first reads the raw text into sections and keys and compares them with the known names, and only
 * then opens the file through QSettings to look at the values. The path is worked out again at
 * each call from a process-wide static, the environment and the default, and each getter opens its
 * own QSettings, so SetPath() takes effect from the next call on. What is wrong leaves as an
 * Exception that names the file in use.
 */
#include "HostSettings.h"

#include "Exceptions.h"
#include "SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

namespace {
// The path given to SetPath(); empty means that none was given and the environment or the default
// decides.
QString& explicitPath() {
    static QString path;
    return path;
}

struct TKnownSection {
    QString name;
    QStringList keys;
};

// Every section and key the program reads.
const QList<TKnownSection>& knownSections() {
    // checkStructure() refuses whatever is not listed here, letter case included, so a key that
    // the program starts to read must be added first. The refusal messages list the names in this
    // order.
    static const QList<TKnownSection> sections = {
        {QStringLiteral("database"),
         {QStringLiteral("engine"), QStringLiteral("host"), QStringLiteral("port"),
          QStringLiteral("database"), QStringLiteral("user"), QStringLiteral("password_env"),
          QStringLiteral("password_file"), QStringLiteral("lock_wait")}},
        {QStringLiteral("installation"), {QStringLiteral("one_branch"), QStringLiteral("branch")}},
        {QStringLiteral("packages"), {QStringLiteral("folder")}},
        {QStringLiteral("help"), {QStringLiteral("folder")}},
        {QStringLiteral("reports"), {QStringLiteral("folder")}},
    };
    return sections;
}

// The pointer goes into the static list and so stays valid; null means that the name is not known.
const TKnownSection* findSection(const QString& name) {
    for (const TKnownSection& section : knownSections())
        if (section.name == name)
            return &section;
    return nullptr;
}

// "a, b e c"
QString listed(QStringList items) {
    // Without this, takeLast() would be called on an empty list, and a single item would come out
    // with " e " in front of it.
    if (items.size() < 2)
        return items.join(QString());
    // The list is the function's own copy, so taking the last item leaves the caller's list whole.
    const QString last = items.takeLast();
    return items.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

QString sectionNames() {
    QStringList names;
    for (const TKnownSection& section : knownSections())
        names << QLatin1Char('[') + section.name + QLatin1Char(']');
    return listed(names);
}

QString keyNames(const TKnownSection& section) {
    return listed(section.keys);
}

// A password written into the file, in whatever letter case and section: refused with the way
// to give it instead, never passed over as a key that is merely unknown.
bool isPasswordKey(const QString& key) {
    return key.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
}

// A clause that brings its own commas, to follow the quoted path directly in the sentence; for the
// default path it is empty and the sentence closes up.
QString namedBy() {
    switch (THostSettings::Source()) {
    case THostSettings::TSource::CommandLine:
        return QStringLiteral(", indicado por --config,");
    case THostSettings::TSource::Environment:
        return QStringLiteral(", indicado pela variável RETAGUARDA_CONFIG,");
    case THostSettings::TSource::Default:
        break;
    }
    return QString();
}

// For a file that fails as a whole, when there is no section or key to name yet; Refuse() serves
// what is wrong inside it. `problem` continues the sentence after the path, so it begins with a
// verb, as in "não existe".
[[noreturn]] void refuseFile(const QString& problem) {
    throw Exception(
        QStringLiteral("O arquivo de configuração \"%1\"%2 %3. Sem arquivo de configuração algum, o "
                       "programa abre o banco de demonstração; com um arquivo, só o banco que ele "
                       "indica na seção [database].")
            .arg(THostSettings::Path(), namedBy(), problem));
}

// `number` counts from 1, as editors do. `section` is empty for a key that stands before the first
// section line.
struct TKeyLine {
    int number;
    QString section;
    QString key;
};

// The lines of the file as sections and keys, refusing any line that is neither.
QList<TKeyLine> readStructure(const QString& text, QSet<QString>& sections) {
    // Sections are collected apart from the keys, so that a section without keys is also seen: an
    // unknown one is still refused, and an empty [database] still counts as present.
    QList<TKeyLine> keys;
    QString section;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also takes off the carriage return of a file with Windows line ends, which
        // would otherwise keep "[help]" from ending in a bracket.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            sections.insert(section);
            continue;
        }
        // -1 means no equals sign and 0 means no name before it; both are refused. Only the first
        // sign divides the line, so "folder=/a=b" has the key "folder".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            THostSettings::Refuse(section.isEmpty() ? QStringLiteral("(nenhuma)") : section, line,
                                  QStringLiteral("a linha %1 não é uma seção ([nome]) nem uma chave "
                                                 "(nome=valor)")
                                      .arg(i + 1));
        keys.append({i + 1, section, line.left(equals).trimmed()});
    }
    return keys;
}

// The order of the checks matters: sections first, then the keys in file order, then the presence
// of [database]. The first problem found ends the check, so the user is told one thing at a time.
void checkStructure(const QList<TKeyLine>& keys, const QSet<QString>& sections) {
    // A QSet has no order, so with several unknown sections any one of them may be the one
    // reported.
    for (const QString& name : sections) {
        if (findSection(name))
            continue;
        // The message always names a key; this text stands when the unknown section has none.
        QString firstKey = QStringLiteral("(nenhuma)");
        for (const TKeyLine& key : keys)
            if (key.section == name) {
                firstKey = key.key;
                break;
            }
        THostSettings::Refuse(name, firstKey,
                              QStringLiteral("a seção [%1] não é conhecida; as seções são %2, escritas "
                                             "assim, em letras minúsculas")
                                  .arg(name, sectionNames()));
    }
    QSet<QString> seen;
    for (const TKeyLine& key : keys) {
        // Tested ahead of the section and the key name, so that a password above the first section
        // line gets the advice on password_env and password_file, not the message about a key
        // outside a section.
        if (isPasswordKey(key.key))
            THostSettings::Refuse(
                key.section.isEmpty() ? QStringLiteral("(nenhuma)") : key.section, key.key,
                QStringLiteral("a senha não pode ficar gravada no arquivo de configuração; retire a "
                               "chave %1 (linha %2) e use, na seção [database], password_env (o nome "
                               "de uma variável de ambiente que contém a senha) ou password_file (um "
                               "arquivo legível só pelo seu dono que contém a senha)")
                    .arg(key.key)
                    .arg(key.number));
        if (key.section.isEmpty())
            THostSettings::Refuse(QStringLiteral("(nenhuma)"), key.key,
                                  QStringLiteral("a chave da linha %1 está fora de uma seção; cada chave vai "
                                                 "abaixo do nome da sua seção, por exemplo [database]")
                                      .arg(key.number));
        // Cannot be null here: the loop above refused unknown sections, and a key with no section
        // was refused just before.
        const TKnownSection* section = findSection(key.section);
        if (!section->keys.contains(key.key))
            THostSettings::Refuse(
                key.section, key.key,
                QStringLiteral("a chave %1 (linha %2) não é conhecida; as chaves da seção [%3] "
                               "são %4, escritas assim, em letras minúsculas")
                    .arg(key.key)
                    .arg(key.number)
                    .arg(key.section, keyNames(*section)));
        // The section is part of the identity: packages/folder and help/folder may stand together,
        // while two folder keys under [help] are refused, even when the [help] line itself is
        // repeated between them.
        const QString id = key.section + QLatin1Char('/') + key.key;
        if (seen.contains(id))
            THostSettings::Refuse(
                key.section, key.key,
                QStringLiteral("a chave aparece mais de uma vez na seção (de novo na linha %1); "
                               "deixe uma só")
                    .arg(key.number));
        seen.insert(id);
    }
    // Only the section line is required here; the keys engine and database are not looked for.
    if (!sections.contains(QStringLiteral("database")))
        THostSettings::Refuse(
            QStringLiteral("database"), QStringLiteral("database"),
            QStringLiteral("a seção [database], que diz em que banco de dados trabalhar, não "
                           "está no arquivo; escreva-a com ao menos as chaves engine e "
                           "database"));
}

QString text(const QSettings& settings, const QString& key) {
    return THostSettings::Text(settings, key);
}

// Text() gives an empty text for a key that is absent and for one without a value, so both count
// as not given in the checks below.
void checkValues(const QSettings& settings) {
    const QString oneBranch = text(settings, QStringLiteral("installation/one_branch"));
    if (!oneBranch.isEmpty() && oneBranch != QLatin1String("true") && oneBranch != QLatin1String("false"))
        THostSettings::Refuse(QStringLiteral("installation"), QStringLiteral("one_branch"),
                              QStringLiteral("o valor \"%1\" não é true nem false").arg(oneBranch));
    static const QRegularExpression code(QStringLiteral("^[0-9A-Z_]+$"));
    const QString branch = text(settings, QStringLiteral("installation/branch"));
    // Only one_branch=true makes the branch obligatory. A branch given without it is still checked
    // for its form below: 0001 and SP_1 pass, sp1 does not.
    if (oneBranch == QLatin1String("true") && branch.isEmpty())
        THostSettings::Refuse(QStringLiteral("installation"), QStringLiteral("branch"),
                              QStringLiteral("numa instalação de uma filial só (one_branch=true) o código da "
                                             "filial é obrigatório"));
    if (!branch.isEmpty() && !code.match(branch).hasMatch())
        THostSettings::Refuse(QStringLiteral("installation"), QStringLiteral("branch"),
                              QStringLiteral("o código de filial \"%1\" não é válido; um código tem só "
                                             "algarismos, letras maiúsculas e _, como 0001")
                                  .arg(branch));
    for (const QString& section :
         {QStringLiteral("packages"), QStringLiteral("help"), QStringLiteral("reports")}) {
        // A relative folder is looked up from the process's current directory, so the same file
        // can pass or fail depending on where the program is started.
        const QString folder = text(settings, section + QStringLiteral("/folder"));
        if (!folder.isEmpty() && !QFileInfo(folder).isDir())
            THostSettings::Refuse(section, QStringLiteral("folder"),
                                  QStringLiteral("a pasta \"%1\" não existe").arg(folder));
    }
}
} // namespace

QString THostSettings::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/retaguarda/retaguarda.ini");
}

// A RETAGUARDA_CONFIG that is set but empty counts as not set.
QString THostSettings::Path() {
    if (!explicitPath().isEmpty())
        return explicitPath();
    const QString fromEnvironment = qEnvironmentVariable("RETAGUARDA_CONFIG");
    return fromEnvironment.isEmpty() ? DefaultPath() : fromEnvironment;
}

// Follows the same order of choice as Path(). The two must change together, or the messages would
// credit the path to the wrong origin.
THostSettings::TSource THostSettings::Source() {
    if (!explicitPath().isEmpty())
        return TSource::CommandLine;
    return qEnvironmentVariable("RETAGUARDA_CONFIG").isEmpty() ? TSource::Default : TSource::Environment;
}

void THostSettings::SetPath(const QString& path) {
    explicitPath() = path;
}

// exists() follows a symbolic link and is false when its target is gone; isSymLink() still sees
// the link, and Check() then refuses it as missing.
bool THostSettings::FileInUse() {
    // A file at the default path counts even when it is broken, so that it is refused, never
    // passed over for the demonstration.
    return Source() != TSource::Default || QFileInfo(Path()).exists() || QFileInfo(Path()).isSymLink();
}

// Goes from the file as a whole to its structure and then to its values, each step counting on the
// one before. It looks at the path in force at the moment, so SetPath() has to come first.
void THostSettings::Check() {
    if (!FileInUse())
        return;
    const QFileInfo info(Path());
    if (!info.exists())
        refuseFile(QStringLiteral("não existe"));
    // Asked before opening, so that a folder gets its own message and not the system's reason for
    // a failed open.
    if (info.isDir())
        refuseFile(QStringLiteral("é uma pasta, não um arquivo"));
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly))
        refuseFile(QStringLiteral("não pode ser lido (%1)").arg(SystemReason::Described(file.errorString())));
    QSet<QString> sections;
    const QList<TKeyLine> keys = readStructure(QString::fromUtf8(file.readAll()), sections);
    checkStructure(keys, sections);
    // The values come through QSettings and not from the lines read above, so quotes and escapes
    // are already resolved.
    checkValues(*Open());
}

// `problem` comes without a final period, which the sentence adds. One arg() call fills all the
// markers in a single pass, so a path or key that itself contains "%3" is left as written.
void THostSettings::Refuse(const QString& section, const QString& key, const QString& problem) {
    throw Exception(QStringLiteral("O arquivo de configuração \"%1\" foi recusado: seção [%2], chave %3: %4.")
                        .arg(Path(), section, key, problem));
}

// The INI format reads an unquoted comma as a list separator; a path such as "a,b.db" is one
// text all the same.
QString THostSettings::Text(const QSettings& settings, const QString& key) {
    // A missing key gives an invalid QVariant, which turns into an empty text.
    const QVariant value = settings.value(key);
    return (value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                     : value.toString())
        .trimmed();
}

// A path without a file is no error to QSettings: it opens with no keys, so on the demonstration
// database the getters give their fallbacks.
std::unique_ptr<QSettings> THostSettings::Open() {
    return std::make_unique<QSettings>(Path(), QSettings::IniFormat);
}

// The fallback serves only a key that is absent; a key present with nothing after the equals sign
// gives an empty text.
QString THostSettings::Value(const QString& key, const QString& fallback) {
    return Open()->value(key, fallback).toString();
}

// QVariant takes any text other than empty, "0" and "false" as true, so the strict reading depends
// on Check() having refused other values beforehand.
bool THostSettings::OneBranchInstallation() {
    return Open()->value(QStringLiteral("installation/one_branch"), false).toBool();
}

QString THostSettings::CurrentBranch() {
    return Value(QStringLiteral("installation/branch"));
}

QString THostSettings::PackagesFolder() {
    return Value(QStringLiteral("packages/folder"));
}

QString THostSettings::HelpFolder() {
    return Value(QStringLiteral("help/folder"));
}
