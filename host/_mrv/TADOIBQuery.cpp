#include "TADOIBQuery.h"

#include "_rtl/Exceptions.h"

namespace {

size_t IndexOf(TSqlDialect dialect) {
    return static_cast<size_t>(dialect);
}

bool HoldsNothing(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).trimmed().isEmpty();
}

qsizetype PlaceOf(const QStringList& names, const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The parameter names of all the texts, once each. A name that an earlier text lacks goes
// right after the name it follows in its own text, so that the dialects' texts together
// keep the order in which each of them names its parameters.
QStringList ParamNamesOf(const std::array<QStringList, 4>& texts) {
    QStringList names;
    TParams scanner;
    for (const QStringList& text : texts) {
        qsizetype insertAt = names.size();
        for (const QString& name : scanner.ParseSQL(text.join(QLatin1Char('\n')), false)) {
            const qsizetype known = PlaceOf(names, name);
            if (known >= 0) {
                insertAt = known + 1;
                continue;
            }
            names.insert(insertAt++, name);
        }
    }
    return names;
}

bool SameNames(const TParams& params, const QStringList& names) {
    if (params.Count() != names.size())
        return false;
    for (int i = 0; i < params.Count(); ++i)
        if (params[i].Name().compare(names[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace

TADOIBQuery::TADOIBQuery(QObject* owner)
    : QObject(owner)
    , query_(new TADOIBDataSet(this)) {
    // Messages about the rows name the query the owner knows.
    connect(this, &QObject::objectNameChanged, query_,
            [this](const QString& name) { query_->setObjectName(name); });
}

TADOIBQuery::~TADOIBQuery() {
    // The data set reads the query's texts and parameters; it goes while they still exist.
    delete query_;
}

const QStringList& TADOIBQuery::Text(TSqlDialect dialect) const {
    return texts_[IndexOf(dialect)];
}

void TADOIBQuery::SetText(TSqlDialect dialect, const QStringList& lines) {
    Close();
    texts_[IndexOf(dialect)] = lines;
    TakeParamsFromTexts();
}

const QStringList& TADOIBQuery::TextFor(TSqlDialect dialect) const {
    const QStringList& own = Text(dialect);
    return HoldsNothing(own) ? SQL() : own;
}

QString TADOIBQuery::CommandText() const {
    const QStringList& lines = TextFor(SqlCommand::Dialect());
    if (HoldsNothing(lines))
        throw Exception(QStringLiteral("A consulta '%1' não tem texto SQL.").arg(objectName()));
    return lines.join(QLatin1Char('\n'));
}

void TADOIBQuery::Open() {
    Close();
    query_->Open();
}

void TADOIBQuery::Close() {
    query_->Close();
}

void TADOIBQuery::setActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TADOIBQuery::setParamCheck(bool paramCheck) {
    paramCheck_ = paramCheck;
    TakeParamsFromTexts();
}

void TADOIBQuery::TakeParamsFromTexts() {
    if (!paramCheck_)
        return;
    const QStringList names = ParamNamesOf(texts_);
    // The collection is rebuilt only when the names change, so that the parameters the
    // owner holds stay valid while the texts name the same ones.
    if (SameNames(params_, names))
        return;
    std::vector<TParam> kept;
    kept.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) {
        const TParam* existing = params_.FindParam(name);
        // The suite's queries take their codes and flags as texts: a parameter that the texts
        // declare is a text parameter from the start, before any value is assigned.
        kept.push_back(existing ? *existing : TParam(ftString, name));
    }
    params_.Clear();
    for (const TParam& param : kept)
        params_.Add(param);
}
