// Checks of a window against its layout table: kind, container, caption,
// place and size (in twips) and tab order of every control.
#pragma once

#include <QWidget>

#include <span>

namespace mo::moui::test {

struct ControlRow {
  const char* name;              // object name of the control
  const char* kind;              // Qt class the control is (or derives from)
  const char* container;         // object name of the widget it sits in
  const char* caption;           // text or title; nullptr: not checked
  int left, top, width, height;  // twips, relative to the container
  int tab;                       // tab position
};

// Every row's control exists with that kind, container, caption and
// geometry (15 twips to the pixel, rounded).
void expectLayout(QWidget& window, std::span<const ControlRow> rows);

// Pressing Tab from the first control that takes focus visits the
// focusable controls in the order of their tab positions and wraps round.
void expectTabOrder(QWidget& window, std::span<const ControlRow> rows);

}  // namespace mo::moui::test
