// SelectCorp: the small tool window in which the user picks the account
// set (帐套) of the target database.
//
// It lists company names in the drop-down CCorp; the button BOK sets
// bExit to 1, puts the selected name (empty when none) in szSelect and
// hides the window. Closing the window by other means (the window
// manager's close shortcut) counts as the button with nothing selected.
// szSelect keeps its value from one choice to the next until the button
// or a close sets it again.
//
// There is one window per GUI thread, created on first use and hidden,
// never destroyed, between uses. Windows exist only on the thread of the
// QApplication; elsewhere, or with no QApplication, there is none.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QComboBox;
class QPushButton;

namespace mo {

class SelectCorp : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int bExit MEMBER bExit)
  Q_PROPERTY(QString szSelect MEMBER szSelect)

 public:
  // The window of this thread, created on first use; nullptr when this
  // thread cannot have windows.
  static SelectCorp* shared();

  // Shows the shared window with `names` listed and the first one
  // selected, and dispatches the thread's events (blocking until one
  // arrives) until the button or a close ends the choice. Returns
  // szSelect, or nothing when no window can be shown or it went away.
  static std::optional<QString> choose(const QStringList& names);

  int32_t bExit = 0;
  QString szSelect;

  QComboBox* CCorp;
  QPushButton* BOK;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  SelectCorp();
  void BOK_Click();
  // Puts the window in the middle of its screen the first time it shows.
  void centreOnce();

  bool centred_ = false;
};

}  // namespace mo
