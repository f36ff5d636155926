/*
 * Gives each test its own program folder, runs mocvt from it and reads back the log. The
 * constructor mirrors the build folder into dir_, leaving out named files so that a test can see
 * how the program behaves without them. mocvt and logTexts report trouble as test failures and
 * still return, so callers go on with a partly filled or empty result.
 */
#include "installation.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace mo::test {

namespace {
const std::filesystem::path kBin = MORVANE_BIN;
}  // namespace

QString qpath(const std::filesystem::path& p) {
  return QFile::decodeName(p.c_str());
}

Installation::Installation(std::initializer_list<std::string> leaveOut) {
  for (const auto& entry : std::filesystem::directory_iterator(kBin)) {
    const std::string name = entry.path().filename();
    // A log left in the build folder would otherwise be linked in, and writing to it would go
    // through the link.
    if (name == "Mora_Log.txt" ||
        std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end())
      continue;
    // These two are copied, not linked. On Linux a program started through a link sees the target
    // as its executable path, so it could take the build folder for its own; a copied database
    // keeps changes inside dir_.
    if (name == "mocvt" || name == "Mora_CVT.dat") {
      std::filesystem::copy_file(entry.path(), dir_ / name);
    } else {
      std::filesystem::create_symlink(entry.path(), dir_ / name);
    }
  }
}

ProgramRun Installation::mocvt(const QStringList& args,
                               const std::filesystem::path& workdir) const {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(qpath(workdir.empty() ? folder() : workdir));
  process.start(qpath(dir_ / "mocvt"), args);
  // With its input closed, the program meets the end of input at a prompt instead of waiting.
  process.closeWriteChannel();
  ProgramRun run;
  // The limit is 120000 ms, two minutes; after the kill, the second wait reaps the process before
  // QProcess is destroyed.
  if (!process.waitForFinished(120000)) {
    ADD_FAILURE() << "mocvt did not finish: " << args.join(' ').toStdString();
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  if (process.exitStatus() != QProcess::NormalExit) {
    ADD_FAILURE() << "mocvt crashed: " << args.join(' ').toStdString() << "\n"
                  << run.err.toStdString();
    return run;
  }
  run.exitCode = process.exitCode();
  return run;
}

QStringList logTexts(const std::filesystem::path& log) {
  QFile file(qpath(log));
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no log at " << log;
    return {};
  }
  const QString content = QString::fromUtf8(file.readAll());
  // The C.UTF-8 locale's %x %X: MM/DD/YY HH:MM:SS.
  static const QRegularExpression stamp(
      QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d "));
  QStringList texts;
  // Text ending in CR LF splits into its lines plus one empty piece, which is checked and then
  // dropped.
  QStringList lines = content.split(QStringLiteral("\r\n"));
  EXPECT_TRUE(lines.last().isEmpty()) << "the log does not end with CR LF";
  lines.removeLast();
  for (const QString& line : lines) {
    const QRegularExpressionMatch m = stamp.match(line);
    EXPECT_TRUE(m.hasMatch()) << line.toStdString();
    // Without a match the captured length is 0, so the whole line is kept.
    texts << line.mid(m.capturedLength());
  }
  return texts;
}

}  // namespace mo::test
