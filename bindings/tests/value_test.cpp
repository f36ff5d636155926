// Conversions of value cells as the rest of the system relies on them.
#include "value.h"

#include "error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace mo {
namespace {

struct TextCase {
  Value value;
  const char* text;
};

// A currency counts ten-thousandths, so 125000 is 12.5 without trailing zeros, and -5 is -0.0005,
// where the sign must survive a whole part of zero. A double gets just enough digits to read back
// as the same number.
TEST(ValueTest, ConvertsToText) {
  const TextCase cases[] = {
      {Value(), ""},
      {Value(int16_t{-7}), "-7"},
      {Value(int32_t{2147483647}), "2147483647"},
      {Value(int64_t{-9000000000}), "-9000000000"},
      {Value(0.1), "0.1"},
      {Value(1.0 / 3), "0.3333333333333333"},
      {Value(2.5f), "2.5"},
      {Value(12.0), "12"},
      {Value(Currency{125000}), "12.5"},
      {Value(Currency{-5}), "-0.0005"},
      {Value(true), "True"},
      {Value(false), "False"},
      {Value(QStringLiteral("O'Neil")), "O'Neil"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.text)) << c.text;
  }
}

TEST(ValueTest, DatesRoundTripThroughText) {
  const struct {
    const char* in;
    // The display form leaves out a time of midnight and drops fractions of a second.
    const char* text;
    // The storage form has the time even at midnight, so 2024-02-29 becomes 2024-02-29 00:00:00
    // and stored dates share one length and sort as text.
    const char* storage;
  } cases[] = {
      {"2024-02-29 13:45:07", "2024-02-29 13:45:07", "2024-02-29 13:45:07"},
      {"2024-02-29", "2024-02-29", "2024-02-29 00:00:00"},
      {"1850-06-01 06:00:00", "1850-06-01 06:00:00", "1850-06-01 06:00:00"},
      {"9999-12-31 23:59:59", "9999-12-31 23:59:59", "9999-12-31 23:59:59"},
      {"2024-01-02T03:04:05.250", "2024-01-02 03:04:05", "2024-01-02 03:04:05"},
  };
  for (const auto& c : cases) {
    DateTime dt;
    ASSERT_TRUE(DateTime::parse(QString::fromUtf8(c.in), &dt)) << c.in;
    EXPECT_EQ(dt.toText(), QString::fromUtf8(c.text)) << c.in;
    EXPECT_EQ(dt.toStorageText(), QString::fromUtf8(c.storage)) << c.in;
    // The way through QDateTime and back must not shift the date, even for 1850, which lies before
    // day zero.
    EXPECT_EQ(DateTime::fromQDateTime(dt.toQDateTime()).toText(), QString::fromUtf8(c.text));
  }
  DateTime dt;
  // Rejected are a day that does not exist, a month of one digit, an hour of 24, a plain word and
  // an empty text.
  for (const char* bad : {"2024-02-30", "2024-1-02", "24:00:00", "yesterday", ""}) {
    EXPECT_FALSE(DateTime::parse(QString::fromUtf8(bad), &dt)) << bad;
  }
  // Days count from 1899-12-30: 2001-01-01 is day 36892, and 9 September comes 251 days later.
  EXPECT_EQ(Value(QStringLiteral("2001-09-09")).toDate().days, 37143);
}

TEST(ValueTest, NumbersBecomeDatesOnlyWithinTheCalendar) {
  // The fraction is a time that runs forward from midnight even when the number is negative:
  // -657434 is 0100-01-01, and .5 adds twelve hours to it.
  EXPECT_EQ(Value(-657434.5).toDate().toText(), QStringLiteral("0100-01-01 12:00:00"));
  EXPECT_EQ(Value(2958465.5).toDate().toText(), QStringLiteral("9999-12-31 12:00:00"));
  EXPECT_EQ(Value(int32_t{0}).toDate().toText(), QStringLiteral("1899-12-30"));
  // The first two values lie one day outside either end. The others do not fit an integer, so the
  // range must be checked before the cast; a NaN fails every comparison and slips through a check
  // that only asks for too small or too large.
  for (double days : {-657435.0, 2958466.0, 1e300, -1e300, HUGE_VAL, std::nan("")}) {
    try {
      (void)Value(days).toDate();
      ADD_FAILURE() << "a date for " << days;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), err::kOverflow) << days;
    }
  }
}

TEST(ValueTest, IntegerConversionRoundsHalfToEvenAndReportsOverflow) {
  // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
  EXPECT_EQ(Value(2.5).toInt32(), 2);
  EXPECT_EQ(Value(3.5).toInt32(), 4);
  EXPECT_EQ(Value(-2.5).toInt32(), -2);
  EXPECT_EQ(Value(QStringLiteral(" 42 ")).toInt32(), 42);
  // The prefix &H marks a hexadecimal text, so &H10 is 16.
  EXPECT_EQ(Value(QStringLiteral("&H10")).toInt32(), 16);
  // True converts to -1, not 1, so code that counts or adds flags has to allow for the sign.
  EXPECT_EQ(Value(true).toInt32(), -1);
  EXPECT_EQ(Value().toInt32(), 0);
  // 25000 ten-thousandths are 2.5, and the currency follows the same rounding rule as a double.
  EXPECT_EQ(Value(Currency{25000}).toInt32(), 2);
  EXPECT_EQ(Value(int64_t{-2147483648LL}).toInt32(), std::numeric_limits<int32_t>::min());

  // The doubles lie one step beyond either end of the 32-bit range. Text is bound by the same
  // limit, and NaN is reported as an overflow as well.
  for (const Value& v : {Value(2147483648.0), Value(int64_t{1} << 40), Value(-2147483649.0),
                         Value(QStringLiteral("3000000000")), Value(std::nan(""))}) {
    try {
      (void)v.toInt32();
      ADD_FAILURE() << "no overflow for " << v.toText().toStdString();
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), err::kOverflow);
    }
  }
  // 40000 fits 32 bits but is above 32767, so each width checks its own range.
  EXPECT_THROW((void)Value(int32_t{40000}).toInt16(), Error);
}

// A text must be a number as a whole, so "12a" is refused and not read as 12. An empty text is a
// type mismatch too, while an Empty value converts to 0.
TEST(ValueTest, NullAndNonNumbersAreRefused) {
  const struct {
    Value value;
    int32_t number;
  } cases[] = {
      {Value::null(), err::kInvalidUseOfNull},
      {Value(QStringLiteral("12a")), err::kTypeMismatch},
      {Value(QStringLiteral("")), err::kTypeMismatch},
  };
  for (const auto& c : cases) {
    try {
      (void)c.value.toDouble();
      ADD_FAILURE() << "converted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_FALSE(e.description().isEmpty());
    }
  }
  EXPECT_THROW((void)Value::null().toText(), Error);
  // An Empty value holds no object, so this throws and does not hand back a null pointer.
  EXPECT_THROW((void)Value().toObject(), Error);
}

TEST(ValueTest, EmptyIsNeitherNullNorEmptyText) {
  EXPECT_TRUE(Value().isEmpty());
  EXPECT_FALSE(Value().isNull());
  // Empty and an empty text differ as cells, although both convert to the same text.
  EXPECT_FALSE(Value() == Value(QString()));
  EXPECT_FALSE(Value() == Value::null());
  // Unlike in SQL, where a comparison with Null is not true, two Null cells are equal here, which
  // lets tests compare them directly.
  EXPECT_TRUE(Value::null() == Value::null());
}

TEST(ValueTest, CaseInsensitiveComparisonUpperCasesBothSides) {
  EXPECT_TRUE(textEqualsIgnoreCase(QStringLiteral("CustName"), QStringLiteral("CUSTNAME")));
  // Upper-casing turns ß into SS, so both sides become STRASSE. Lower-casing would keep ß apart
  // from ss, and the texts would not match.
  EXPECT_TRUE(textEqualsIgnoreCase(QStringLiteral("straße"), QStringLiteral("STRASSE")));
  // Blanks count: the trailing one makes the names differ.
  EXPECT_FALSE(textEqualsIgnoreCase(QStringLiteral("NAMEPY "), QStringLiteral("NAMEPY")));
  EXPECT_FALSE(textEquals(QStringLiteral("a"), QStringLiteral("A")));
}

}  // namespace
}  // namespace mo
