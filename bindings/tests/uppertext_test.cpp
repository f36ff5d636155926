// UpperText: the upper-case form used by every case-insensitive lookup.
#include "value.h"

#include <gtest/gtest.h>

namespace mo {
namespace {

TEST(UpperTextTest, MatchesQStringToUpper) {
  const QString cases[] = {
      QString(),
      QStringLiteral("getPYString_1.x"),
      QStringLiteral("ALREADY UPPER"),
      QString::fromUtf8("stra\xC3\x9F"
                        "e"),  // ß becomes SS: the text grows
      QString::fromUtf8("\xC3\xA9t\xC3\xA9"),
      QString(64, u'a'),
      QString(65, u'a'),  // longer than the buffer
      QStringLiteral("a\x7F~{"),
  };
  for (const QString& text : cases) {
    const UpperText upper(text);
    EXPECT_EQ(upper.text(), text.toUpper()) << text.toStdString();
  }
}

}  // namespace
}  // namespace mo
