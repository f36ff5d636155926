// The message pump MoUI installs while a conversion runs.
//
// The conversion runs on the window thread and calls mo::host::pump() once
// per source row. While a PumpScope lives, such a call dispatches the
// pending Qt events, so the windows repaint and stay usable, and passes the
// progress to `onProgress` just before; but it does so at most once every
// few milliseconds, so the other calls cost one clock read. The scope's end
// removes the pump again.
#pragma once

#include "host.h"

#include <functional>

namespace mo::moui {

class PumpScope {
 public:
  explicit PumpScope(std::function<void(const host::Progress&)> onProgress);
  ~PumpScope();
  PumpScope(const PumpScope&) = delete;
  PumpScope& operator=(const PumpScope&) = delete;
};

}  // namespace mo::moui
