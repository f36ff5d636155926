// Filling the 'REP_<field>' tokens of a lookup rule with the values of the
// current source row, without letting a value change what the SQL does.
//
// A token stands for the bare value of its field. Where it stands decides
// how the value goes in:
//   WHERE n = 'REP_Qty'          outside any text constant: the value would
//                                become SQL, so it is bound as a parameter
//                                (WHERE n = ?1);
//   WHERE c = ''REP_Code''       the whole text constant is the token: the
//                                constant becomes a parameter (WHERE c = ?2);
//   WHERE c LIKE 'A'REP_Code'%'  inside a longer text constant: the value is
//                                pasted with its single quotes doubled;
//   AS "N'REP_Code'"             inside a quoted name ("...", `...`, [...]):
//                                pasted with the name's closing quote doubled.
// A quote inside a quoted name, as in [Cust's], opens no text constant.
// Parameters are numbered (?1, ?2, ...) in the order they are bound, so the
// text can be filled field by field in any order.
#pragma once

#include "value.h"

#include <QString>

#include <vector>

namespace mo {

// Replaces every occurrence of `token` in `sql` by `value` (which must have
// a text form: a null value throws), appending bound values to `params`.
void fillLookupToken(QString& sql, const QString& token, const Value& value,
                     std::vector<Value>& params);

}  // namespace mo
