// The console report: log lines echoed, the progress line throttled.
#include "consolereport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

namespace mo::cli {
namespace {

using namespace std::chrono_literals;

// Captures what a report writes.
class Capture {
 public:
  // open_memstream keeps the addresses of buffer_ and size_ and updates them later. They are
  // declared before file_ so that their initializers run first and cannot overwrite what the
  // stream has set.
  Capture() : file_(open_memstream(&buffer_, &size_)) {}
  ~Capture() {
    // The stream must be closed before its buffer is freed; the buffer is the caller's to free.
    std::fclose(file_);
    std::free(buffer_);
  }
  FILE* file() const { return file_; }
  QString text() {
    // buffer_ and size_ are up to date only after a flush or close.
    std::fflush(file_);
    return QString::fromUtf8(buffer_, static_cast<qsizetype>(size_));
  }

 private:
  char* buffer_ = nullptr;
  size_t size_ = 0;
  FILE* file_;
};

class ConsoleReportTest : public ::testing::Test {
 protected:
  // The report writes in the locale's code page and text() decodes UTF-8, so the two must agree.
  void SetUp() override { std::setlocale(LC_ALL, "C.UTF-8"); }
  ConsoleReport::Clock clock() {
    // Reads now_ at each call, so a test moves time by assigning to it.
    return [this] { return now_; };
  }
  std::chrono::steady_clock::time_point now_{};
  Capture out_;
};

TEST_F(ConsoleReportTest, ProgressIsRedrawnAtMostFiveTimesASecond) {
  {
    ConsoleReport report(out_.file(), true, clock());
    const auto start = now_;
    host::pump({QStringLiteral("unit"), 0});  // a new table shows at once
    // 999 steps of 100 microseconds make 99.9 ms, short of the redraw interval, so none of these
    // rows is drawn.
    for (int row = 1; row < 1000; ++row) {
      now_ += 100us;
      host::pump({QStringLiteral("unit"), row});  // within 200 ms of the last
    }
    now_ = start + 250ms;
    // 2000 rows in 0.25 s give the expected 8000 rows/s.
    host::pump({QStringLiteral("unit"), 2000});  // 250 ms after the start
    host::pump({QStringLiteral("goods"), 0});    // a new table
    // The echo erases the goods line, so the destructor finds nothing shown and adds no second
    // clear.
    host::echoLog(QStringLiteral("成功"));       // clears the line first
    host::pump({QString(), 0});                  // outside a transfer: nothing
  }
  EXPECT_EQ(out_.text(), QStringLiteral("\runit: 0 rows\x1b[K"
                                        "\runit: 2000 rows, 8000 rows/s\x1b[K"
                                        "\rgoods: 0 rows\x1b[K"
                                        "\r\x1b[K成功\n"));
}

TEST_F(ConsoleReportTest, WithoutProgressOnlyTheLogIsEchoedAndHooksGoWithTheReport) {
  {
    ConsoleReport report(out_.file(), false, clock());
    host::pump({QStringLiteral("unit"), 5});
    host::echoLog(QStringLiteral("转换表unit..."));
  }
  // The report is gone by now, so this line must not reach the capture.
  host::echoLog(QStringLiteral("after"));
  EXPECT_EQ(out_.text(), QStringLiteral("转换表unit...\n"));
}

TEST_F(ConsoleReportTest, TheLastProgressLineIsClearedAtTheEnd) {
  {
    ConsoleReport report(out_.file(), true, clock());
    host::pump({QStringLiteral("sales"), 3});
  }
  // The clock never moved, so no rate appears.
  EXPECT_EQ(out_.text(), QStringLiteral("\rsales: 3 rows\x1b[K\r\x1b[K"));
}

}  // namespace
}  // namespace mo::cli
