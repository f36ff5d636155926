// Throughput and memory of the table transfer against the sqlite3 shell.
//
// A child process generates a twelve-column source table (texts, integers,
// reals, currency, dates, and Chinese names in a NAMEPY column). Then each
// of three transfers runs in a child of its own, so that its peak memory is
// its own, into a fresh target database:
//   plain     no field rules;
//   lookups   two lookup rules on the target (city by name, flag by number);
//   function  one field-function rule: "AxCall MoCvt.Mora_NamePY,NAMEPY";
// each next to the shell's copy of the same rows:
//   sqlite3 target.db "ATTACH 'source.db' AS s; INSERT INTO dst SELECT * FROM s.src"
// It prints rows per second, the ratio to the shell and the peak resident
// memory; the plain transfer also runs at four times the rows, to show that
// memory stays flat.
//
// Usage: transfer_bench [rows]     (run by hand, on a release build)
#include "ado.h"
#include "classtable.h"
#include "copyfixture.h"
#include "modriver.h"
#include "mora_namepy.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace bench;

// The target, with the tables the lookups read.
void makeLookupTarget(const QString& path) {
  makeTarget(path,
             "CREATE TABLE cityref (name VARCHAR(30) PRIMARY KEY, region VARCHAR(30));"
             "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 499)"
             " INSERT INTO cityref SELECT printf('City %d', i), printf('Region %d', i % 7) FROM n;"
             "CREATE TABLE flagref (flag INTEGER PRIMARY KEY, mapped SMALLINT);"
             "INSERT INTO flagref VALUES (0, 10), (1, 11);");
}

// Counts the lines it is given; a transfer of these rows should log none.
class CountingSink : public mo::Object {
 public:
  long lines = 0;
  mo::Value invoke(const QString&, mo::Call, mo::Args) override {
    ++lines;
    return mo::Value(int32_t{1});
  }
};

void transfer(const QString& source, const QString& target, std::vector<mo::TranType> rules,
              long rows) {
  using namespace mo;
  classes::add(QStringLiteral("MoCvt.Mora_NamePY"), [] { return std::make_shared<Mora_NamePY>(); });
  const QString jet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=");
  auto from = ado::Connection::create();
  from->open(jet + source);
  auto to = ado::Connection::create();
  to->open(jet + target);
  Value sourceConn{ObjectPtr(from)}, targetConn{ObjectPtr(to)};
  auto counter = std::make_shared<CountingSink>();
  Value sink{ObjectPtr(counter)};
  QString sql = QStringLiteral("SELECT * FROM src"), table = QStringLiteral("dst");
  rules.push_back(TranType());
  Modriver driver;
  driver.REPEX_CVTID = QStringLiteral("22060000");
  if (driver.TransferTable(sourceConn, sql, targetConn, table, rules, sink) != 1) {
    fail("the transfer failed");
  }
  if (counter->lines != 0)
    fail(std::to_string(counter->lines) + " rows were reported");
  auto check = to->execute(QStringLiteral("SELECT COUNT(*) AS n FROM dst"));
  if (check->fields().item(0).value().toInt64() != rows)
    fail("a wrong row count arrived");
}

void measure(const QDir& dir, const char* label, long rows, std::vector<mo::TranType> rules,
             double goal) {
  const QString source = dir.filePath(QStringLiteral("source.db"));
  const QString target = dir.filePath(QStringLiteral("target.db"));
  inChild([&] { makeSource(source, rows); });
  makeLookupTarget(target);
  const Run ours = inChild([&] { transfer(source, target, rules, rows); });
  const Run shell = shellCopy(source, target);
  const double ratio = shell.seconds / ours.seconds;
  std::printf(
      "%-9s %9ld rows: transfer %8.0f rows/s (%6.2f s), shell %8.0f rows/s (%5.2f s), "
      "ratio %.2f (goal %.2f), peak memory %ld KiB\n",
      label, rows, rows / ours.seconds, ours.seconds, rows / shell.seconds, shell.seconds, ratio,
      goal, ours.maxRssKb);
  QFile::remove(source);
  QFile::remove(target);
}

}  // namespace

int main(int argc, char** argv) {
  const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  QTemporaryDir dir;
  if (!dir.isValid())
    fail("cannot make a temporary folder");
  const QDir folder(dir.path());
  measure(folder, "plain", rows, {}, 0.5);
  measure(folder, "lookups", rows,
          {{"city", "SELECT region AS city FROM cityref WHERE name = ''REP_city''"},
           {"flag", "SELECT mapped AS flag FROM flagref WHERE flag = 'REP_flag'"}},
          0.2);
  measure(folder, "function", rows, {{"NAMEPY", "AxCall MoCvt.Mora_NamePY,NAMEPY"}}, 0.35);
  measure(folder, "plain", rows * 4, {}, 0.5);
  return 0;
}
