#include "mora_namepy.h"

#include "classtable.h"
#include "error.h"

#include <algorithm>
#include <vector>

namespace mo {

namespace {

constexpr char16_t kHighestPlainCode = 255;  // codes up to it pass unchanged
constexpr qsizetype kJoinLimit = 128;
constexpr QChar kSeparator = u'|';
constexpr QChar kNoReading = u' ';

// The join stops before alternative m + 1 when
//   2 * ((m * L + m - 1) + L) + 1 > kJoinLimit,  i.e. (m + 1) * (L + 1) > 65
// for a text of L units, so it takes at most 65 / (L + 1) alternatives and
// always alternative 1. No other alternative is ever built.
qsizetype reachableAlternatives(qsizetype length) {
  return std::max<qsizetype>(1, ((kJoinLimit - 1) / 2 + 2) / (length + 1));
}

// A character whose lookup gave several candidate initials: at `position`
// the alternatives take either the first (already in the first
// alternative) or `last`.
struct Choice {
  qsizetype position;
  QChar last;
};

}  // namespace

Value Mora_NamePY::invoke(const QString& member, Call kind, Args args) {
  static const Dispatch<Mora_NamePY> table = Dispatch<Mora_NamePY>().method(
      "Mora_CVT_AxCall", 3, [](Mora_NamePY&, Args a) { return Mora_CVT_AxCall(a[0], a[1], a[2]); });
  return table.invoke(*this, member, kind, args);
}

Value Mora_NamePY::Mora_CVT_AxCall(const Value& /*functionName*/, const Value& fieldName,
                                   const Value& fieldValue) {
  ErrorState err;  // continue-on-error: nothing reaches the caller
  Value result;
  // A null name upper-cases to null, which equals nothing. A name without a
  // text form fails the test, and a failed test runs the guarded branch.
  const bool namePY = !fieldName.isNull() && err.attemptTest([&] {
    return UpperText(fieldName.toText()).text() == QLatin1String("NAMEPY");
  });
  if (namePY) {
    // A null value has no text: the result stays the empty cell.
    err.attempt([&] { result = GetNamePY(fieldValue.toText()); });
  } else {
    result = fieldValue;
  }
  return result;
}

// The alternatives of a text: every character adds one letter to each of
// them, a character with several candidate initials doubles them. Number
// those characters t = 0, 1, 2, ... in text order; alternative j (from 0)
// takes the last initial at character t when bit t of j is set, the first
// otherwise. Alternative 0 is thus built in full, and every other reachable
// one is alternative 0 with the last initials of its set bits put in; only
// the characters whose bit can be set in a reachable alternative are kept.
Value Mora_NamePY::GetNamePY(const QString& text) {
  try {
    // Created before the first character, also when none needs it.
    const ObjectPtr lookup = createObject(QStringLiteral("Orvel.User"));
    const qsizetype length = text.size();
    const qsizetype reachable = reachableAlternatives(length);

    QString first;
    first.reserve(length);
    std::vector<Choice> choices;
    qsizetype alternatives = 1;
    for (qsizetype i = 0; i < length; ++i) {
      const char16_t c = text[i].unicode();
      if (c <= kHighestPlainCode) {
        first += QChar(c);
        continue;
      }
      Value code = static_cast<int32_t>(c);
      const QString s = call(lookup, QStringLiteral("GetPYString"), code).toText();
      if (s.isEmpty()) {
        first += kNoReading;
      } else {
        first += s.front();
        if (s.size() >= 2 && alternatives < reachable) {
          choices.push_back({i, s.back()});
          alternatives *= 2;
        }
      }
    }

    const qsizetype count = std::min(alternatives, reachable);
    if (count == 1)
      return Value(first);
    QString joined;
    joined.reserve(count * (length + 1));
    joined += first;
    for (qsizetype j = 1; j < count; ++j) {
      if (2 * (joined.size() + length) + 1 > kJoinLimit)
        break;
      joined += kSeparator;
      const qsizetype start = joined.size();
      joined += first;
      for (size_t t = 0; t < choices.size(); ++t) {
        if ((j >> t) & 1)
          joined[start + choices[t].position] = choices[t].last;
      }
    }
    return Value(joined);
  } catch (const std::exception&) {
    // Recovery: the lookup object is released on the way out.
    return Value();
  }
}

}  // namespace mo
