#include "Params.h"

#include "_rtl/Exceptions.h"

namespace {

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The index just past the quoted text or comment that starts at `pos`, or `pos` itself when
// nothing of the kind starts there. An unterminated one runs to the end of the text.
qsizetype SkipQuotedOrComment(const QString& sql, qsizetype pos) {
    const QChar c = sql.at(pos);
    const QChar next = pos + 1 < sql.size() ? sql.at(pos + 1) : QChar();
    auto pastEnd = [&sql](qsizetype end, qsizetype length) {
        return end < 0 ? sql.size() : end + length;
    };
    // A doubled quote inside the text reads as the end of one quoted run and the start of the
    // next, which skips it just the same.
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        return pastEnd(sql.indexOf(c, pos + 1), 1);
    if (c == QLatin1Char('-') && next == QLatin1Char('-'))
        return pastEnd(sql.indexOf(QLatin1Char('\n'), pos + 2), 1);
    if (c == QLatin1Char('/') && next == QLatin1Char('*'))
        return pastEnd(sql.indexOf(QLatin1String("*/"), pos + 2), 2);
    return pos;
}

} // namespace

TParams::TParams() = default;

TParams::~TParams() = default;

TParam& TParams::CreateParam(TFieldType dataType, const QString& name) {
    return *items_.emplace_back(std::make_unique<TParam>(dataType, name));
}

TParam& TParams::Add(const TParam& param) {
    return *items_.emplace_back(std::make_unique<TParam>(param));
}

void TParams::Clear() {
    items_.clear();
}

TParam* TParams::FindParam(const QString& name) const {
    for (const auto& param : items_)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    return nullptr;
}

TParam& TParams::ParamByName(const QString& name) const {
    TParam* param = FindParam(name);
    if (!param)
        throw Exception(QStringLiteral("Parâmetro '%1' não encontrado.").arg(name));
    return *param;
}

namespace {
// Calls `found(start, end, name)` for every :NAME parameter of an SQL text, in order, passing
// over quoted literals and identifiers, comments and the :: cast.
template <class Found> void ScanParameters(const QString& sql, Found found) {
    qsizetype pos = 0;
    while (pos < sql.size()) {
        const qsizetype skipped = SkipQuotedOrComment(sql, pos);
        if (skipped != pos) {
            pos = skipped;
            continue;
        }
        if (sql.at(pos) != QLatin1Char(':')) {
            ++pos;
            continue;
        }
        if (pos + 1 < sql.size() && sql.at(pos + 1) == QLatin1Char(':')) {
            pos += 2;
            continue;
        }
        qsizetype end = pos + 1;
        while (end < sql.size() && IsNameChar(sql.at(end)))
            ++end;
        if (end > pos + 1)
            found(pos, end, sql.mid(pos + 1, end - pos - 1));
        pos = end;
    }
}
} // namespace

QStringList TParams::ParseSQL(const QString& sql, bool createParams) {
    QStringList names;
    ScanParameters(sql, [&](qsizetype, qsizetype, const QString& name) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    });
    if (createParams) {
        Clear();
        for (const QString& name : names)
            CreateParam(ftUnknown, name);
    }
    return names;
}

TPositionalSql TParams::ToPositional(const QString& sql) {
    TPositionalSql positional;
    qsizetype copied = 0;
    ScanParameters(sql, [&](qsizetype start, qsizetype end, const QString& name) {
        positional.text += QStringView(sql).mid(copied, start - copied);
        positional.text += QLatin1Char('?');
        positional.names.append(name);
        copied = end;
    });
    positional.text += QStringView(sql).mid(copied);
    return positional;
}
