// What the copy benchmarks share: the twelve-column table they move, its
// generator, the sqlite3 shell's copy they are measured against, and a
// child process per measurement so that each peak memory is its own.
//
// The table `src` holds texts, integers, reals, currency, dates and, in its
// column NAMEPY, Chinese names; `dst` has the same columns and no rows.
#pragma once

#include <QString>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>

#include <cstdio>
#include <string>

namespace bench {

// Prints "<program>: <what>" and ends the process with status 1.
[[noreturn]] void fail(const std::string& what);
void exec(sqlite3* db, const std::string& sql);

// A fresh database file with the table `src` of `rows` generated rows.
void makeSource(const QString& path, long rows);
// A fresh database file with the empty table `dst`, then `moreSql`.
void makeTarget(const QString& path, const std::string& moreSql = {});

struct Run {
  double seconds = 0;
  long maxRssKb = 0;
};

// Runs `body` in a child process; its wall time and peak resident memory.
template <class Body>
Run inChild(Body&& body) {
  std::fflush(nullptr);  // else the child writes out the parent's pending output too
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = fork();
  if (pid < 0)
    fail("fork failed");
  if (pid == 0) {
    body();
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fail("a child process failed");
  }
  return Run{timer.nsecsElapsed() / 1e9, usage.ru_maxrss};
}

// The sqlite3 shell's copy into a fresh target:
//   sqlite3 target "ATTACH 'source' AS s; INSERT INTO dst SELECT * FROM s.src"
Run shellCopy(const QString& source, const QString& target);

}  // namespace bench
