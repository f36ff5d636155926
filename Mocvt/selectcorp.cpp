#include "selectcorp.h"

#include "twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>

namespace mo {

namespace {

thread_local QPointer<SelectCorp> tShared;

// Deletes the window while the QApplication is still whole: post routines
// run first thing in its destructor, on the GUI thread.
void dropShared() {
  delete tShared.data();
}

}  // namespace

SelectCorp::SelectCorp()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("SelectCorp"));
  setWindowTitle(QStringLiteral("选择帐套"));
  setFixedSize(px(3195), px(1170));
  // Hiding or closing it must never end the program's event loop.
  setAttribute(Qt::WA_QuitOnClose, false);

  CCorp = new QComboBox(this);
  CCorp->setObjectName(QStringLiteral("CCorp"));
  CCorp->setEditable(false);
  CCorp->setGeometry(px(120), px(120), px(2955), px(315));

  BOK = new QPushButton(QStringLiteral("确定"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setAutoDefault(false);
  BOK->setDefault(false);
  BOK->setGeometry(px(885), px(660), px(1425), px(435));
  connect(BOK, &QPushButton::clicked, this, &SelectCorp::BOK_Click);

  setTabOrder(CCorp, BOK);
}

SelectCorp* SelectCorp::shared() {
  const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || QThread::currentThread() != app->thread())
    return nullptr;
  if (!tShared) {
    tShared = new SelectCorp;
    qAddPostRoutine(dropShared);
  }
  return tShared.data();
}

std::optional<QString> SelectCorp::choose(const QStringList& names) {
  QPointer<SelectCorp> w = shared();
  if (!w)
    return std::nullopt;
  w->bExit = 0;
  w->centreOnce();
  w->show();
  w->activateWindow();
  w->CCorp->clear();
  w->CCorp->addItems(names);
  if (!names.isEmpty())
    w->CCorp->setCurrentIndex(0);

  // The button's click handler runs inside this dispatch. Waiting for the
  // next event keeps the thread idle while the user decides.
  while (w && w->bExit == 0 && w->isVisible()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  if (!w)
    return std::nullopt;
  // Hidden without the button or a close: nothing was chosen.
  if (w->bExit == 0)
    return QString();
  return w->szSelect;
}

void SelectCorp::BOK_Click() {
  bExit = 1;
  szSelect = CCorp->currentIndex() >= 0 ? CCorp->currentText() : QString();
  hide();
}

void SelectCorp::closeEvent(QCloseEvent* event) {
  bExit = 1;
  szSelect.clear();
  event->accept();
}

void SelectCorp::centreOnce() {
  if (centred_)
    return;
  centred_ = true;
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  // With its native window made, the platform knows the frame, so the
  // whole window, frame included, lands in the middle.
  winId();
  QRect frame = frameGeometry();
  frame.moveCenter(screen->geometry().center());
  move(frame.topLeft());
}

}  // namespace mo
