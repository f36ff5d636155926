// Typed writes: a value converted to the type of the column it is stored
// in, as a typed database does.
//
// The result is the cell the column reads back: Int16 for codes 2 and 17
// (0 to 255), Int32 for 3, Int64 for 20, Single for 4, Double for 5,
// Currency for 6, DateTime for 7, Bool for 11, Text for 202, 203 and 205;
// a column without a declared type keeps the value as given. A value that
// cannot be converted is refused with error kFieldRefused and a
// description naming the field, its table and the reason: text that is
// not a number (or a date, or True/False), a number out of the type's
// range, text longer than the column's size, Null in a NOT NULL column.
#pragma once

#include "ado_provider.h"

namespace mo::ado {

Value toColumnValue(const Value& value, const provider::Column& column);

// "field 'Qty' of table 'Orders'" ("field 'Qty'" for an expression).
QString describeField(const provider::Column& column);

}  // namespace mo::ado
