// The sample source system EasyShop 2000: its data file, and its steps
// checked against that file and against Morvane's schema.
#include "dbbuilder.h"
#include "dbtest.h"
#include "morvanetarget.h"
#include "shopsource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace mo::test {
namespace {

using cli::kShopDataFile;

const std::filesystem::path kConfig = std::filesystem::path(MORVANE_BIN) / "Mora_CVT.dat";
const char* const kTables[] = {"UNITS", "SUPPLIER", "CUSTOMER", "GOODS", "SALEBILL", "SALEITEM"};

std::vector<Row> dump(const std::filesystem::path& file) {
  std::vector<Row> all;
  for (const char* table : kTables) {
    const std::vector<Row> rows = queryRows(file, std::string("SELECT * FROM ") + table);
    all.insert(all.end(), rows.begin(), rows.end());
  }
  return all;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

TEST(ShopSourceTest, IsTheSameEveryTimeAndHoldsTheAwkwardCases) {
  TempDir dir;
  cli::makeShopSource(dir / "a.db");
  cli::makeShopSource(dir / "b.db");
  cli::makeShopSource(dir / "b.db");  // written afresh over an existing file
  EXPECT_EQ(dump(dir / "a.db"), dump(dir / "b.db"));

  const std::filesystem::path db = dir / "a.db";
  const std::pair<std::string, int> counts[] = {
      {"SELECT count(*) FROM UNITS", cli::kShopUnits},
      {"SELECT count(*) FROM SUPPLIER", cli::kShopSuppliers},
      {"SELECT count(*) FROM CUSTOMER", cli::kShopCustomers},
      {"SELECT count(*) FROM GOODS", cli::kShopGoods},
      {"SELECT count(*) FROM SALEBILL", cli::kShopBills},
      {"SELECT count(*) FROM SALEITEM", cli::kShopBillLines},
      {"SELECT count(*) FROM CUSTOMER WHERE CUSTNAME = '张三便利店'", 1},
      {"SELECT count(*) FROM CUSTOMER WHERE CUSTNAME LIKE '%''%'", 1},
      {"SELECT count(*) FROM GOODS WHERE GOODSNAME LIKE '%''%'", 1},
      {"SELECT count(*) FROM CUSTOMER WHERE TEL IS NULL AND CREDIT IS NULL", 1},
      {"SELECT count(*) FROM GOODS WHERE GUIGE IS NULL AND COST IS NULL", 1},
      {"SELECT count(*) FROM SALEBILL WHERE MEMO IS NULL", 9},
      // Every bill has lines, every line a bill, and every key its row.
      {"SELECT count(*) FROM SALEBILL b WHERE NOT EXISTS "
       "(SELECT 1 FROM SALEITEM i WHERE i.BILLNO = b.BILLNO)",
       0},
      {"SELECT count(*) FROM SALEITEM i JOIN SALEBILL b USING (BILLNO) JOIN GOODS g USING "
       "(GOODSNO)",
       cli::kShopBillLines},
      {"SELECT count(*) FROM GOODS g JOIN UNITS USING (UNITCODE) JOIN SUPPLIER USING (SUPPNO)",
       cli::kShopGoods},
      {"SELECT count(*) FROM SALEBILL JOIN CUSTOMER USING (CUSTNO)", cli::kShopBills},
  };
  for (const auto& [sql, n] : counts)
    EXPECT_EQ(queryValue(db, sql), std::to_string(n)) << sql;
}

// Every column a step query yields is a field of the step's target table
// (a column that is not is silently dropped), every rule computes a column
// that the query yields (a rule for any other field never runs), and every
// field that the target requires is filled.
TEST(ShopSourceTest, StepQueriesFeedTheirTargetTables) {
  TempDir dir;
  const std::filesystem::path source = dir / kShopDataFile;
  const std::filesystem::path target = dir / "Morvane.db";
  cli::makeShopSource(source);
  const cli::AccountSet sets[] = {{101, "东风商贸有限公司"}};
  cli::makeMorvaneTarget(target,
                         readTextFile(std::filesystem::path(MORVANE_CONFIG) / "morvane.sql"), sets);

  std::map<std::string, std::set<std::string>> rulesOfStep;
  for (const Row& r : queryRows(kConfig, "SELECT step, segname FROM tranlist")) {
    rulesOfStep[*r[0]].insert(upper(*r[1]));
  }
  const std::vector<Row> steps = queryRows(
      kConfig, "SELECT step, \"table\", SQLstring FROM tran WHERE DeviceName = 'EasyShop 2000'");
  ASSERT_EQ(steps.size(), 6u);
  for (const Row& step : steps) {
    const std::string& table = *step[1];
    const std::string sql = std::regex_replace(*step[2], std::regex("'REP_Account'"), "101");
    std::set<std::string> columns;
    for (const std::string& c : resultColumns(source, sql))
      columns.insert(upper(c));
    EXPECT_EQ(queryRows(source, sql).size() > 0, true) << sql;

    std::set<std::string> fields, required;
    for (const Row& f : queryRows(target,
                                  "SELECT name, \"notnull\", dflt_value, pk FROM "
                                  "pragma_table_info('" +
                                      table + "')")) {
      fields.insert(upper(*f[0]));
      if (*f[1] == "1" && !f[2] && *f[3] == "0")
        required.insert(upper(*f[0]));
    }
    for (const std::string& c : columns)
      EXPECT_TRUE(fields.count(c)) << table << "." << c;
    for (const std::string& r : rulesOfStep[*step[0]])
      EXPECT_TRUE(columns.count(r)) << r;
    for (const std::string& r : required)
      EXPECT_TRUE(columns.count(r)) << table << "." << r;
  }
}

}  // namespace
}  // namespace mo::test
