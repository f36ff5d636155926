// How a lookup rule's tokens are filled: bound where a value would become
// SQL or is a whole text constant, pasted with doubled quotes inside a
// longer text constant.
#include "lookup_sql.h"

#include "error.h"

#include <gtest/gtest.h>

namespace mo {
namespace {

// The token includes its own quotes, so 'REP_AB' does not match. Standing alone, or as the whole
// of a constant as in ''REP_A'', it becomes a parameter. Within a longer constant the value is
// pasted with quotes doubled: 'A'REP_A'%' with O'N gives 'AO''N%'. Inside a quoted name the
// closing character is doubled instead, " or ], and an apostrophe in such a name opens no
// constant.
TEST(LookupSqlTest, FillsTokensByWhereTheyStand) {
  const struct {
    const char* sql;
    const char* value;
    const char* filled;
    std::vector<QString> params;
  } cases[] = {
      {"SELECT x FROM t WHERE n = 'REP_A'",
       "1 OR 1=1",
       "SELECT x FROM t WHERE n = ?1",
       {"1 OR 1=1"}},
      {"SELECT x FROM t WHERE c = ''REP_A''", "O'Neil", "SELECT x FROM t WHERE c = ?1", {"O'Neil"}},
      {"SELECT x FROM t WHERE c LIKE 'A'REP_A'%'",
       "O'N",
       "SELECT x FROM t WHERE c LIKE 'AO''N%'",
       {}},
      {"SELECT ''REP_A'''s'", "Bob", "SELECT 'Bob''s'", {}},
      {"SELECT 'it''s', ''REP_A'' || 'REP_A'", "v", "SELECT 'it''s', ?1 || ?2", {"v", "v"}},
      {"SELECT [Cust's] FROM t WHERE n = 'REP_A'",
       "1 OR 1=1",
       "SELECT [Cust's] FROM t WHERE n = ?1",
       {"1 OR 1=1"}},
      {"SELECT \"it's\", `a'b` FROM t WHERE c = ''REP_A''",
       "v",
       "SELECT \"it's\", `a'b` FROM t WHERE c = ?1",
       {"v"}},
      {"SELECT 1 AS \"N'REP_A'\"", "a\"b'c", "SELECT 1 AS \"Na\"\"b'c\"", {}},
      {"SELECT 1 AS [N'REP_A'] WHERE 'REP_A'", "x]", "SELECT 1 AS [Nx]]] WHERE ?1", {"x]"}},
      {"SELECT 'REP_AB'", "v", "SELECT 'REP_AB'", {}},
      {"SELECT 'rep_a'", "v", "SELECT 'rep_a'", {}},
  };
  for (const auto& c : cases) {
    QString sql = QString::fromUtf8(c.sql);
    std::vector<Value> params;
    // The statement is rewritten in place and bound values are appended to params, so both are
    // checked afterwards.
    fillLookupToken(sql, QStringLiteral("'REP_A'"), Value(QString::fromUtf8(c.value)), params);
    EXPECT_EQ(sql, QString::fromUtf8(c.filled)) << c.sql;
    ASSERT_EQ(params.size(), c.params.size()) << c.sql;
    for (size_t i = 0; i < params.size(); ++i)
      EXPECT_EQ(params[i].toText(), c.params[i]);
  }
}

// Numbers follow the order of filling, not the position in the text. REP_B is filled first and
// gets ?1 although it stands second; the two places of REP_A then get ?2 and ?3, each with its own
// copy of 2.5.
TEST(LookupSqlTest, NumbersParametersAcrossFieldsAndRefusesNull) {
  QString sql = QStringLiteral("SELECT 1 WHERE a = 'REP_A' AND b = ''REP_B'' AND c = 'REP_A'");
  std::vector<Value> params;
  fillLookupToken(sql, QStringLiteral("'REP_B'"), Value(int32_t{7}), params);
  fillLookupToken(sql, QStringLiteral("'REP_A'"), Value(2.5), params);
  EXPECT_EQ(sql, QStringLiteral("SELECT 1 WHERE a = ?2 AND b = ?1 AND c = ?3"));
  ASSERT_EQ(params.size(), 3u);
  EXPECT_EQ(params[0].toText(), QStringLiteral("7"));
  EXPECT_EQ(params[1].toText(), QStringLiteral("2.5"));

  // A null value has no text form: the token stays, the caller sees why.
  QString untouched = QStringLiteral("SELECT 'REP_C'");
  EXPECT_THROW(fillLookupToken(untouched, QStringLiteral("'REP_C'"), Value::null(), params), Error);
  // REP_D does not occur in the text, yet the null value is still refused, so the error does not
  // depend on finding the token.
  EXPECT_THROW(fillLookupToken(untouched, QStringLiteral("'REP_D'"), Value::null(), params), Error);
  EXPECT_EQ(untouched, QStringLiteral("SELECT 'REP_C'"));
}

}  // namespace
}  // namespace mo
