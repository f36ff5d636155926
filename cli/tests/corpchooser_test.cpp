// The account-set choosers that stand in for the SelectCorp window.
#include "corpchooser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace mo::cli {
namespace {

const QStringList kTwo = {QStringLiteral("东风商贸有限公司"), QStringLiteral("西湖分店")};

TEST(CorpChooserTest, PresetAndUnattendedAnswers) {
  const QStringList one = {QStringLiteral("唯一帐套")};
  EXPECT_EQ(presetCorpChooser(QStringLiteral("西湖分店"))(one), QStringLiteral("西湖分店"));
  EXPECT_EQ(presetCorpChooser(QString())(kTwo), QString());
  EXPECT_EQ(unattendedCorpChooser()(QStringList()), QString());
  EXPECT_EQ(unattendedCorpChooser()(one), QStringLiteral("唯一帐套"));
  EXPECT_EQ(unattendedCorpChooser()(kTwo), QString());
}

// What the prompt answers for a given input, and how often it asked.
struct PromptCase {
  const char* input;
  QString answer;
  int asked;
};

TEST(CorpChooserTest, PromptTakesANumberAndDefaultsToTheFirst) {
  std::setlocale(LC_ALL, "C.UTF-8");
  const PromptCase cases[] = {
      {"\n", kTwo[0], 1},             // the default
      {"2\n", kTwo[1], 1},            //
      {" 2 \r\n", kTwo[1], 1},        // blanks and a CR LF end
      {"3\nzwei\n0\n1", kTwo[0], 4},  // out of range, not a number: asked again
      {"", QString(), 1},             // end of input: none chosen
      {"9\n", QString(), 2},
  };
  for (const PromptCase& c : cases) {
    std::string input = c.input;
    FILE* in =
        input.empty() ? std::fopen("/dev/null", "r") : fmemopen(input.data(), input.size(), "r");
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    const QString answer = promptCorpChooser(in, out)(kTwo);
    std::fclose(in);
    std::fclose(out);
    const QString shown = QString::fromUtf8(buffer, static_cast<qsizetype>(size));
    std::free(buffer);
    EXPECT_EQ(answer, c.answer) << c.input;
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("选择帐套 (account set):\n  1) 东风商贸有限公司\n  2) 西湖分店\n")))
        << shown.toStdString();
    EXPECT_EQ(shown.count(QStringLiteral("Account set [1]: ")), c.asked) << c.input;
  }
}

TEST(CorpChooserTest, PromptWithAnEmptyListAsksNothing) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buffer, &size);
  EXPECT_EQ(promptCorpChooser(stdin, out)(QStringList()), QString());
  std::fclose(out);
  EXPECT_EQ(size, 0u);
  std::free(buffer);
}

}  // namespace
}  // namespace mo::cli
