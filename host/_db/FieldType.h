#pragma once

// The kind of value a field or a query parameter carries.
enum TFieldType { ftUnknown, ftString, ftInteger, ftFloat, ftBoolean, ftDate, ftDateTime };
