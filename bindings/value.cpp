#include "value.h"

#include "error.h"
#include "object.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace mo {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Julian day of 1899-12-30, day 0 of the platform's dates.
const int64_t kEpochJulianDay = QDate(1899, 12, 30).toJulianDay();
// The platform's calendar: 0100-01-01 is day -657434, 9999-12-31 day
// 2958465. A number outside it is no date.
constexpr double kFirstDay = -657434;
// Exclusive bound, so that a time on the last day still counts: 2958465.75 is 18:00 on 9999-12-31.
constexpr double kDayAfterLast = 2958466;

Error typeMismatch(Value::Kind from, const char* to) {
  return Error(err::kTypeMismatch,
               QStringLiteral("Type mismatch: cannot convert %1 to %2")
                   .arg(QLatin1String(Value::kindName(from)), QLatin1String(to)));
}

Error invalidNull() {
  return Error(err::kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

Error overflow(const char* to) {
  return Error(err::kOverflow, QStringLiteral("Overflow: value out of range for %1").arg(to));
}

template <class F>
QString formatNumber(F number) {
  char buf[64];
  // Without a precision, to_chars writes the shortest digits that read back as the same F. The
  // type matters: a float 0.1 gives 0.1, while widened to double first it would give
  // 0.10000000149011612.
  auto res = std::to_chars(buf, buf + sizeof buf, number);
  return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

QString formatCurrency(Currency c) {
  const bool negative = c.scaled < 0;
  // Work in unsigned so that INT64_MIN has a magnitude.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(c.scaled) : c.scaled;
  QString text = QString::number(magnitude / 10000);
  unsigned fraction = magnitude % 10000;
  if (fraction != 0) {
    // The zeros in front carry the place value: scaled 10050 has fraction 50, padded to 0050 and
    // trimmed to 005, giving 1.005 and not 1.5.
    QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0')))
      digits.chop(1);
    text += QLatin1Char('.') + digits;
  }
  return negative ? QLatin1Char('-') + text : text;
}

// Parses a number written in text: blanks around it allowed, '.' as the
// decimal point, an optional exponent, or &H / &O prefixed integers.
bool parseNumber(const QString& text, double* out) {
  const QString t = text.trimmed();
  if (t.isEmpty())
    return false;
  bool ok = false;
  if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
    *out = static_cast<double>(t.mid(2).toLongLong(&ok, 16));
    return ok;
  }
  if (t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
    *out = static_cast<double>(t.mid(2).toLongLong(&ok, 8));
    return ok;
  }
  *out = t.toDouble(&ok);
  return ok && std::isfinite(*out);
}

// Round half to even, then check the range of the integer type.
template <class Int>
Int roundToInteger(double d, const char* name) {
  // NaN fails both range comparisons below, so it would reach the cast unless stopped here.
  if (std::isnan(d))
    throw overflow(name);
  // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
  // gives 4.
  const double r = std::nearbyint(d);
  // The upper bound is minus the minimum, a power of two that a double holds exactly; the largest
  // int64_t would round up to 2^63 and let that value through to the cast. For int16_t, 32767.5
  // rounds to 32768 and is refused.
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r >= -static_cast<double>(std::numeric_limits<Int>::min())) {
    throw overflow(name);
  }
  return static_cast<Int>(r);
}

template <class Int>
Int narrow(int64_t v, const char* name) {
  if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
    throw overflow(name);
  }
  return static_cast<Int>(v);
}

int twoDigits(const QChar* p) {
  if (!p[0].isDigit() || !p[1].isDigit())
    return -1;
  return (p[0].unicode() - '0') * 10 + (p[1].unicode() - '0');
}

bool parseTime(const QChar* p, qsizetype n, int64_t* seconds, double* fraction) {
  // hh:mm:ss[.fff]
  if (n < 8 || p[2] != QLatin1Char(':') || p[5] != QLatin1Char(':'))
    return false;
  const int h = twoDigits(p), m = twoDigits(p + 3), s = twoDigits(p + 6);
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
    return false;
  *seconds = h * 3600 + m * 60 + s;
  *fraction = 0;
  if (n > 8) {
    if (p[8] != QLatin1Char('.') || n == 9)
      return false;
    double scale = 0.1;
    for (qsizetype i = 9; i < n; ++i) {
      if (!p[i].isDigit())
        return false;
      *fraction += (p[i].unicode() - '0') * scale;
      scale /= 10;
    }
  }
  return true;
}

// The time is added to the size of the day number, not to its signed value: day -1 at 06:00
// becomes -1.25, since -0.75 would read as day 0. split undoes this by taking the fraction without
// its sign.
double combine(int64_t dayNumber, double dayFraction) {
  // Before day 0 the platform keeps the day negative and the time positive.
  return dayNumber >= 0 ? dayNumber + dayFraction : dayNumber - dayFraction;
}

}  // namespace

// ---- DateTime ----------------------------------------------------------

DateTime DateTime::fromQDateTime(const QDateTime& dt) {
  const int64_t day = dt.date().toJulianDay() - kEpochJulianDay;
  const double fraction = dt.time().msecsSinceStartOfDay() / (kSecondsPerDay * 1000.0);
  return DateTime{combine(day, fraction)};
}

DateTime DateTime::now() {
  return fromQDateTime(QDateTime::currentDateTime());
}

bool DateTime::parse(const QString& text, DateTime* out) {
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  int64_t seconds = 0;
  double fraction = 0;
  // A text shaped like a date is settled in this branch and is not tried as a time afterwards.
  if (n >= 10 && p[4] == QLatin1Char('-') && p[7] == QLatin1Char('-')) {
    const int y1 = twoDigits(p), y2 = twoDigits(p + 2), mo = twoDigits(p + 5), d = twoDigits(p + 8);
    if (y1 < 0 || y2 < 0 || mo < 0 || d < 0)
      return false;
    const QDate date(y1 * 100 + y2, mo, d);
    if (!date.isValid())
      return false;
    if (n > 10) {
      if (p[10] != QLatin1Char(' ') && p[10] != QLatin1Char('T'))
        return false;
      if (!parseTime(p + 11, n - 11, &seconds, &fraction))
        return false;
    }
    // out is written only once the whole text has been accepted, so a failed parse leaves it as it
    // was.
    out->days = combine(date.toJulianDay() - kEpochJulianDay,
                        (seconds + fraction) / static_cast<double>(kSecondsPerDay));
    return true;
  }
  if (parseTime(p, n, &seconds, &fraction)) {
    out->days = (seconds + fraction) / static_cast<double>(kSecondsPerDay);
    return true;
  }
  return false;
}

namespace {
// Splits a platform date into a day number and the seconds of that day.
void split(double days, int64_t* dayNumber, int64_t* seconds) {
  double whole = std::trunc(days);
  // Rounding to whole seconds hides the error of a binary fraction, and fabs drops the sign that
  // combine put on the time: -1.25 gives day -1 and 21600 seconds, or 06:00.
  int64_t secs = std::llround(std::fabs(days - whole) * kSecondsPerDay);
  // Rounding may reach a full day, which would print as 24:00:00: 1.999999 days gives 86400
  // seconds and becomes day 2 at second 0.
  if (secs >= kSecondsPerDay) {
    secs -= kSecondsPerDay;
    whole += days >= 0 ? 1 : -1;
  }
  *dayNumber = static_cast<int64_t>(whole);
  *seconds = secs;
}

// Writes `n` digits of `value` at `out`.
void putDigits(char16_t* out, int value, int n) {
  // Fills from the right, so short numbers get leading zeros: 7 in two places is 07.
  for (int i = n - 1; i >= 0; --i) {
    out[i] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  }
}

QString formatDate(double days, bool alwaysTime) {
  int64_t day = 0, secs = 0;
  split(days, &day, &secs);
  const QDate date = QDate::fromJulianDay(kEpochJulianDay + day);
  const bool withTime = alwaysTime || secs != 0;
  int year = 0, month = 0, dayOfMonth = 0;
  date.getDate(&year, &month, &dayOfMonth);
  // putDigits is given four places for the year and would drop further digits, so other years take
  // the snprintf route, where %04d widens as needed.
  if (year < 0 || year > 9999) {
    char buf[48];
    const int len =
        withTime ? std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", date.year(),
                                 date.month(), date.day(), static_cast<int>(secs / 3600),
                                 static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60))
                 : std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year(), date.month(),
                                 date.day());
    return QString::fromLatin1(buf, len);
  }
  // Formatted by hand: dates are written for every row of a table.
  QString text(withTime ? 19 : 10, Qt::Uninitialized);
  // The text starts uninitialized, so its 10 or 19 characters must all be written below; changing
  // the layout means changing that length too.
  char16_t* p = reinterpret_cast<char16_t*>(text.data());
  putDigits(p, year, 4);
  p[4] = u'-';
  putDigits(p + 5, month, 2);
  p[7] = u'-';
  putDigits(p + 8, dayOfMonth, 2);
  if (withTime) {
    p[10] = u' ';
    putDigits(p + 11, static_cast<int>(secs / 3600), 2);
    p[13] = u':';
    putDigits(p + 14, static_cast<int>(secs / 60 % 60), 2);
    p[16] = u':';
    putDigits(p + 17, static_cast<int>(secs % 60), 2);
  }
  return text;
}
}  // namespace

QDateTime DateTime::toQDateTime() const {
  int64_t day = 0, secs = 0;
  // split works in whole seconds, so milliseconds taken in by fromQDateTime do not come back.
  split(days, &day, &secs);
  return QDateTime(QDate::fromJulianDay(kEpochJulianDay + day),
                   QTime::fromMSecsSinceStartOfDay(static_cast<int>(secs * 1000)));
}

QString DateTime::toText() const {
  return formatDate(days, false);
}
QString DateTime::toStorageText() const {
  return formatDate(days, true);
}

// ---- Value -------------------------------------------------------------

const char* Value::kindName(Kind kind) {
  // The names are the platform's, not the enum's: Int16 is Integer, Int32 is Long and Text is
  // String. typeMismatch puts them in its messages.
  switch (kind) {
    case Kind::Empty:
      return "Empty";
    case Kind::Null:
      return "Null";
    case Kind::Int16:
      return "Integer";
    case Kind::Int32:
      return "Long";
    case Kind::Int64:
      return "LongLong";
    case Kind::Single:
      return "Single";
    case Kind::Double:
      return "Double";
    case Kind::Currency:
      return "Currency";
    case Kind::Date:
      return "Date";
    case Kind::Bool:
      return "Boolean";
    case Kind::Text:
      return "String";
    case Kind::Object:
      return "Object";
    case Kind::Error:
      return "Error";
  }
  return "?";
}

bool Value::isNumeric() const {
  switch (kind()) {
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
      return true;
    default:
      return false;
  }
}

QString Value::toText() const {
  switch (kind()) {
    case Kind::Empty:
      return QString();
    case Kind::Null:
      throw invalidNull();
    case Kind::Int16:
      return QString::number(std::get<int16_t>(v_));
    case Kind::Int32:
      return QString::number(std::get<int32_t>(v_));
    case Kind::Int64:
      return QString::number(std::get<int64_t>(v_));
    case Kind::Single:
      return formatNumber(std::get<float>(v_));
    case Kind::Double:
      return formatNumber(std::get<double>(v_));
    case Kind::Currency:
      return formatCurrency(std::get<Currency>(v_));
    case Kind::Date:
      return std::get<DateTime>(v_).toText();
    case Kind::Bool:
      return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Text:
      return std::get<QString>(v_);
    case Kind::Object:
    case Kind::Error:
      break;
  }
  throw typeMismatch(kind(), "String");
}

double Value::toDouble() const {
  switch (kind()) {
    case Kind::Empty:
      return 0;
    case Kind::Null:
      throw invalidNull();
    case Kind::Int16:
      return std::get<int16_t>(v_);
    case Kind::Int32:
      return std::get<int32_t>(v_);
    case Kind::Int64:
      // Beyond 2^53 a double no longer holds every integer, which is why toInt64 returns whole
      // numbers without coming through here.
      return static_cast<double>(std::get<int64_t>(v_));
    case Kind::Single:
      return std::get<float>(v_);
    case Kind::Double:
      return std::get<double>(v_);
    case Kind::Currency:
      return std::get<Currency>(v_).toDouble();
    case Kind::Date:
      return std::get<DateTime>(v_).days;
    case Kind::Bool:
      // True is -1, so a True written to an integer column is stored as -1, and a byte column
      // refuses it as out of range.
      return std::get<bool>(v_) ? -1 : 0;
    case Kind::Text: {
      double d = 0;
      if (parseNumber(std::get<QString>(v_), &d))
        return d;
      throw Error(err::kTypeMismatch,
                  QStringLiteral("Type mismatch: '%1' is not a number").arg(std::get<QString>(v_)));
    }
    case Kind::Object:
    case Kind::Error:
      break;
  }
  throw typeMismatch(kind(), "Double");
}

int64_t Value::toInt64() const {
  switch (kind()) {
    case Kind::Int16:
      return std::get<int16_t>(v_);
    case Kind::Int32:
      return std::get<int32_t>(v_);
    case Kind::Int64:
      return std::get<int64_t>(v_);
    case Kind::Currency: {
      // Round half to even on the four decimals.
      const int64_t s = std::get<Currency>(v_).scaled;
      // Division truncates toward zero and r keeps the sign of s, hence two mirrored tests; an
      // exact half moves only an odd q. 25000 (2.5) stays 2, 35000 (3.5) becomes 4, and -35000
      // becomes -4.
      int64_t q = s / 10000, r = s % 10000;
      if (r > 5000 || (r == 5000 && (q & 1)))
        ++q;
      if (r < -5000 || (r == -5000 && (q & 1)))
        --q;
      return q;
    }
    default:
      return roundToInteger<int64_t>(toDouble(), "LongLong");
  }
}

namespace {
// An integer narrower than 64 bits: whole numbers are range-checked, the
// rest rounded half to even first.
template <class Int>
Int toNarrowInteger(const Value& v, const char* name) {
  switch (v.kind()) {
    case Value::Kind::Int16:
    case Value::Kind::Int32:
    case Value::Kind::Int64:
    case Value::Kind::Currency:
      return narrow<Int>(v.toInt64(), name);
    default:
      return roundToInteger<Int>(v.toDouble(), name);
  }
}
}  // namespace

int32_t Value::toInt32() const {
  return toNarrowInteger<int32_t>(*this, "Long");
}
int16_t Value::toInt16() const {
  return toNarrowInteger<int16_t>(*this, "Integer");
}

bool Value::toBool() const {
  switch (kind()) {
    case Kind::Bool:
      return std::get<bool>(v_);
    case Kind::Text: {
      const QString t = std::get<QString>(v_).trimmed();
      if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
      if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
      // Other texts must be numbers: '0' is false, '-1' is true, and 'yes' throws a type mismatch.
      return toDouble() != 0;
    }
    default:
      return toDouble() != 0;
  }
}

DateTime Value::toDate() const {
  switch (kind()) {
    case Kind::Date:
      return std::get<DateTime>(v_);
    case Kind::Null:
      throw invalidNull();
    case Kind::Text: {
      DateTime dt;
      // Text is only parsed as a date or time, never as a day number: '45000' is refused although
      // the number 45000 is accepted.
      if (DateTime::parse(std::get<QString>(v_).trimmed(), &dt))
        return dt;
      throw Error(err::kTypeMismatch,
                  QStringLiteral("Type mismatch: '%1' is not a date").arg(std::get<QString>(v_)));
    }
    case Kind::Object:
    case Kind::Error:
      throw typeMismatch(kind(), "Date");
    default: {
      // A negative day keeps its time as a positive fraction: -657434.5 is
      // noon of the first day.
      const double days = toDouble();
      // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
      if (!(days > kFirstDay - 1 && days < kDayAfterLast))
        throw overflow("Date");
      return DateTime{days};
    }
  }
}

ObjectPtr Value::toObject() const {
  // A cell of kind Object may hold a null pointer; it is treated like a cell without an object, so
  // the returned pointer is never null.
  if (kind() == Kind::Object && std::get<ObjectPtr>(v_))
    return std::get<ObjectPtr>(v_);
  throw Error(err::kObjectNotSet, QStringLiteral("Object variable not set"));
}

bool textEqualsIgnoreCase(const QString& a, const QString& b) {
  return a.toUpper() == b.toUpper();
}

UpperText::UpperText(const QString& text) {
  const qsizetype n = text.size();
  if (n <= kBuffer) {
    qsizetype i = 0;
    for (; i < n; ++i) {
      const char16_t c = text[i].unicode();
      // Only ASCII is mapped here; other letters need the Unicode rules of toUpper, which can even
      // change the length, as the German sharp s becomes SS. The partly filled buffer is then left
      // unused.
      if (c >= 0x80)
        break;
      buffer_[i] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
    }
    if (i == n) {
      // fromRawData makes no copy: text_ points into buffer_ and is valid only while this object
      // lives. A copied object would still point into the first one's buffer, hence the deleted
      // copy operations.
      text_ = QString::fromRawData(reinterpret_cast<const QChar*>(buffer_), n);
      return;
    }
  }
  text_ = text.toUpper();
}

namespace detail {
ObjectPtr targetOf(const Value& holder) {
  return holder.toObject();
}
}  // namespace detail

}  // namespace mo
