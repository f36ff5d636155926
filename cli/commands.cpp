/*
 * Runs the three commands of a command-line converter: one conversion, the list of source systems,
 * and a demo that first builds its own sample source and target. Run and demo differ in how they
 * fill the request and pick the account-set chooser; both then go through convert, which clears
 * the old log, shows progress and chooses the exit status. Complaints go to standard error, apart
 * from the lists and summaries on standard output.
 */
#include "commands.h"

#include "console.h"
#include "consolereport.h"
#include "conversion.h"
#include "corpchooser.h"
#include "error.h"
#include "morvanetarget.h"
#include "shopsource.h"
#include "sourcesystems.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace mo::cli {

namespace {

const QString kTargetSystem = QStringLiteral("Morvane");

// The account sets of the demo's target; the conversion goes into the first.
const std::array<AccountSet, 2> kDemoAccountSets = {{
    {101, "东风商贸有限公司"},
    {102, "西湖分店"},
}};

void printTo(FILE* out, const QString& text) {
  writeText(out, text + QLatin1Char('\n'));
}

void complain(const QString& text) {
  printTo(stderr, QStringLiteral("mocvt: ") + text);
}

QString programFile(const QString& name) {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

QString configOrDefault(const QString& config) {
  // A relative name is resolved against the current folder once, here, and the path of the log is
  // derived from the result.
  return QFileInfo(config.isEmpty() ? programFile(QStringLiteral("Mora_CVT.dat")) : config)
      .absoluteFilePath();
}

// Runs one conversion with `chooser` answering the account-set choice,
// after deleting the log of the previous run; reports on standard error.
int convert(const ConversionRequest& request, host::CorpChooser chooser) {
  QFile::remove(logFileBeside(request.mdbFile));
  host::installCorpChooser(std::move(chooser));
  ConversionOutcome outcome;
  {
    // The inner block destroys the report before complain writes to the same stream.
    ConsoleReport report(stderr, isatty(STDERR_FILENO));
    outcome = runConversion(programFile(QStringLiteral("MoCvt.so")), request);
  }
  host::installCorpChooser({});
  if (!outcome.problem.isEmpty())
    complain(outcome.problem);
  // The sense is the reverse of an exit status: a nonzero result means converted.
  return outcome.result != 0 ? kExitConverted : kExitFailed;
}

std::filesystem::path toPath(const QString& file) {
  // encodeName gives the bytes Qt itself uses for file names, so the standard library opens the
  // same file for a name with non-ASCII letters.
  return std::filesystem::path(QFile::encodeName(file).toStdString());
}

QString readResource(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("missing resource");
  return QString::fromUtf8(file.readAll());
}

}  // namespace

int runCommand(const RunOptions& options) {
  host::CorpChooser chooser;
  // An account given in the options wins over asking. Prompting needs a terminal on both standard
  // input, for the answer, and standard error, for the question; standard output may be
  // redirected.
  if (options.account) {
    chooser = presetCorpChooser(*options.account);
  } else if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {
    chooser = promptCorpChooser(stdin, stderr);
  } else {
    chooser = unattendedCorpChooser();
  }
  return convert(
      {configOrDefault(options.config), options.source, options.from, kTargetSystem, options.to},
      std::move(chooser));
}

int listCommand(const QString& config) {
  try {
    for (const QString& name : listSourceSystems(configOrDefault(config)))
      printTo(stdout, name);
  } catch (const Error& e) {
    complain(e.description());
    return kExitFailed;
  }
  return kExitConverted;
}

int demoCommand(const QString& outDir) {
  const QString dir = QFileInfo(outDir).absoluteFilePath();
  const QString source = dir + QLatin1Char('/') + QString::fromUtf8(kShopDataFile);
  const QString target = dir + QStringLiteral("/Morvane.db");
  // Taken from the same table that is passed to makeMorvaneTarget, so the preset answer and the
  // target's account sets cannot drift apart.
  const QString corpName = QString::fromStdString(kDemoAccountSets[0].corpName);
  try {
    // The folder must exist before the two files are made in it, and both must be made before
    // convert runs.
    if (!QDir().mkpath(dir))
      throw std::runtime_error("cannot make the folder " + dir.toStdString());
    makeShopSource(toPath(source));
    makeMorvaneTarget(toPath(target),
                      readResource(QStringLiteral(":/sql/morvane.sql")).toStdString(),
                      kDemoAccountSets);
  } catch (const std::exception& e) {
    complain(QString::fromStdString(e.what()));
    return kExitFailed;
  }

  const QString mdbFile = configOrDefault(QString());
  // The source is passed as the folder, the target as the database file itself.
  const int status =
      convert({mdbFile, QString::fromUtf8(kShopSourceName), dir, kTargetSystem, target},
              presetCorpChooser(corpName));
  const QString log = logFileBeside(mdbFile);
  if (status != kExitConverted) {
    printTo(stdout, QStringLiteral("The sample conversion failed; the log is %1").arg(log));
    return status;
  }
  printTo(stdout, QStringLiteral("Converted the sample source system %1 (%2)")
                      .arg(QString::fromUtf8(kShopSourceName), source));
  printTo(
      stdout,
      QStringLiteral("into the account set %1 of the Morvane database %2.").arg(corpName, target));
  printTo(stdout, QStringLiteral("The log is %1").arg(log));
  return status;
}

}  // namespace mo::cli
