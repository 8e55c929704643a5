#pragma once

#include "ValueAccess.h"

#include <QObject>

class TDataSet;

// A column of a data set and the access to its value in the current record. A field is made
// with new for its data set, which appends it to its field list and owns it; fields are
// declared while the data set is closed.
class TField : public QObject, public TValueAccess {
    Q_OBJECT

public:
    ~TField() override;

    TDataSet* DataSet() const { return dataSet_; }
    TFieldType DataType() const { return dataType_; }
    // The place of the field in its data set's field list, from 0.
    int Index() const { return index_; }

    const QString& FieldName() const { return fieldName_; }
    void setFieldName(const QString& fieldName) { fieldName_ = fieldName; }
    // The field name when no label of its own was given.
    QString DisplayLabel() const;
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    // The size for a sized field, 10 characters otherwise, when no width was given.
    int DisplayWidth() const;
    void setDisplayWidth(int width) { displayWidth_ = width; }
    int Size() const { return size_; }
    void setSize(int size) { size_ = size; }
    bool Visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool ReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Value access on the current record. Reading needs an open data set (an empty one reads
    // as null); writing also needs the edit or insert state and a field that is not read-only.
    QVariant AsVariant() const;
    void setAsVariant(const QVariant& value);
    void Clear();

protected:
    TField(TDataSet* dataSet, const QString& fieldName, TFieldType dataType, int size = 0);

    // The value as this field stores it, by its data type; raises an Exception when it does
    // not convert.
    virtual QVariant Converted(const QVariant& value) const;
    QVariant HeldValue() const override { return AsVariant(); }
    void HoldValue(TFieldType, const QVariant& value) override { setAsVariant(value); }

private:
    friend class TDataSet;

    TDataSet* dataSet_;
    QString fieldName_;
    TFieldType dataType_;
    int size_;
    int index_ = -1;
    QString displayLabel_;
    int displayWidth_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    // Made by the data set for a result's column, not declared by the owner; dropped at Close.
    bool madeForColumn_ = false;
};
