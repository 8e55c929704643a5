/*
 * Links a column's value to its data set's current record. Construction registers the field with
 * the data set and destruction removes it. Reads and writes go through the data set by the field's
 * index, and a write is checked and converted before it is stored.
 */
#include "Field.h"

#include "DataSet.h"
#include "ValueConversion.h"
#include "_rtl/Exceptions.h"

TField::TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size)
    : QObject(dataSet)
    , dataSet_(dataSet)
    , fieldName_(fieldName)
    , dataType_(dataType)
    , size_(size) {
    dataSet_->AddField(this);
}

TField::~TField() {
    if (dataSet_)
        dataSet_->RemoveField(this);
}

QString TField::DisplayLabel() const {
    return displayLabel_.isEmpty() ? fieldName_ : displayLabel_;
}

int TField::DisplayWidth() const {
    if (displayWidth_ > 0)
        return displayWidth_;
    return size_ > 0 ? size_ : 10;
}

QVariant TField::AsVariant() const {
    return dataSet_->FieldValue(index_);
}

void TField::setAsVariant(const QVariant& value) {
    dataSet_->CheckEditing();
    // Applies to clearing too, since Clear comes through here.
    if (readOnly_)
        throw Exception(QStringLiteral("O campo '%1' não pode ser modificado.").arg(fieldName_));
    // A blank text in a field that is not textual means no value, as in an emptied edit box.
    const bool blankText = value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
    // Nulls skip Converted, so overrides never receive them from here. Two spaces written to an
    // integer field store null, while a string field keeps them.
    const bool clears = IsNullValue(value) || (blankText && dataType_ != ftString);
    dataSet_->SetFieldValue(index_, clears ? QVariant() : Converted(value));
}

QVariant TField::Converted(const QVariant& value) const {
    switch (dataType_) {
    case ftInteger:
        return VariantToInteger(value);
    case ftFloat:
        return VariantToFloat(value);
    case ftBoolean:
        return VariantToBoolean(value);
    case ftDate:
    // Both kinds are stored as a date-time.
    case ftDateTime:
        return VariantToDateTime(value);
    case ftString:
        return VariantToString(value);
    default:
        return value;
    }
}

void TField::Clear() {
    setAsVariant(QVariant());
}
