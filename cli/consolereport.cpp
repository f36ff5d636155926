/*
 * Turns the host's log and progress callbacks into terminal output, with one progress line
 * overwritten in place. The constructor installs the hooks, and pump decides whether a call is
 * worth a draw. Since shown_ records whether a progress line stands on the screen, echo and the
 * destructor erase it just when there is one.
 */
#include "consolereport.h"

#include "console.h"

namespace mo::cli {

namespace {
// Carriage return, then erase to the end of the line.
const QString kClear = QStringLiteral("\r\x1b[K");
}  // namespace

ConsoleReport::ConsoleReport(FILE* out, bool progress, Clock clock)
    : out_(out), clock_(std::move(clock)) {
  // The hooks capture this, so the destructor takes them out before the object goes.
  host::installLogEcho([this](const QString& line) { echo(line); });
  if (progress)
    host::installPump([this](const host::Progress& p) { pump(p); });
}

ConsoleReport::~ConsoleReport() {
  host::installPump({});
  host::installLogEcho({});
  clearLine();
}

void ConsoleReport::echo(const QString& line) {
  clearLine();
  writeText(out_, line + QLatin1Char('\n'));
}

void ConsoleReport::pump(const host::Progress& progress) {
  if (progress.table.isEmpty())
    return;  // not inside a transfer
  const auto now = clock_();
  // A falling row count also starts afresh, which catches the same table being transferred twice
  // in a row.
  if (progress.table != table_ || progress.rows < rows_) {
    // A new table: its rate counts from here, and it shows at once.
    table_ = progress.table;
    start_ = now;
    startRows_ = progress.rows;
    rows_ = progress.rows;
    draw(now);
    return;
  }
  rows_ = progress.rows;
  if (now - lastDraw_ >= kRedrawInterval)
    draw(now);
}

void ConsoleReport::draw(std::chrono::steady_clock::time_point now) {
  lastDraw_ = now;
  QString text = QStringLiteral("\r%1: %2 rows").arg(table_).arg(rows_);
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // The first draw of a table has now equal to start_, so it shows no rate and nothing is divided
  // by zero.
  if (seconds > 0) {
    text += QStringLiteral(", %1 rows/s").arg(static_cast<int64_t>((rows_ - startRows_) / seconds));
  }
  writeText(out_, text + QStringLiteral("\x1b[K"));
  shown_ = true;
}

void ConsoleReport::clearLine() {
  if (!shown_)
    return;
  writeText(out_, kClear);
  shown_ = false;
}

}  // namespace mo::cli
