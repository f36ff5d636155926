// "Orvel.User" as every program of the system creates it: by identifier,
// loaded from OrvelUser.so beside libmobindings.so, over the generated table.
#include "classtable.h"
#include "error.h"

#include <gtest/gtest.h>

namespace mo {
namespace {

QString initials(int32_t code) {
  Value c = code;
  const Value s =
      call(createObject(QStringLiteral("Orvel.User")), QStringLiteral("GetPYString"), c);
  EXPECT_EQ(c, Value(code)) << "the code argument must stay unchanged";
  EXPECT_TRUE(s.isText());
  return s.toText();
}

TEST(OrvelUserTest, GivesTheInitialsOfEveryReadingMostCustomaryFirst) {
  const struct {
    char16_t code;
    const char* expected;
  } cases[] = {
      {u'张', "Z"},   {u'行', "XH"},  // xíng, then háng from the dictionaries
      {u'长', "ZC"},                  // zhǎng, then cháng
      {u'单', "DCS"},                 // dān, then chán and shàn
      {u'中', "Z"},                   // zhōng and zhòng: one letter
      {u'沈', "SCT"},                 // shěn chén, then tán
      {u'绿', "L"},                   // lǜ: the letter of the syllable
      {u'爱', "A"},                   // ài: the tone mark is dropped
      {u'嗯', "N"},                   // ńg, ňg, ǹg
      {u'呒', "WM"},                  // wǔ, then ḿ
      {u'㐀', "Q"},                   // Extension A
      {u'丽', "L"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(initials(c.code), QString::fromUtf8(c.expected))
        << QString(QChar(c.code)).toStdString();
  }
}

TEST(OrvelUserTest, CodesWithoutAReadingGiveTheEmptyText) {
  for (int32_t code : {0, 65, 255, 256, 0x3000, 0xD840, 0xDC00, 0xFFFF, 65536, -1}) {
    EXPECT_EQ(initials(code), QString()) << code;
  }
}

TEST(OrvelUserTest, IsCalledByNameLikeAnyComponent) {
  const ObjectPtr lookup = createObject(QStringLiteral("orvel.user"));
  EXPECT_EQ(call(lookup, QStringLiteral("getpystring"), 0x884C).toText(), QStringLiteral("XH"));
  EXPECT_EQ(call(lookup, QStringLiteral("GetPYString"), QStringLiteral("38271")).toText(),
            QStringLiteral("ZC"));
  const struct {
    std::function<void()> call;
    int32_t number;
  } failures[] = {
      {[&] { call(lookup, QStringLiteral("GetPYString")); }, err::kWrongArgumentCount},
      {[&] { call(lookup, QStringLiteral("GetPYString"), 1, 2); }, err::kWrongArgumentCount},
      {[&] { call(lookup, QStringLiteral("GetPYString"), QStringLiteral("abc")); },
       err::kTypeMismatch},
      {[&] { call(lookup, QStringLiteral("GetPYString"), Value::null()); }, err::kInvalidUseOfNull},
      {[&] { call(lookup, QStringLiteral("GetPY")); }, err::kNoSuchMember},
  };
  for (const auto& f : failures) {
    try {
      f.call();
      ADD_FAILURE() << "no error, expected " << f.number;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), f.number);
    }
  }
}

TEST(OrvelUserTest, EveryCreationIsANewObject) {
  EXPECT_NE(createObject(QStringLiteral("Orvel.User")), createObject(QStringLiteral("Orvel.User")));
}

}  // namespace
}  // namespace mo
