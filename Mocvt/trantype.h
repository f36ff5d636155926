// TranType: one field rule of a transfer step, and the rule array that the
// conversion run hands to the table transfer.
//
// The array of a step with N rules holds N + 1 elements: the rules at
// positions 0 to N - 1 in the order the database returned them and one
// element of two empty texts at position N. The table transfer consults
// positions 0 to the highest position less one.
#pragma once

#include "object.h"

#include <QString>

#include <vector>

namespace mo {

struct TranType {
  QString SegName;    // target field the rule computes
  QString SqlString;  // "AxCall ..." field-function rule, or lookup SQL
};

// The rule array as an object, so that it can travel in a value cell to a
// call by name (UBound, SegName(i), SqlString(i)).
class TranArray : public Object {
 public:
  explicit TranArray(std::vector<TranType> items = {}) : items(std::move(items)) {}
  std::vector<TranType> items;

  Value invoke(const QString& member, Call kind, Args args) override;
};

}  // namespace mo
