// Mora_NamePY: the field function for pinyin initials.
//
// Most tests register a test lookup in place of "Orvel.User" so that the
// readings are exactly what each case needs; the last group runs against
// the real lookup component and its generated table.
#include "mora_namepy.h"
#include "classtable.h"
#include "component.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <random>
#include <vector>

namespace mo {
namespace {

const QString kLookupId = QStringLiteral("Orvel.User");

// Test codes for characters that need a lookup (all above 255).
constexpr char16_t kA = 0x4E00, kB = 0x4E01, kC = 0x4E02, kD = 0x4E03, kE = 0x4E04, kF = 0x4E05;

QString chars(std::initializer_list<char16_t> codes) {
  QString s;
  for (char16_t c : codes)
    s += QChar(c);
  return s;
}

Value namePY(const Value& value, const Value& fieldName = Value("NAMEPY")) {
  Value function("NAMEPY"), name = fieldName, v = value;
  const Value result = call(ObjectPtr(std::make_shared<Mora_NamePY>()),
                            QStringLiteral("Mora_CVT_AxCall"), function, name, v);
  EXPECT_EQ(name, fieldName) << "FieldName changed";
  EXPECT_EQ(v, value) << "FieldValue changed";
  return result;
}

// The lookup of the tests: GetPYString answers from `readings` (no entry:
// the empty text) and fails for the code in `failAt`.
class TestLookup : public Object {
 public:
  struct Script {
    std::map<int32_t, Value> readings;
    int32_t failAt = -1;
    int created = 0;
    std::vector<int32_t> asked;
  };
  explicit TestLookup(Script& script) : script_(script) { ++script_.created; }

  Value invoke(const QString& member, Call, Args args) override {
    EXPECT_EQ(member, QStringLiteral("GetPYString"));
    EXPECT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0].kind(), Value::Kind::Int32) << "the code is a 32-bit integer";
    const int32_t code = args[0].toInt32();
    script_.asked.push_back(code);
    if (code == script_.failAt)
      throw Error(err::kInvalidArgument, QStringLiteral("lookup failed"));
    auto it = script_.readings.find(code);
    return it == script_.readings.end() ? Value(QString()) : it->second;
  }

 private:
  Script& script_;
};

class NamePYTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classes::add(kLookupId, [this] { return std::make_shared<TestLookup>(script_); });
  }
  void TearDown() override { classes::remove(kLookupId); }

  void read(char16_t code, const char* initials) {
    script_.readings[code] = Value(QString::fromUtf8(initials));
  }

  TestLookup::Script script_;
};

// The alternatives built in full, doubled at every character with several
// initials, then joined under the limit: the result Mora_NamePY must give.
QString fullDoubling(const QString& text, const std::map<int32_t, Value>& readings) {
  std::vector<QString> alternatives = {QString()};
  for (QChar ch : text) {
    if (ch.unicode() <= 255) {
      for (QString& a : alternatives)
        a += ch;
      continue;
    }
    auto it = readings.find(ch.unicode());
    const QString s = it == readings.end() ? QString() : it->second.toText();
    if (s.size() < 2) {
      for (QString& a : alternatives)
        a += s.isEmpty() ? QStringLiteral(" ") : s;
      continue;
    }
    const size_t n = alternatives.size();
    for (size_t j = 0; j < n; ++j)
      alternatives.push_back(alternatives[j] + s.back());
    for (size_t j = 0; j < n; ++j)
      alternatives[j] += s.front();
  }
  QString result = alternatives[0];
  for (size_t j = 1; j < alternatives.size(); ++j) {
    if (2 * (result.size() + alternatives[j].size()) + 1 > 128)
      break;
    result += QLatin1Char('|') + alternatives[j];
  }
  return result;
}

TEST_F(NamePYTest, BuildsTheAlternativesInTheirOrder) {
  read(kA, "AB");
  read(kB, "CD");
  read(kC, "EF");
  read(kD, "Z");
  read(kE, "ZC");
  read(kF, "Q");
  const struct {
    QString text;
    const char* expected;
  } cases[] = {
      {QString(), ""},
      {QString::fromUtf8("Hello, World! 123 \xC3\xA9\xC3\xBF"),
       "Hello, World! 123 \xC3\xA9\xC3\xBF"},
      {chars({kD}), "Z"},
      {chars({0x4E10}), " "},  // no reading: one space
      {chars({kE, kF}), "ZQ|CQ"},
      {chars({kA, kB, kC}), "ACE|BCE|ADE|BDE|ACF|BCF|ADF|BDF"},
      {QStringLiteral("x") + chars({kE}) + QStringLiteral("1"), "xZ1|xC1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(namePY(c.text), Value(QString::fromUtf8(c.expected))) << c.text.toStdString();
  }
}

TEST_F(NamePYTest, UsesOnlyTheFirstAndTheLastInitial) {
  read(kA, "XYZW");
  read(kB, "ABC");
  EXPECT_EQ(namePY(chars({kA, kB})), Value("XA|WA|XC|WC"));
}

TEST_F(NamePYTest, JoinsAlternativesOnlyWithinTheLimit) {
  read(kA, "AB");
  const QString a31 = QString(31, QChar(kA)), a32 = QString(32, QChar(kA));
  // 31 units: 2 * (31 + 31) + 1 = 125 lets alternative 2 in, and no third.
  EXPECT_EQ(namePY(a31), Value(QString(31, u'A') + u'|' + u'B' + QString(30, u'A')));
  // 32 units: 2 * (32 + 32) + 1 = 129, so alternative 1 alone.
  EXPECT_EQ(namePY(a32), Value(QString(32, u'A')));
  // Alternative 1 is returned in full at any length.
  EXPECT_EQ(namePY(QString(100000, QChar(kA))), Value(QString(100000, u'A')));
}

TEST_F(NamePYTest, EqualsTheFullDoublingOfEveryAlternative) {
  read(kA, "");
  read(kB, "Z");
  read(kC, "ZC");
  read(kD, "ABC");
  read(kE, "XYZW");
  const char16_t alphabet[] = {u'a', u'1', u' ', 0xE9, kA, kB, kC, kD, kE, kC, kD, kE};
  std::mt19937 random(20240611);
  for (int i = 0; i < 400; ++i) {
    QString text;
    const int length = static_cast<int>(random() % 15);
    for (int k = 0; k < length; ++k)
      text += QChar(alphabet[random() % std::size(alphabet)]);
    ASSERT_EQ(namePY(text), Value(fullDoubling(text, script_.readings))) << text.toStdString();
  }
}

TEST_F(NamePYTest, CreatesOneLookupPerCallAndAsksOnlyAboveCode255) {
  read(kA, "AB");
  namePY(QStringLiteral("abc"));
  EXPECT_EQ(script_.created, 1);
  EXPECT_TRUE(script_.asked.empty());
  namePY(QString());
  EXPECT_EQ(script_.created, 2);
  // A character outside the 16-bit range is two units, each asked on its own.
  namePY(QStringLiteral("\xC3\xBF") + chars({kA}) + QString::fromUtf8("\xF0\xA0\x80\x80"));
  EXPECT_EQ(script_.created, 3);
  EXPECT_EQ(script_.asked, (std::vector<int32_t>{kA, 0xD840, 0xDC00}));
}

TEST_F(NamePYTest, OnlyTheFieldNameNAMEPYInAnyCaseIsConverted) {
  read(kE, "ZC");
  const Value text = chars({kE});
  for (const char* name : {"NAMEPY", "namepy", "NamePY", "nAmEpY"}) {
    EXPECT_EQ(namePY(text, Value(name)), Value("Z|C")) << name;
  }
  const Value others[] = {Value(" NAMEPY"), Value("NAMEPY "), Value("NAME"),    Value(""),
                          Value::null(),    Value(),          Value(int32_t(7))};
  const Value values[] = {text, Value(int32_t(12)), Value(2.5), Value::null(), Value()};
  for (const Value& name : others) {
    for (const Value& value : values) {
      const Value result = namePY(value, name);
      EXPECT_EQ(result, value);
      EXPECT_EQ(result.kind(), value.kind());
    }
  }
}

TEST_F(NamePYTest, ANumberComesBackAsItsText) {
  EXPECT_EQ(namePY(Value(int32_t(12345))), Value("12345"));
  EXPECT_EQ(namePY(Value(-2.5)), Value("-2.5"));
  EXPECT_EQ(namePY(Value(true)), Value("True"));
}

TEST_F(NamePYTest, FailuresGiveTheEmptyCell) {
  read(kA, "AB");
  script_.readings[kB] = Value::null();
  script_.failAt = kC;
  const Value failing[] = {Value::null(), Value(chars({kA, kB})), Value(chars({kA, kA, kC}))};
  for (const Value& v : failing)
    EXPECT_TRUE(namePY(v).isEmpty()) << v.toText().toStdString();
  // An empty cell converts to the empty text.
  script_.readings[kB] = Value();
  EXPECT_EQ(namePY(Value(chars({kB}))), Value(" "));
}

TEST_F(NamePYTest, WithoutTheLookupEveryTextGivesTheEmptyCell) {
  classes::add(kLookupId, [] { return ObjectPtr(); });
  for (const char* text : {"", "abc", "\xE5\xBC\xA0"}) {
    EXPECT_TRUE(namePY(Value(text)).isEmpty()) << text;
  }
  // The field function still passes other fields through.
  EXPECT_EQ(namePY(Value("abc"), Value("NAME")), Value("abc"));
}

TEST(NamePYComponentTest, MoCvtRegistersTheClass) {
  void* lib = dlopen(MORVANE_BIN "/MoCvt.so", RTLD_NOW);
  if (!lib)
    GTEST_SKIP() << "MoCvt.so does not load yet: " << dlerror();
  auto registerServer = reinterpret_cast<int32_t (*)()>(dlsym(lib, "DllRegisterServer"));
  auto unregisterServer = reinterpret_cast<int32_t (*)()>(dlsym(lib, "DllUnregisterServer"));
  ASSERT_TRUE(registerServer && unregisterServer);
  registerServer();
  Value function, name("namepy"), value("abc");
  EXPECT_EQ(call(createObject(QStringLiteral("mocvt.mora_namepy")),
                 QStringLiteral("mora_cvt_axcall"), function, name, value),
            Value("abc"));
  unregisterServer();
  EXPECT_FALSE(classes::contains(QStringLiteral("MoCvt.Mora_NamePY")));
}

// Against the real "Orvel.User" and its table from the Unihan readings.
TEST(NamePYRealTableTest, GivesTheInitialsOfChineseNames) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"张伟", "ZW"},
      {"李娜", "LN"},
      {"刘洋", "LY|LX"},
      {"陈静", "CJ"},
      {"赵敏", "ZM"},
      {"王芳", "WF|YF"},  // wáng, wàng; yù in the dictionaries
      {"曾国强", "CGQ|ZGQ|CGJ|ZGJ"},
      {"行", "X|H"},
      {"长", "Z|C"},
      {"行长", "XZ|HZ|XC|HC"},
      {"张San", "ZSan"},
      {"\xF0\xA0\x80\x80", "  "},  // U+20000: two units without a reading
  };
  for (const auto& c : cases) {
    EXPECT_EQ(namePY(Value(c.name)), Value(c.expected)) << c.name;
  }
}

}  // namespace
}  // namespace mo
