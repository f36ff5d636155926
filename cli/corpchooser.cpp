/*
 * Builds the functions that answer which account set to convert into: a fixed name, the sole
 * entry, or a dialogue on two streams. The dialogue prints the menu once, then repeats question
 * and readLine until it has a valid answer or the input ends.
 */
#include "corpchooser.h"

#include "codepage.h"
#include "console.h"

#include <QByteArray>

namespace mo::cli {

namespace {

// One line of input without its line end; false at the end of the input.
bool readLine(FILE* in, QString* line) {
  QByteArray bytes;
  int c;
  while ((c = std::fgetc(in)) != EOF && c != '\n')
    bytes.append(static_cast<char>(c));
  // A last line without a newline still counts: "1" followed by the end of input answers 1, and
  // the next call returns false.
  if (c == EOF && bytes.isEmpty())
    return false;
  if (bytes.endsWith('\r'))
    bytes.chop(1);
  *line = fromLocalePage(bytes).trimmed();
  return true;
}

}  // namespace

host::CorpChooser presetCorpChooser(const QString& name) {
  return [name](const QStringList&) { return name; };
}

host::CorpChooser unattendedCorpChooser() {
  return [](const QStringList& names) { return names.size() == 1 ? names.first() : QString(); };
}

host::CorpChooser promptCorpChooser(FILE* in, FILE* out) {
  // The returned function keeps both stream pointers, so the streams must stay open while it is in
  // use.
  return [in, out](const QStringList& names) {
    if (names.isEmpty())
      return QString();
    QString menu = QStringLiteral("选择帐套 (account set):\n");
    for (qsizetype i = 0; i < names.size(); ++i) {
      menu += QStringLiteral("  %1) %2\n").arg(i + 1).arg(names[i]);
    }
    writeText(out, menu);
    for (;;) {
      writeText(out, QStringLiteral("Account set [1]: "));
      QString answer;
      if (!readLine(in, &answer)) {
        writeText(out, QStringLiteral("\n"));
        return QString();
      }
      if (answer.isEmpty())
        return names.first();
      bool isNumber = false;
      const int n = answer.toInt(&isNumber);
      // The menu counts from 1 and the list from 0, so answer 2 takes names[1].
      if (isNumber && n >= 1 && n <= names.size())
        return names[n - 1];
      writeText(out, QStringLiteral("Please answer a number from 1 to %1.\n").arg(names.size()));
    }
  };
}

}  // namespace mo::cli
