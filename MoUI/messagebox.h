// The message boxes of MoUI: standard buttons labelled in Chinese ("确定",
// "取消") like the rest of the program, OK the default button. Shows the
// box modally over `owner` and returns the button pressed.
#pragma once

#include <QMessageBox>
#include <QString>

namespace mo::moui {

QMessageBox::StandardButton showMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons);

}  // namespace mo::moui
