#include "FieldDef.h"

#include "BooleanField.h"
#include "DateTimeField.h"
#include "FloatField.h"
#include "IntegerField.h"
#include "StringField.h"

TField* CreateField(TDataSet* dataSet, const TFieldDef& def) {
    switch (def.DataType) {
    case ftInteger:
        return new TIntegerField(dataSet, def.Name);
    case ftFloat:
        return new TFloatField(dataSet, def.Name);
    case ftBoolean:
        return new TBooleanField(dataSet, def.Name);
    case ftDate:
    case ftDateTime:
        return new TDateTimeField(dataSet, def.Name);
    default:
        // A column of unknown kind is read as text; size 0 keeps its values whole.
        return new TStringField(dataSet, def.Name, def.Size);
    }
}
