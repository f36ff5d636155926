// The subcommands of mocvt, after their arguments have been parsed. Each
// returns the program's exit status and writes its messages to standard
// error (list's names and demo's summary go to standard output).
#pragma once

#include <QString>

#include <optional>

namespace mo::cli {

enum ExitStatus : int {
  kExitConverted = 0,  // MoConvert returned nonzero; for list and demo: done
  kExitFailed = 1,     // MoConvert returned 0, or the command could not do its work
  kExitUsage = 2,      // the command line was wrong
};

struct RunOptions {
  QString source;
  QString from;
  QString to;
  QString config;                  // empty: Mora_CVT.dat in the program's folder
  std::optional<QString> account;  // the account set's name, when given
};

int runCommand(const RunOptions& options);
int listCommand(const QString& config);
int demoCommand(const QString& outDir);

}  // namespace mo::cli
