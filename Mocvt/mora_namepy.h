// Mora_NamePY ("MoCvt.Mora_NamePY"): the field function that turns a name
// into its pinyin initials.
//
//   Mora_CVT_AxCall(FunctionName, FieldName, FieldValue)
//       For a FieldName that upper-cases to "NAMEPY", the initials of
//       FieldValue as text: every character up to code 255 unchanged, one
//       initial per character above it, from "Orvel.User". A character
//       with several candidate initials doubles the alternatives (its
//       first and its last initial); they are joined with "|" while the
//       join test 2 x (joined + next) + 1 <= 128 holds. The empty cell when
//       FieldValue is null or any lookup fails. For any other FieldName,
//       FieldValue itself. Never throws; no argument is changed.
//
// The class keeps no state between calls; every call creates its own
// "Orvel.User" object.
#pragma once

#include "object.h"

namespace mo {

class Mora_NamePY final : public Object {
 public:
  Value invoke(const QString& member, Call kind, Args args) override;

  static Value Mora_CVT_AxCall(const Value& functionName, const Value& fieldName,
                               const Value& fieldValue);

 private:
  static Value GetNamePY(const QString& text);
};

}  // namespace mo
