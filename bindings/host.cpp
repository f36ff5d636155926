/*
 * Keeps one replaceable callback per hook for the whole program; calling a hook whose callback is
 * empty does nothing, or gives nullopt for the chooser.
 */
#include "host.h"

namespace mo::host {

namespace {
// A function-local static is built on first use, so a hook can be installed even during static
// initialisation.
Pump& pumpHook() {
  static Pump p;
  return p;
}
LogEcho& echoHook() {
  static LogEcho e;
  return e;
}
CorpChooser& chooserHook() {
  static CorpChooser c;
  return c;
}
}  // namespace

void installPump(Pump pump) {
  pumpHook() = std::move(pump);
}
void pump(const Progress& progress) {
  if (const Pump& p = pumpHook())
    p(progress);
}

void installLogEcho(LogEcho echo) {
  echoHook() = std::move(echo);
}
void echoLog(const QString& line) {
  if (const LogEcho& e = echoHook())
    e(line);
}

void installCorpChooser(CorpChooser chooser) {
  chooserHook() = std::move(chooser);
}
std::optional<QString> chooseCorp(const QStringList& names) {
  if (const CorpChooser& c = chooserHook())
    return c(names);
  return std::nullopt;
}

}  // namespace mo::host
