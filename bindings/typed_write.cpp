/*
 * Turns a value into what a column of a given type can hold, or throws an error that names the
 * field and the reason. toColumnValue settles Null, objects, untyped columns and values already of
 * the right kind, then hands the rest to convert. Errors raised by Value's conversions are caught
 * there and reworded by reasonFor and refused, so callers see kFieldRefused instead of a bare
 * overflow or type mismatch. Text length is tested last, on the converted result.
 */
#include "typed_write.h"

#include <cfloat>
#include <cmath>

namespace mo::ado {

namespace {

constexpr qsizetype kShownLength = 40;

// The value as a description shows it: quoted and cut short.
QString shown(const Value& v) {
  // These three kinds must be answered before toText, which throws for them and would replace the
  // refusal being built.
  switch (v.kind()) {
    case Value::Kind::Object:
      return QStringLiteral("an object");
    case Value::Kind::Error:
      return QStringLiteral("an error value");
    case Value::Kind::Null:
      return QStringLiteral("Null");
    default:
      break;
  }
  QString text = v.toText();
  if (text.size() > kShownLength)
    text = text.left(kShownLength) + QStringLiteral("...");
  return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString typeName(const provider::Column& c) {
  return c.declaredType.isEmpty() ? QStringLiteral("no declared type") : c.declaredType;
}

Error refused(const Value& v, const provider::Column& c, const QString& reason) {
  // The three-argument arg fills its places in one pass, so a stored text such as '50%2' is not
  // taken for a placeholder.
  return Error(kFieldRefused,
               QStringLiteral("Cannot store %1 in %2: %3").arg(shown(v), describeField(c), reason));
}

int16_t toByte(const Value& v) {
  // Rounding comes before the range test: 254.5 becomes 254 and passes, 255.5 becomes 256 and is
  // refused.
  const int16_t b = v.toInt16();
  if (b < 0 || b > 255)
    throw Error(err::kOverflow, QString());
  return b;
}

float toSingle(const Value& v) {
  const double d = v.toDouble();
  // Only finite numbers are tested, so an infinity held in a Double stays an infinity; 1e39 is
  // refused because a float cannot represent it.
  if (std::isfinite(d) && std::fabs(d) > FLT_MAX)
    throw Error(err::kOverflow, QString());
  return static_cast<float>(d);
}

Value toCurrency(const Value& v) {
  if (v.kind() == Value::Kind::Currency)
    return v;
  const double d = v.toDouble();
  // Staying below kLimit keeps the scaled number inside 64 bits. llround then rounds at the fourth
  // decimal: 1.23456 becomes 12346, which is 1.2346.
  if (!std::isfinite(d) || std::fabs(d) >= Currency::kLimit)
    throw Error(err::kOverflow, QString());
  return Currency{std::llround(d * 10000)};
}

// The conversion itself; mo::Error from Value's conversions says why not.
Value convert(const Value& v, const provider::Column& c) {
  switch (c.type) {
    case adSmallInt:
      return v.toInt16();
    case adUnsignedTinyInt:
      return toByte(v);
    case adInteger:
      return v.toInt32();
    case adBigInt:
      return v.toInt64();
    case adSingle:
      return toSingle(v);
    case adDouble:
      return v.toDouble();
    case adCurrency:
      return toCurrency(v);
    case adDate:
      return v.toDate();
    case adBoolean:
      return v.toBool();
    default:
      return v.toText();
  }
}

// The kind a column of type `code` holds, Empty when it has no single one.
Value::Kind kindOf(int32_t code) {
  // Byte columns have no case here: an Int16 of 300 must not count as already fitting, but reach
  // the range test in toByte.
  switch (code) {
    case adSmallInt:
      return Value::Kind::Int16;
    case adInteger:
      return Value::Kind::Int32;
    case adBigInt:
      return Value::Kind::Int64;
    case adSingle:
      return Value::Kind::Single;
    case adDouble:
      return Value::Kind::Double;
    case adCurrency:
      return Value::Kind::Currency;
    case adDate:
      return Value::Kind::Date;
    case adBoolean:
      return Value::Kind::Bool;
    case adVarWChar:
    case adLongVarWChar:
    case adLongVarBinary:
      return Value::Kind::Text;
    default:
      return Value::Kind::Empty;
  }
}

QString reasonFor(const Error& e, const provider::Column& c) {
  if (e.number() == err::kOverflow) {
    return QStringLiteral("out of range for %1").arg(typeName(c));
  }
  switch (c.type) {
    case adDate:
      return QStringLiteral("it is not a date (%1)").arg(typeName(c));
    case adBoolean:
      return QStringLiteral("it is not True, False or a number (%1)").arg(typeName(c));
    case adVarWChar:
    case adLongVarWChar:
    case adLongVarBinary:
      return QStringLiteral("it has no text form (%1)").arg(typeName(c));
    default:
      return QStringLiteral("it is not a number (%1)").arg(typeName(c));
  }
}

}  // namespace

QString describeField(const provider::Column& c) {
  if (c.table.isEmpty())
    return QStringLiteral("field '%1'").arg(c.name);
  return QStringLiteral("field '%1' of table '%2'").arg(c.name, c.table);
}

Value toColumnValue(const Value& v, const provider::Column& c) {
  if (v.isNull()) {
    if (c.notNull)
      throw refused(v, c, QStringLiteral("the field is required (NOT NULL)"));
    return v;
  }
  if (v.kind() == Value::Kind::Object || v.kind() == Value::Kind::Error) {
    throw refused(v, c, QStringLiteral("only values can be stored"));
  }
  if (c.untyped)
    return v.isEmpty() ? Value(QString()) : v;
  // A value of the column's own kind needs no conversion.
  if (v.kind() == kindOf(c.type) && (c.size == 0 || v.text().size() <= c.size))
    return v;
  Value result;
  try {
    result = convert(v, c);
  } catch (const Error& e) {
    throw refused(v, c, reasonFor(e, c));
  }
  // An overlong text fails the shortcut above, passes through toText unchanged and ends here, as
  // does the number 12345 in a text column of size 4. Size 0 means no limit, and the count is in
  // UTF-16 units.
  if (c.size > 0 && result.isText() && result.text().size() > c.size) {
    throw Error(kFieldRefused,
                QStringLiteral("Cannot store a text of %1 characters in %2: the field holds at "
                               "most %3 (%4)")
                    .arg(result.text().size())
                    .arg(describeField(c))
                    .arg(c.size)
                    .arg(typeName(c)));
  }
  return result;
}

}  // namespace mo::ado
