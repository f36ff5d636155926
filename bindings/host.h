// Hooks that the program hosting a conversion installs.
//
// The conversion runs on the caller's thread. Where it works for long it
// calls pump() so that the host can keep its windows alive (MoUI dispatches
// Qt events) or draw progress (mocvt). The host decides how often it really
// does something: pump() is called once per source row and must stay cheap.
// With no host installed every hook does nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace mo::host {

// What the conversion is doing when it pumps.
struct Progress {
  QString table;     // target table being filled; empty outside a transfer
  int64_t rows = 0;  // source rows visited so far in that table
};

using Pump = std::function<void(const Progress&)>;
// Installs the pump (an empty function removes it).
void installPump(Pump pump);
void pump(const Progress& progress);

// Echo of every log line as it is written (mocvt prints them).
using LogEcho = std::function<void(const QString& line)>;
void installLogEcho(LogEcho echo);
void echoLog(const QString& line);

// Account-set chooser for programs without windows: given the company
// names in list order, returns the chosen name (empty text: none chosen).
// When none is installed the conversion shows its window.
using CorpChooser = std::function<QString(const QStringList& names)>;
void installCorpChooser(CorpChooser chooser);
// The installed chooser's answer, or nothing when none is installed.
std::optional<QString> chooseCorp(const QStringList& names);

}  // namespace mo::host
