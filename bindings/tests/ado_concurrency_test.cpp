// A database file that another connection or process holds, and a process
// killed while it fills a table.
#include "ado_fixture.h"

#include <QElapsedTimer>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <thread>

namespace mo::ado::testing {
namespace {

class LockTest : public AdoTest {
 protected:
  void SetUp() override {
    path_ = file(QStringLiteral("shared.db"));
    run(*openFile(path_),
        "CREATE TABLE Goods (Code TEXT(10) PRIMARY KEY, Qty INTEGER);"
        "INSERT INTO Goods VALUES ('G1', 1)");
  }

  static void addRow(Recordset& rs, const char* code) {
    rs.addNew();
    rs.fields().item(QStringLiteral("Code")).setValue(Value(code));
    rs.update();
  }

  std::shared_ptr<Recordset> openGoods(const std::shared_ptr<Connection>& conn) {
    auto rs = Recordset::create();
    rs->open(QStringLiteral("Goods"), conn, adOpenStatic, adLockOptimistic);
    return rs;
  }

  int64_t rows() {
    return scalar(*openFile(path_), QStringLiteral("SELECT COUNT(*) FROM Goods")).toInt64();
  }

  QString path_;
};

TEST_F(LockTest, AWriterWaitsForALockThatEndsAndFailsClearlyOnOneThatDoesNot) {
  // Held exclusively for a second: opening and adding wait for it.
  auto holder = openFile(path_);
  run(*holder, "BEGIN EXCLUSIVE");
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    run(*holder, "COMMIT");
  });
  auto conn = openFile(path_);
  auto rs = openGoods(conn);
  EXPECT_EQ(errorOf([&] { addRow(*rs, "G2"); }), QString());  // waited for the holder
  release.join();
  rs->close();

  // Another writer that does not finish: the table opens (reading is
  // allowed), the first row waits and then fails.
  run(*holder, "BEGIN IMMEDIATE");
  rs = openGoods(conn);
  QElapsedTimer waited;
  waited.start();
  EXPECT_EQ(errorOf([&] { addRow(*rs, "G3"); }),
            QStringLiteral("Cannot add rows to table 'Goods': the database '%1' is in use by "
                           "another process (waited 5 seconds)")
                .arg(path_));
  EXPECT_GE(waited.elapsed(), 4000);
  rs->close();
  run(*holder, "ROLLBACK");
  EXPECT_EQ(rows(), 2);
}

TEST_F(LockTest, AProcessKilledWhileAddingLeavesTheTableAsItWas) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto conn = openFile(path_);
    auto rs = openGoods(conn);
    for (int i = 0; i < 5000; ++i)
      addRow(*rs, QByteArray::number(i + 100).constData());
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(scalar(*openFile(path_), QStringLiteral("PRAGMA integrity_check")), Value("ok"));
}

}  // namespace
}  // namespace mo::ado::testing
