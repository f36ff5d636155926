/*
 * Builds the sample shop database from fixed tables in the code plus sales computed by arithmetic,
 * so nothing depends on a clock or random numbers. makeShopSource creates the schema, fills the
 * four master tables, lets addSales write the bills and commits at the end. Struct fields mark a
 * missing value by a null pointer or a negative amount, which optionalText and optionalAmount turn
 * into SQL NULL.
 */
#include "shopsource.h"

#include "dbbuilder.h"

#include <array>
#include <cstdio>
#include <string>

namespace mo::cli {

namespace {

// The inserts below name no columns, so their values must follow the column order given here. No
// foreign keys are declared, so the schema does not check that unit, supplier, customer and goods
// codes match existing rows.
const char* const kSchema = R"(
CREATE TABLE UNITS (UNITCODE TEXT PRIMARY KEY, UNITNAME TEXT NOT NULL);
CREATE TABLE SUPPLIER (SUPPNO TEXT PRIMARY KEY, SUPPNAME TEXT NOT NULL, LINKMAN TEXT, TEL TEXT);
CREATE TABLE CUSTOMER (CUSTNO TEXT PRIMARY KEY, CUSTNAME TEXT NOT NULL, TEL TEXT, ADDR TEXT,
                       CREDIT REAL);
CREATE TABLE GOODS (GOODSNO TEXT PRIMARY KEY, GOODSNAME TEXT NOT NULL, GUIGE TEXT,
                    UNITCODE TEXT NOT NULL, SUPPNO TEXT NOT NULL, PRICE REAL NOT NULL, COST REAL);
CREATE TABLE SALEBILL (BILLNO TEXT PRIMARY KEY, BILLDATE TEXT NOT NULL, CUSTNO TEXT NOT NULL,
                       OPERATOR TEXT, MEMO TEXT);
CREATE TABLE SALEITEM (BILLNO TEXT NOT NULL, ITEMNO INTEGER NOT NULL, GOODSNO TEXT NOT NULL,
                       QTY REAL NOT NULL, PRICE REAL NOT NULL, PRIMARY KEY (BILLNO, ITEMNO));
)";

struct Unit {
  const char* code;
  const char* name;
};
// The array size comes from the header constant. A surplus entry does not compile, but a missing
// one leaves null pointers, which std::string must not be given; change the constant and the list
// together.
const std::array<Unit, kShopUnits> kUnits = {{
    {"01", "个"},
    {"02", "盒"},
    {"03", "瓶"},
    {"04", "包"},
    {"05", "袋"},
    {"06", "箱"},
    {"07", "kg"},
}};

struct Supplier {
  const char* no;
  const char* name;
  const char* linkman;
  const char* tel;  // null when EasyShop has none
};
const std::array<Supplier, kShopSuppliers> kSuppliers = {{
    {"S01", "杭州西湖茶叶公司", "王建国", "0571-87654321"},
    {"S02", "青岛啤酒华东经销处", "李明", nullptr},
    {"S03", "Mary's Food Supply", "Mary Jones", "021-55501990"},
    {"S04", "重庆德庄食品厂", "陈红", "023-68881234"},
}};

struct Customer {
  const char* no;
  const char* name;
  const char* tel;
  const char* addr;
  // Zero is a recorded credit: C005 is stored with 0, while C002 with -1 is stored with NULL.
  double credit;  // below 0: none recorded
};
const std::array<Customer, kShopCustomers> kCustomers = {{
    {"C001", "张三便利店", "13800000001", "北京市朝阳区建国路88号", 5000},
    {"C002", "李四超市", nullptr, nullptr, -1},
    {"C003", "O'Brien's Deli", "021-55501010", "上海市静安区南京西路1266号", 1200.5},
    {"C004", "长安大酒店", "029-88886666", "西安市长安区韦曲街道", 20000},
    {"C005", "零售客户", nullptr, nullptr, 0},
}};

struct Goods {
  const char* no;
  const char* name;
  const char* size;  // GUIGE, the package size; null when EasyShop has none
  // The unit and supplier fields hold codes from kUnits and kSuppliers: G001 has "02" and "S01".
  const char* unit;
  const char* supplier;
  double price;
  double cost;  // below 0: none recorded
};
const std::array<Goods, kShopGoods> kGoods = {{
    {"G001", "西湖龙井", "250g", "02", "S01", 128.00, 86.50},
    {"G002", "青岛啤酒", "500ml", "03", "S02", 4.50, 3.20},
    {"G003", "Lay's 薯片", "70g", "04", "S03", 6.80, 4.10},
    {"G004", "重庆火锅底料", "400g", "05", "S04", 18.80, 12.00},
    {"G005", "长城干红", "750ml", "03", "S02", 68.00, 45.00},
    {"G006", "农夫山泉", "550ml", "03", "S02", 2.00, 1.20},
    {"G007", "散装大米", nullptr, "07", "S04", 5.60, -1},
    {"G008", "Coca-Cola", "330ml", "03", "S02", 3.00, 1.90},
}};

SqlParam optionalText(const char* text) {
  if (!text)
    return nullptr;
  return std::string(text);
}
SqlParam optionalAmount(double amount) {
  if (amount < 0)
    return nullptr;
  return amount;
}

// printf-style formatting of one number.
std::string formatted(const char* format, int n) {
  // Room for 31 characters and the terminator; snprintf cuts off longer text.
  char text[32];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// The bills: one every other day from 1 March 2003, customers and goods
// picked in a fixed pattern, 1 to 4 lines each.
void addSales(DatabaseBuilder& db) {
  for (int b = 1; b <= kShopBills; ++b) {
    const std::string billNo = formatted("XS%04d", b);
    // The pattern stays within March up to bill 16 (day 31). With 12 bills the last date is
    // 20030323; a 17th would give day 33.
    const std::string date = formatted("200303%02d", 2 * b - 1);
    // As 3 and 5 share no factor, five bills in a row go to five different customers: bills 1 to 5
    // take C004, C002, C005, C003, C001.
    const Customer& customer = kCustomers[(b * 3) % kShopCustomers];
    db.run("INSERT INTO SALEBILL VALUES (?, ?, ?, ?, ?)",
           {billNo, date, std::string(customer.no), std::string(b % 2 ? "小王" : "小李"),
            b % 4 == 0 ? SqlParam(std::string("送货上门")) : SqlParam(nullptr)});
    // Yields 4, 3, 2, 1 lines and repeats, so 12 bills give 30 lines, the value of kShopBillLines.
    // Changing the formula or the number of bills means changing that constant too.
    const int count = 1 + (b * 7) % 4;
    for (int k = 0; k < count; ++k) {
      // Steps of 3 through 8 goods do not repeat within a bill's four lines at most. Bill 1 takes
      // indexes 5, 0, 3, 6, that is G006, G001, G004, G007.
      const Goods& goods = kGoods[(b * 5 + k * 3) % kShopGoods];
      // Quantities stay between 1 and 10; the lines of bill 1 have 2, 6, 10 and 4.
      const int qty = 1 + (b + k * 4) % 10;
      db.run("INSERT INTO SALEITEM VALUES (?, ?, ?, ?, ?)",
             {billNo, int64_t{k + 1}, std::string(goods.no), double(qty), goods.price});
    }
  }
}

}  // namespace

void makeShopSource(const std::filesystem::path& file) {
  DatabaseBuilder db(file);
  db.script(kSchema, "EasyShop schema");
  for (const Unit& u : kUnits) {
    db.run("INSERT INTO UNITS VALUES (?, ?)", {std::string(u.code), std::string(u.name)});
  }
  for (const Supplier& s : kSuppliers) {
    db.run("INSERT INTO SUPPLIER VALUES (?, ?, ?, ?)",
           {std::string(s.no), std::string(s.name), std::string(s.linkman), optionalText(s.tel)});
  }
  for (const Customer& c : kCustomers) {
    db.run("INSERT INTO CUSTOMER VALUES (?, ?, ?, ?, ?)",
           {std::string(c.no), std::string(c.name), optionalText(c.tel), optionalText(c.addr),
            optionalAmount(c.credit)});
  }
  for (const Goods& g : kGoods) {
    db.run("INSERT INTO GOODS VALUES (?, ?, ?, ?, ?, ?, ?)",
           {std::string(g.no), std::string(g.name), optionalText(g.size), std::string(g.unit),
            std::string(g.supplier), g.price, optionalAmount(g.cost)});
  }
  addSales(db);
  db.commit();
}

}  // namespace mo::cli
