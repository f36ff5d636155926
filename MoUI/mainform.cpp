/*
 * Fills the source list from the configuration database and runs conversions with the user's
 * choices. load() must succeed before the window is used: it sets the file paths and fills Drivers
 * in step with cSource, so a combo index is also an index into Drivers. start() passes the chosen
 * name and both path boxes to StartConvert(), whose number decides which message the user gets.
 * Events are dispatched during the run, so running_ and the disabled bStart guard against closing
 * the window or starting again midway.
 */
#include "mainform.h"

#include "ado.h"
#include "classtable.h"
#include "error.h"
#include "messagebox.h"
#include "modefine.h"
#include "object.h"
#include "openfiledlg.h"
#include "qtpump.h"
#include "twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QUrl>

#include <array>
#include <utility>

namespace mo::moui {

namespace {

void place(QWidget* control, const char* name, const QRect& rect) {
  control->setObjectName(QLatin1String(name));
  control->setGeometry(rect);
}

// The value of the current row's field `name` as text; null gives "".
QString fieldText(const Value& rs, const char* name) {
  const Value v = get(get(rs, "Item", name), "Value");
  return v.isNull() ? QString() : v.toText();
}

// A message box of the start handler: title "提示", no icon.
QMessageBox::StandardButton ask(QWidget* owner, const QString& text,
                                QMessageBox::StandardButtons buttons) {
  return showMessageBox(owner, QMessageBox::NoIcon, QStringLiteral("提示"), text, buttons);
}

// Starts the system's text editor on `path` without waiting for it. The
// path is handed over as one argument, never through a shell; a failure to
// start the editor is ignored.
void openInTextEditor(const QString& path) {
#ifdef Q_OS_WIN
  QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(path)});
#else
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
#endif
}

}  // namespace

// Members are initialised in the header's order, so Frame2 and Frame1 must stay declared before
// the controls that take them as parent.
mainform::mainform(QString programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Frame2(new QGroupBox(QStringLiteral("源系统"), this)),
      cSource(new QComboBox(Frame2)),
      tSpath(new QLineEdit(Frame2)),
      bSSdir(new QPushButton(QStringLiteral("浏览..."), Frame2)),
      Frame1(new QGroupBox(QStringLiteral("目标系统"), this)),
      cTarget(new QComboBox(Frame1)),
      tTpath(new QLineEdit(QStringLiteral("C:\\Program Files\\Sale0100.mdb"), Frame1)),
      bTSdir(new QPushButton(QStringLiteral("浏览..."), Frame1)),
      bStart(new QPushButton(QStringLiteral("开始转换"), this)),
      Label1(new QLabel(QStringLiteral("智能数据转换 - Morvane专用版"), this)),
      // The fixed one-line notice: back up the target before converting.
      Label2(new QLabel(QStringLiteral("请在转换之前备份目标数据库。"), this)),
      programFolder_(std::move(programFolder)) {
  setObjectName(QStringLiteral("mainform"));
  setWindowTitle(caption());
  setWindowIcon(QIcon(QStringLiteral(":/moui/moui.svg")));
  setFixedSize(twipsSize(5415, 3555));

  place(Frame2, "Frame2", twipsRect(120, 120, 5175, 1335));
  place(cSource, "cSource", twipsRect(120, 360, 2500, 300));
  place(tSpath, "tSpath", twipsRect(120, 825, 3600, 300));
  place(bSSdir, "bSSdir", twipsRect(3900, 800, 1100, 345));
  place(Frame1, "Frame1", twipsRect(120, 1470, 5175, 1335));
  place(cTarget, "cTarget", twipsRect(120, 360, 2500, 300));
  place(tTpath, "tTpath", twipsRect(120, 840, 3600, 285));
  place(bTSdir, "bTSdir", twipsRect(3900, 800, 1100, 345));
  place(bStart, "bStart", twipsRect(3840, 2940, 1455, 465));
  place(Label1, "Label1", twipsRect(120, 3000, 3615, 195));
  place(Label2, "Label2", twipsRect(120, 3240, 3615, 195));

  // Enter presses bStart unless another button has the focus, which then
  // presses that button.
  bStart->setDefault(true);
  // Outside a QDialog, autoDefault is off unless set; with it on, Enter presses the focused browse
  // button instead of reaching keyPressEvent().
  bSSdir->setAutoDefault(true);
  bTSdir->setAutoDefault(true);

  setTabOrder(cSource, tSpath);
  setTabOrder(tSpath, bSSdir);
  setTabOrder(bSSdir, cTarget);
  setTabOrder(cTarget, tTpath);
  setTabOrder(tTpath, bTSdir);
  setTabOrder(bTSdir, bStart);
  cSource->setFocus();

  connect(bStart, &QPushButton::clicked, this, &mainform::start);
  // A lone quote as pattern matches just a file of that very name, so the list normally stays
  // empty; with 0 as the last argument, OK then accepts the folder in the path box.
  connect(bSSdir, &QPushButton::clicked, this, [this] { browse(tSpath, QStringLiteral("\""), 0); });
  connect(bTSdir, &QPushButton::clicked, this,
          [this] { browse(tTpath, QStringLiteral("*.mdb"), 1); });
}

QString mainform::caption() {
  return QStringLiteral("Morvane - 商务数据竞争升级 v2.00");
}

QString mainform::logFile() const {
  return programFolder_ + QStringLiteral("/Mora_Log.txt");
}

void mainform::load() {
  mdbFile = programFolder_ + QStringLiteral("/Mora_CVT.dat");
  Mocvt_FileName = programFolder_ + QStringLiteral("/MoCvt.so");

  std::array<QString, 5> none;
  Value connection = modefine::OpenConnection(mdbFile, none[0], none[1], none[2], none[3], none[4]);
  if (isNothing(connection)) {
    throw Error(err::kFileNotFound, QStringLiteral("无法打开配置数据库：%1").arg(mdbFile));
  }
  // Closing is attempted through ErrorState because an exception leaving the guard's destructor
  // would end the program. LoadDrivers() has closed its recordset by the time this runs.
  const auto closeConnection = qScopeGuard([&] {
    ErrorState ignored;
    ignored.attempt([&] { call(connection, "Close"); });
    release(connection);
  });
  try {
    LoadDrivers(connection);
  } catch (const Error& e) {
    throw Error(e.number(), QStringLiteral("无法读取配置数据库 %1 的 Mora_Driver 表：%2")
                                .arg(mdbFile, e.description()));
  }
}

void mainform::LoadDrivers(const Value& connection) {
  Value rs(createObject(QStringLiteral("ADODB.RecordSet")));
  const auto closeRecordset = qScopeGuard([&] {
    ErrorState ignored;
    ignored.attempt([&] { call(rs, "Close"); });
    release(rs);
  });
  // The keyset cursor matters: RecordCount sizes Drivers below, and ADO reports -1 for a
  // forward-only cursor.
  call(rs, "Open", "SELECT * FROM Mora_Driver order by DeviceID", connection, ado::adOpenKeyset,
       ado::adLockReadOnly);
  const int64_t count = get(rs, "RecordCount").toInt64();
  // With no rows both combo boxes stay empty, so currentIndex() is -1 and start() ends in the
  // failure message.
  if (count == 0)
    return;

  Drivers = QList<DriverInfo>(count);
  int32_t i = 0;
  while (!get(rs, "EOF").toBool()) {
    // Guards against more rows than were counted: with a count of 2, a third row arrives with i at
    // 2 and throws instead of writing past the list.
    if (i >= Drivers.size()) {
      throw Error(err::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    }
    DriverInfo& driver = Drivers[i];
    driver.OledbName = fieldText(rs, "oledbname");
    driver.DeviceName = fieldText(rs, "DeviceName");
    driver.EngineType = fieldText(rs, "EngineType");
    driver.PassWord = fieldText(rs, "PassWord");
    driver.UserName = fieldText(rs, "UserName");
    cSource->insertItem(i, driver.DeviceName);
    ++i;
    call(rs, "MoveNext");
  }
  cSource->setCurrentIndex(0);
  cTarget->addItem(QStringLiteral("Morvane"));
  cTarget->setCurrentIndex(0);
}

int32_t mainform::StartConvert(QString& sDeviceName, QString& sDBN, QString& tDeviceName,
                               QString& tDBN) {
  running_ = true;
  const PumpScope pump([this](const host::Progress& progress) { showProgress(progress); });
  // Declared after the pump, this guard runs before the pump is removed. Both take effect on every
  // exit, including the early return when registration gives 0.
  const auto endRun = qScopeGuard([this] {
    running_ = false;
    setWindowTitle(caption());
  });

  int32_t result = 0;
  if (modefine::RegisterDll(Mocvt_FileName) == 0)
    return result;
  try {
    Value library(createObject(QStringLiteral("Mocvt.MoLib")));
    // The five texts go by reference: what the library writes into them
    // comes back into the caller's variables.
    QString* texts[] = {&mdbFile, &sDeviceName, &sDBN, &tDeviceName, &tDBN};
    // The library works on these copies, and texts it changed are copied back after the call, even
    // a failed one. Here mdbFile is a member and start() passes sDeviceName straight from Drivers,
    // so a changed value there lasts into the next run.
    Value args[] = {*texts[0], *texts[1], *texts[2], *texts[3], *texts[4]};
    try {
      result = call(library, "MoConvert", args[0], args[1], args[2], args[3], args[4]).toInt32();
    } catch (const std::exception&) {
      // The failed call leaves result at 0; the object is released below.
    }
    for (size_t k = 0; k < std::size(args); ++k) {
      if (args[k].isText())
        *texts[k] = args[k].text();
    }
    // The object must be let go before its library is unregistered below.
    release(library);
  } catch (const std::exception&) {
    // Mocvt.MoLib could not be created: result stays 0.
  }
  ErrorState ignored;
  ignored.attempt([&] { modefine::UnregisterDll(Mocvt_FileName); });
  return result;
}

void mainform::start() {
  // Continue-on-error: a step that fails is skipped and the next one runs.
  ErrorState onError;
  onError.attempt([&] { QFile::remove(logFile()); });
  bStart->setEnabled(false);
  int32_t result = 0;  // stays 0 when the run cannot be made
  onError.attempt([&] {
    const int k = cSource->currentIndex();
    if (k < 0 || k >= Drivers.size()) {
      throw Error(err::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    }
    // Local copies take whatever the library writes back, so the path boxes keep what the user
    // entered.
    QString sDBN = tSpath->text();
    QString tDeviceName = QStringLiteral("Morvane");
    QString tDBN = tTpath->text();
    result = StartConvert(Drivers[k].DeviceName, sDBN, tDeviceName, tDBN);
  });
  bStart->setEnabled(true);

  if (result != 0) {
    if (ask(this, QStringLiteral("转换完成！您是否需要参看日志？"),
            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
      openInTextEditor(logFile());
    }
  } else {
    ask(this, QStringLiteral("转换失败！"), QMessageBox::Ok);
  }
}

void mainform::browse(QLineEdit* box, const QString& pattern, int16_t mustSelectFile) {
  if (!chooser_)
    chooser_ = new OpenFileDlg(this);
  // The chooser is reused, so all three inputs are set before each exec(); otherwise the other
  // button's pattern and path would carry over.
  chooser_->MustSelectFile = mustSelectFile;
  chooser_->InitPattern = pattern;
  chooser_->InitPathFile = box->text();
  chooser_->exec();
  if (chooser_->ReturnValue == 1)
    box->setText(chooser_->ReturnPathFile);
}

void mainform::showProgress(const host::Progress& progress) {
  if (progress.table.isEmpty())
    return;
  // Table "Customer" at row 12 gives the caption followed by " [Customer: 12]"; StartConvert()
  // restores the plain caption at the end.
  setWindowTitle(QStringLiteral("%1 [%2: %3]").arg(caption(), progress.table).arg(progress.rows));
}

void mainform::closeEvent(QCloseEvent* event) {
  // A run holds this window's state on the call stack until it returns.
  if (running_) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// A plain QWidget, unlike a QDialog, doesn't pass Enter to its default button, so that is done
// here. The enabled check keeps an Enter dispatched during a run from starting another inside it.
void mainform::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (bStart->isEnabled())
      bStart->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void mainform::showEvent(QShowEvent* event) {
  if (!shown_) {
    shown_ = true;
    // Centres on the first show only, so a window the user has moved stays put. On a free area of
    // 1920 by 1040 at the origin, a 360 by 240 window goes to (959, 519) - (179, 119) = (780,
    // 400).
    if (const QScreen* s = screen())
      move(s->availableGeometry().center() - rect().center());
  }
  QWidget::showEvent(event);
}

}  // namespace mo::moui
