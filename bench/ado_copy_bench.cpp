// Copy throughput and memory of the database access objects against the
// sqlite3 shell.
//
// For each size (default 1 000 000 and 4 000 000 rows) a child process
// generates a twelve-column table (texts, integers, reals, currency,
// dates). Then, each in its own child so that its peak memory is its own:
//   objects  the rows are read through a recordset (Field::value) and added
//            through a table recordset of a second database
//            (Field::setValue + Update), as the table transfer does;
//   direct   the engine's C API alone, one prepared INSERT per row
//            (sqlite3_column_value + sqlite3_bind_value): the floor of
//            any copy that stores rows one by one;
//   shell    sqlite3 target.db "ATTACH 'source.db' AS s;
//                               INSERT INTO dst SELECT * FROM s.src"
//            (the engine copies whole records without decoding them)
// and prints rows per second of each, the ratios of the objects to the
// other two and the peak resident memory of the objects' copy. Last, it
// times a keyed lookup through Connection::execute run once per row (up
// to a million), as a lookup rule of the table transfer does.
//
// Usage: ado_copy_bench [rows...]      (run by hand, on a release build)
//        ado_copy_bench --copy SOURCE TARGET
//            only the objects' copy of src into dst, for a profiler
#include "ado.h"
#include "copyfixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace bench;

// Copies src of `source` into dst of `target` through the objects.
long copyThroughObjects(const QString& source, const QString& target) {
  using namespace mo::ado;
  auto from = Connection::create();
  from->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + source);
  auto to = Connection::create();
  to->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + target);
  auto in = Recordset::create();
  in->open(QStringLiteral("SELECT * FROM src"), from, adOpenKeyset, adLockReadOnly);
  auto out = Recordset::create();
  out->open(QStringLiteral("dst"), to, adOpenStatic, adLockOptimistic);
  std::vector<Field*> read, write;
  for (int i = 0; i < in->fields().count(); ++i) {
    read.push_back(&in->fields().item(i));
    write.push_back(&out->fields().item(in->fields().item(i).name()));
  }
  long rows = 0;
  for (; !in->eof(); in->moveNext(), ++rows) {
    out->addNew();
    for (size_t i = 0; i < read.size(); ++i)
      write[i]->setValue(read[i]->value());
    out->update();
  }
  out->close();
  in->close();
  return rows;
}

// The same copy through the engine's C API, without conversions.
long copyDirect(const QString& source, const QString& target) {
  sqlite3 *from = nullptr, *to = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(source.toUtf8().constData(), &from, flags, nullptr) != SQLITE_OK ||
      sqlite3_open_v2(target.toUtf8().constData(), &to, flags, nullptr) != SQLITE_OK) {
    fail("cannot open the databases");
  }
  sqlite3_stmt *read = nullptr, *write = nullptr;
  sqlite3_prepare_v2(from, "SELECT * FROM src", -1, &read, nullptr);
  sqlite3_prepare_v2(to, "INSERT INTO dst VALUES (?,?,?,?,?,?,?,?,?,?,?,?)", -1, &write, nullptr);
  exec(to, "BEGIN IMMEDIATE");
  long rows = 0;
  for (; sqlite3_step(read) == SQLITE_ROW; ++rows) {
    for (int i = 0; i < 12; ++i)
      sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
    if (sqlite3_step(write) != SQLITE_DONE)
      fail(sqlite3_errmsg(to));
    sqlite3_reset(write);
  }
  exec(to, "COMMIT");
  sqlite3_finalize(read);
  sqlite3_finalize(write);
  sqlite3_close(from);
  sqlite3_close(to);
  return rows;
}

// Runs a keyed lookup per row, reading the looked-up field by name.
void lookups(const QString& source, long count) {
  using namespace mo::ado;
  auto conn = Connection::create();
  conn->open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + source);
  const QString sql = QStringLiteral("SELECT namepy FROM src WHERE id = ?");
  std::shared_ptr<Recordset> result;
  for (long i = 1; i <= count; ++i) {
    const mo::Value id(static_cast<int32_t>(i));
    result = conn->execute(sql, std::span<const mo::Value>(&id, 1));
    if (result->fields().item(QStringLiteral("NAMEPY")).value().isNull())
      fail("lookup missed");
  }
}

void measure(const QDir& dir, long rows) {
  const QString source = dir.filePath(QStringLiteral("source.db"));
  const QString target = dir.filePath(QStringLiteral("target.db"));
  inChild([&] { makeSource(source, rows); });

  makeTarget(target);
  const Run objects = inChild([&] {
    if (copyThroughObjects(source, target) != rows)
      fail("the objects copied a wrong row count");
  });

  makeTarget(target);
  const Run direct = inChild([&] {
    if (copyDirect(source, target) != rows)
      fail("the direct copy gave a wrong row count");
  });

  const Run shell = shellCopy(source, target);

  const double ours = rows / objects.seconds, floor = rows / direct.seconds,
               theirs = rows / shell.seconds;
  std::printf(
      "%9ld rows: objects %8.0f rows/s (%6.2f s), direct %8.0f rows/s (%6.2f s), "
      "shell %8.0f rows/s (%6.2f s)\n"
      "                objects/shell %.2f, objects/direct %.2f, peak memory %ld KiB "
      "(direct %ld KiB, shell %ld KiB)\n",
      rows, ours, objects.seconds, floor, direct.seconds, theirs, shell.seconds, ours / theirs,
      ours / floor, objects.maxRssKb, direct.maxRssKb, shell.maxRssKb);
  const long count = std::min(rows, 1000000L);
  const Run lookup = inChild([&] { lookups(source, count); });
  std::printf("                %ld lookups through Execute: %.0f lookups/s, peak memory %ld KiB\n",
              count, count / lookup.seconds, lookup.maxRssKb);
  QFile::remove(source);
  QFile::remove(target);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--copy") {
    std::printf("%ld rows\n", copyThroughObjects(QString::fromLocal8Bit(argv[2]),
                                                 QString::fromLocal8Bit(argv[3])));
    return 0;
  }
  std::vector<long> sizes;
  for (int i = 1; i < argc; ++i)
    sizes.push_back(std::atol(argv[i]));
  if (sizes.empty())
    sizes = {1000000, 4000000};
  QTemporaryDir dir;
  if (!dir.isValid())
    fail("cannot make a temporary folder");
  for (long rows : sizes)
    measure(QDir(dir.path()), rows);
  return 0;
}
