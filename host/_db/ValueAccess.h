#pragma once

#include "FieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// The typed reading and writing of one held value, shared by fields and query parameters.
// Reading converts the held value (a null one reads as the type's empty value); writing hands
// the value over with the type it came as. The empty text is handed over as a text, never as
// a null.
class TValueAccess {
public:
    virtual ~TValueAccess();

    QString AsString() const;
    void setAsString(const QString& text);
    int AsInteger() const;
    void setAsInteger(int value);
    double AsFloat() const;
    void setAsFloat(double value);
    bool AsBoolean() const;
    void setAsBoolean(bool value);
    QDateTime AsDateTime() const;
    void setAsDateTime(const QDateTime& value);
    bool IsNull() const;

protected:
    TValueAccess() = default;
    TValueAccess(const TValueAccess&) = default;
    TValueAccess& operator=(const TValueAccess&) = default;

    virtual QVariant HeldValue() const = 0;
    virtual void HoldValue(TFieldType dataType, const QVariant& value) = 0;
};
