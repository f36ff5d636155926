// Answering modal windows from a test: the handler runs once, as soon as
// a window of type T is the active modal window (checked every few
// milliseconds from a timer, so it also runs inside a modal loop or a
// message pump that the code under test entered).
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace mo::moui::test {

template <class T>
void onNextModal(std::function<void(T&)> handler) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, handler = std::move(handler)] {
    if (T* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      handler(*window);
    }
  });
  timer->start(5);
}

}  // namespace mo::moui::test
