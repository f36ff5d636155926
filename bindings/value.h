// Value cells: the dynamically typed value of a database field, a rule
// result or an argument.
//
// A Value is empty (never assigned), null, text (UTF-16 QString), a 16, 32
// or 64-bit integer, single, double, currency, date-time, boolean, an
// object or an error code. Conversions follow the original desktop
// platform:
//   - empty converts to "" and to 0; null converts to nothing (error 94);
//   - numbers become text with '.' and the shortest round-trip digits;
//   - a date-time becomes "yyyy-MM-dd hh:mm:ss" ("yyyy-MM-dd" at midnight);
//   - booleans become "True"/"False" and -1/0;
//   - integer conversions round half to even and fail with error 6
//     ("Overflow") outside the target range; so does a number converted to
//     a date outside 0100-01-01 to 9999-12-31.
// A failing conversion throws mo::Error.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

namespace mo {

class Object;
using ObjectPtr = std::shared_ptr<Object>;

// A date-time as the platform keeps it: days since 1899-12-30, the time
// of day as the fraction. Cheap to copy; seconds are exact.
struct DateTime {
  double days = 0;

  static DateTime fromQDateTime(const QDateTime& dt);
  static DateTime now();
  // Parses "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" (also with 'T' and
  // fractional seconds) and "hh:mm:ss"; false when the text is none of these.
  static bool parse(const QString& text, DateTime* out);
  QDateTime toQDateTime() const;
  // "yyyy-MM-dd hh:mm:ss", or "yyyy-MM-dd" when the time is midnight.
  QString toText() const;
  // Always "yyyy-MM-dd hh:mm:ss": the storage form of the embedded engine.
  QString toStorageText() const;
  bool operator==(const DateTime&) const = default;
};

// Currency: a 64-bit integer scaled by 10 000 (four decimals).
struct Currency {
  // Whole units below this magnitude fit once scaled.
  static constexpr double kLimit = 922337203685477.0;

  int64_t scaled = 0;
  double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
  bool operator==(const Currency&) const = default;
};

// An error code cell (the platform's "missing argument" and the like).
struct ErrorCode {
  int32_t code = 0;
  bool operator==(const ErrorCode&) const = default;
};

class Value {
 public:
  enum class Kind {
    Empty,
    Null,
    Int16,
    Int32,
    Int64,
    Single,
    Double,
    Currency,
    Date,
    Bool,
    Text,
    Object,
    Error
  };

  Value() = default;
  Value(int16_t v) : v_(v) {}
  Value(int32_t v) : v_(v) {}
  Value(int64_t v) : v_(v) {}
  Value(float v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(Currency v) : v_(v) {}
  Value(DateTime v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(QString v) : v_(std::move(v)) {}
  Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
  Value(ObjectPtr v) : v_(std::move(v)) {}
  Value(ErrorCode v) : v_(v) {}

  static Value null() {
    Value v;
    v.v_ = NullTag{};
    return v;
  }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isEmpty() const { return kind() == Kind::Empty; }
  bool isNull() const { return kind() == Kind::Null; }
  bool isText() const { return kind() == Kind::Text; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isNumeric() const;

  // Conversions; each throws mo::Error when the value has no such form.
  QString toText() const;
  double toDouble() const;
  int16_t toInt16() const;
  int32_t toInt32() const;
  int64_t toInt64() const;
  bool toBool() const;
  DateTime toDate() const;
  // The object held; error 91 when the cell holds no object.
  ObjectPtr toObject() const;

  // Direct access for callers that have tested kind() first.
  const QString& text() const { return std::get<QString>(v_); }
  const ObjectPtr& object() const { return std::get<ObjectPtr>(v_); }

  // Same kind and same content (texts compared exactly).
  bool operator==(const Value& other) const { return v_ == other.v_; }

  // Name of the kind, for error descriptions ("Text", "Null", ...).
  static const char* kindName(Kind kind);

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  std::variant<std::monostate, NullTag, int16_t, int32_t, int64_t, float, double, Currency,
               DateTime, bool, QString, ObjectPtr, ErrorCode>
      v_;
};

// Text comparisons used across the system. The case-insensitive one
// upper-cases both texts and compares them exactly, as the original
// platform did.
inline bool textEquals(const QString& a, const QString& b) {
  return a == b;
}
bool textEqualsIgnoreCase(const QString& a, const QString& b);

// The upper-case form of a text, as QString::toUpper gives it, for
// comparisons and lookups that ignore letter case. Short ASCII texts (the
// identifiers and member names looked up on every call) are converted
// into the object's own buffer without allocating; text() then refers to
// that buffer, so use it only while the UpperText lives and never keep a
// copy of it (not as a hash key, for instance).
class UpperText {
 public:
  explicit UpperText(const QString& text);
  UpperText(const UpperText&) = delete;
  UpperText& operator=(const UpperText&) = delete;

  const QString& text() const { return text_; }

 private:
  static constexpr qsizetype kBuffer = 64;
  char16_t buffer_[kBuffer];
  QString text_;
};

}  // namespace mo
