// The configuration database that the build makes, and the sample source
// system it carries, checked against the target schema.
#include "dbtest.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace mo::test {
namespace {

const std::filesystem::path kConfig = std::filesystem::path(MORVANE_BIN) / "Mora_CVT.dat";
const std::string kSource = "EasyShop 2000";

std::string text(const std::optional<std::string>& v) {
  return v.value_or("<null>");
}

TEST(ConfigDatabaseTest, HoldsTheSampleSourceSystem) {
  const std::vector<Row> drivers = queryRows(
      kConfig,
      "SELECT DeviceID, DeviceName, EngineType, UserName, PassWord, oledbname, ConnectString, "
      "Plugin FROM Mora_Driver ORDER BY DeviceID");
  ASSERT_EQ(drivers.size(), 1u);
  EXPECT_EQ(drivers[0], (Row{"10", kSource, {}, {}, {}, "shopdata.db", {}, {}}));

  const std::vector<Row> steps =
      queryRows(kConfig, "SELECT step, \"table\" FROM tran WHERE DeviceName = '" + kSource +
                             "' ORDER BY step");
  const std::vector<Row> expected = {{"10", "unit"},  {"20", "supplier"}, {"30", "customer"},
                                     {"40", "goods"}, {"50", "salebill"}, {"60", "saleitem"}};
  EXPECT_EQ(steps, expected);

  const std::vector<Row> rules =
      queryRows(kConfig,
                "SELECT step, group_concat(segname, ',') FROM (SELECT step, segname FROM tranlist "
                "ORDER BY step, segname) GROUP BY step");
  const std::vector<Row> expectedRules = {{"30", "NAMEPY"},
                                          {"40", "NAMEPY,SupplierID,UnitID"},
                                          {"50", "CustomerID"},
                                          {"60", "BillID,GoodsID"}};
  EXPECT_EQ(rules, expectedRules);
}

// Names compare as the original Jet database compared them, rule texts exactly.
TEST(ConfigDatabaseTest, NamesIgnoreLetterCaseRuleTextsDoNot) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"SELECT count(*) FROM Mora_Driver WHERE DeviceName = 'EASYSHOP 2000'", "1"},
      {"SELECT count(*) FROM tran WHERE DeviceName = 'easyshop 2000' AND \"table\" = 'GOODS'", "1"},
      {"SELECT count(*) FROM tranlist WHERE segname = 'namepy'", "2"},
      {"SELECT count(*) FROM tranlist WHERE sqlstring = 'axcall mocvt.mora_namepy,namepy'", "0"},
      {"SELECT count(*) FROM tran WHERE SQLstring LIKE '%''REP_Account''%'", "6"},
  };
  for (const auto& [sql, count] : cases)
    EXPECT_EQ(text(queryValue(kConfig, sql)), count) << sql;
}

// Every step fills a table of Morvane's schema, every rule computes a field
// of that table, and every lookup is SQL that the target accepts and that
// yields the field it computes. A typo in the sample would otherwise only
// show as rows that silently lack a field.
TEST(ConfigDatabaseTest, SampleRulesFitTheTargetSchema) {
  TempDir dir;
  const std::filesystem::path target = dir / "target.db";
  buildFromConfig(target, {"morvane.sql"});
  std::map<std::string, std::string> tableOfStep;
  for (const Row& r : queryRows(kConfig, "SELECT step, \"table\" FROM tran")) {
    tableOfStep[*r[0]] = *r[1];
    EXPECT_FALSE(resultColumns(target, "SELECT * FROM " + *r[1]).empty()) << *r[1];
  }

  const std::regex fieldToken("'REP_[A-Za-z0-9_]+'");
  for (const Row& r : queryRows(kConfig, "SELECT step, segname, sqlstring FROM tranlist")) {
    const std::string& table = tableOfStep.at(*r[0]);
    const std::string& field = *r[1];
    const std::string& rule = *r[2];
    EXPECT_EQ(text(queryValue(target, "SELECT count(*) FROM pragma_table_info('" + table +
                                          "') WHERE name = '" + field + "' COLLATE NOCASE")),
              "1")
        << table << "." << field;
    if (rule.rfind("AxCall", 0) == 0) {
      EXPECT_EQ(rule, "AxCall MoCvt.Mora_NamePY,NAMEPY");
      continue;
    }
    std::string sql = std::regex_replace(rule, std::regex("'REP_Account'"), "1");
    sql = std::regex_replace(sql, fieldToken, "X");
    sql = std::regex_replace(sql, std::regex("REPEX_CVTID"), "25235959");
    EXPECT_EQ(resultColumns(target, sql), std::vector<std::string>{field}) << sql;
  }
}

}  // namespace
}  // namespace mo::test
