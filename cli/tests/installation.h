// Test support: a runnable installation of mocvt in a temporary folder.
//
// The program is copied and everything else of <build>/bin is linked
// beside it, except the configuration database, which is copied: so the
// log of a run (beside the configuration database) belongs to one test,
// and tests run side by side without sharing a file.
#pragma once

#include "dbtest.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace mo::test {

struct ProgramRun {
  int exitCode = -1;
  QString out;  // standard output, read as UTF-8
  QString err;  // standard error, read as UTF-8
};

class Installation {
 public:
  // `leaveOut`: files of <build>/bin that the installation lacks.
  explicit Installation(std::initializer_list<std::string> leaveOut = {});

  const std::filesystem::path& folder() const { return dir_.path(); }
  std::filesystem::path config() const { return dir_ / "Mora_CVT.dat"; }
  std::filesystem::path log() const { return dir_ / "Mora_Log.txt"; }

  // Runs mocvt with `args` in the folder `workdir` (default: the
  // installation's), under a UTF-8 locale, with no terminal and an empty
  // standard input. A crash or a hang fails the test.
  ProgramRun mocvt(const QStringList& args, const std::filesystem::path& workdir = {}) const;

 private:
  TempDir dir_;
};

// The texts of the lines of a conversion log, without their date and
// time; a line without the date and time of the log's layout or without
// its CR LF end fails the test.
QStringList logTexts(const std::filesystem::path& log);

QString qpath(const std::filesystem::path& p);

}  // namespace mo::test
