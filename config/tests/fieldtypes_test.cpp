// The field types that readers of the configuration database and the
// conversion see, through the database access objects: the declared types
// of the schemas must give text, integer, double, currency and date fields.
#include "ado.h"
#include "classtable.h"
#include "dbtest.h"
#include "modefine.h"

#include <QFile>

#include <gtest/gtest.h>

namespace mo::test {
namespace {

struct FieldType {
  const char* table;
  const char* field;
  int32_t type;
  int32_t size;  // declared size of a text, 0 when it has none
};

// Opens the file through modefine::OpenConnection and a fresh recordset for each expected field,
// so a table listed three times is opened three times.
void expectTypes(const std::filesystem::path& file, std::initializer_list<FieldType> expected) {
  QString location = QFile::decodeName(file.c_str()), none1, none2, none3, none4, none5;
  Value conn = modefine::OpenConnection(location, none1, none2, none3, none4, none5);
  // A failed ASSERT leaves only this helper, not the calling test, and keeps an empty connection
  // from reaching connectionOf below.
  ASSERT_FALSE(isNothing(conn)) << file;
  for (const FieldType& f : expected) {
    const std::shared_ptr<ado::Recordset> rs = ado::Recordset::create();
    rs->open(QString::fromUtf8(f.table), ado::connectionOf(conn), ado::adOpenStatic,
             ado::adLockOptimistic);
    // The field is held by reference into the recordset, so its type and size are read before the
    // recordset is closed.
    const ado::Field& field = rs->fields().item(QString::fromUtf8(f.field));
    // EXPECT lets the loop go on, so one run reports each mismatch, labelled for example
    // "corp.CorpName".
    EXPECT_EQ(field.type(), f.type) << f.table << "." << f.field;
    EXPECT_EQ(field.definedSize(), f.size) << f.table << "." << f.field;
    rs->close();
  }
  ado::connectionOf(conn)->close();
}

TEST(FieldTypesTest, ConfigurationDatabase) {
  // This file is read where it lies under MORVANE_BIN, not built here, so it must exist before the
  // test runs. Long texts such as tran.SQLstring expect size 0, unlike texts with a declared
  // length such as tran.table with 64.
  expectTypes(std::filesystem::path(MORVANE_BIN) / "Mora_CVT.dat",
              {{"Mora_Driver", "DeviceID", ado::adInteger, 0},
               {"Mora_Driver", "devicename", ado::adVarWChar, 100},
               {"Mora_Driver", "ConnectString", ado::adVarWChar, 255},
               {"Mora_Driver", "Plugin", ado::adVarWChar, 64},
               {"tran", "step", ado::adInteger, 0},
               {"tran", "table", ado::adVarWChar, 64},
               {"tran", "SQLstring", ado::adLongVarWChar, 0},
               {"tranlist", "segname", ado::adVarWChar, 64},
               {"tranlist", "sqlstring", ado::adLongVarWChar, 0}});
}

TEST(FieldTypesTest, MorvaneTarget) {
  TempDir dir;
  const std::filesystem::path target = dir / "Morvane.db";
  // Building from the schema script makes a changed column type show up here without running a
  // conversion first.
  buildFromConfig(target, {"morvane.sql"});
  // Money columns must arrive as currency and not as double, which is kept for quantities such as
  // saleitem.Qty.
  expectTypes(target, {{"corp", "AccountID", ado::adInteger, 0},
                       {"corp", "CorpName", ado::adVarWChar, 50},
                       {"customer", "NAMEPY", ado::adVarWChar, 64},
                       {"customer", "CreditLimit", ado::adCurrency, 0},
                       {"customer", "SortNo", ado::adInteger, 0},
                       {"goods", "Price", ado::adCurrency, 0},
                       {"salebill", "BillDate", ado::adDate, 0},
                       {"saleitem", "Qty", ado::adDouble, 0}});
}

}  // namespace
}  // namespace mo::test
