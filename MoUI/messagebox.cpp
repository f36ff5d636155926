/*
 * Builds a message box on the stack, relabels its buttons and blocks in exec() until one is
 * chosen.
 */
#include "messagebox.h"

#include <QAbstractButton>

namespace mo::moui {

QMessageBox::StandardButton showMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, title, text, buttons, owner);
  // button() returns null for a button that was not asked for, so a box with OK alone skips the
  // Cancel label.
  if (QAbstractButton* ok = box.button(QMessageBox::Ok))
    ok->setText(QStringLiteral("确定"));
  if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
    cancel->setText(QStringLiteral("取消"));
  }
  box.setDefaultButton(QMessageBox::Ok);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace mo::moui
