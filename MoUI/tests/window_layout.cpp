/*
 * Compares the real widgets of a window with a table of expected ones. Both checks look controls
 * up by object name and stop at the first one missing. expectLayout reads properties and geometry,
 * while expectTabOrder activates the window and sends Tab key presses, so it moves the focus and
 * belongs after any check of the initial focus.
 */
#include "window_layout.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mo::moui::test {

namespace {

// Rounds to the nearest pixel: 800 twips are 53.33, so 53.
int pixels(int twips) {
  return static_cast<int>(std::lround(twips / 15.0));
}

// The first property the widget has wins: title for group boxes, text for buttons, labels and line
// edits, currentText for combo boxes.
QString captionOf(const QWidget& w) {
  for (const char* property : {"title", "text", "currentText"}) {
    const QVariant v = w.property(property);
    if (v.isValid())
      return v.toString();
  }
  return QString();
}

}  // namespace

void expectLayout(QWidget& window, std::span<const ControlRow> rows) {
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto* w = window.findChild<QWidget*>(QLatin1String(row.name));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->inherits(row.kind)) << w->metaObject()->className();
    ASSERT_NE(w->parentWidget(), nullptr);
    EXPECT_EQ(w->parentWidget()->objectName().toStdString(), row.container);
    if (row.caption) {
      EXPECT_EQ(captionOf(*w).toStdString(), row.caption);
    }
    EXPECT_EQ(w->geometry(),
              QRect(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height)));
  }
}

void expectTabOrder(QWidget& window, std::span<const ControlRow> rows) {
  std::vector<const ControlRow*> order;
  for (const ControlRow& row : rows) {
    auto* w = window.findChild<QWidget*>(QLatin1String(row.name));
    ASSERT_NE(w, nullptr) << row.name;
    if (w->focusPolicy() & Qt::TabFocus)
      order.push_back(&row);
  }
  std::sort(order.begin(), order.end(),
            [](const ControlRow* a, const ControlRow* b) { return a->tab < b->tab; });
  ASSERT_FALSE(order.empty());

  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.findChild<QWidget*>(QLatin1String(order.front()->name))->setFocus();
  std::vector<std::string> visited;
  // Runs once more than there are controls, so the last entry shows the wrap back to the first.
  for (size_t i = 0; i <= order.size(); ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    visited.push_back(focus->objectName().toStdString());
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  std::vector<std::string> expected;
  for (const ControlRow* row : order)
    expected.push_back(row->name);
  expected.push_back(order.front()->name);
  EXPECT_EQ(visited, expected);
}

}  // namespace mo::moui::test
