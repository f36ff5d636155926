#include "qtpump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace mo::moui {

namespace {
// Long enough that a fast row loop spends its time converting, short
// enough that the window answers at once.
constexpr qint64 kIntervalMs = 10;
}  // namespace

PumpScope::PumpScope(std::function<void(const host::Progress&)> onProgress) {
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  host::installPump([clock, onProgress = std::move(onProgress)](const host::Progress& progress) {
    if (clock->elapsed() < kIntervalMs)
      return;
    onProgress(progress);
    QCoreApplication::processEvents();
    clock->restart();
  });
}

PumpScope::~PumpScope() {
  host::installPump({});
}

}  // namespace mo::moui
