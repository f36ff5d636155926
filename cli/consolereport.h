// What mocvt shows on standard error while a conversion runs: every log
// line as it is written and, on a terminal, one progress line (current
// table, rows so far, rows per second) redrawn at most five times a
// second. The pump is called once per source row, so between redraws a
// call costs one clock reading and one comparison of the table name.
//
// A ConsoleReport installs itself as the host's log echo and pump for its
// lifetime; the progress line is cleared before each log line and at the end.
#pragma once

#include "host.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>

namespace mo::cli {

class ConsoleReport {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kRedrawInterval{200};

  // `progress`: draw the progress line (only sensible on a terminal).
  ConsoleReport(FILE* out, bool progress, Clock clock = &std::chrono::steady_clock::now);
  ~ConsoleReport();
  ConsoleReport(const ConsoleReport&) = delete;
  ConsoleReport& operator=(const ConsoleReport&) = delete;

 private:
  void echo(const QString& line);
  void pump(const host::Progress& progress);
  void draw(std::chrono::steady_clock::time_point now);
  void clearLine();

  FILE* out_;
  Clock clock_;
  bool shown_ = false;  // a progress line is on the screen
  QString table_;
  int64_t rows_ = 0;
  int64_t startRows_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace mo::cli
