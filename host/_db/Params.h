#pragma once

#include "Param.h"

#include <QStringList>
#include <memory>
#include <vector>

// An SQL text with its :NAME parameters replaced by "?" and the names in the order in which
// they stand, repeats included: every engine binds positional parameters alike, and a name
// that stands twice gets its value twice.
struct TPositionalSql {
    QString text;
    QStringList names;
};

// The ordered parameter collection of a query. Names are found with letter case ignored; a
// parameter keeps its address while it is in the collection.
class TParams {
public:
    TParams();
    TParams(const TParams&) = delete;
    TParams& operator=(const TParams&) = delete;
    ~TParams();

    int Count() const { return static_cast<int>(items_.size()); }
    TParam& operator[](int index) { return *items_.at(static_cast<size_t>(index)); }
    const TParam& operator[](int index) const { return *items_.at(static_cast<size_t>(index)); }
    TParam& Items(int index) { return (*this)[index]; }

    TParam& CreateParam(TFieldType dataType, const QString& name);
    TParam& Add(const TParam& param);
    void Clear();

    TParam* FindParam(const QString& name) const;
    // Raises an Exception naming the parameter when there is none by that name.
    TParam& ParamByName(const QString& name) const;

    // Finds the :NAME parameters of an SQL text, passing over quoted literals and identifiers,
    // comments and the :: cast. Returns each name once, in the order of its first occurrence;
    // with createParams the collection is rebuilt to hold exactly those parameters.
    QStringList ParseSQL(const QString& sql, bool createParams);
    static TPositionalSql ToPositional(const QString& sql);

private:
    std::vector<std::unique_ptr<TParam>> items_;
};
