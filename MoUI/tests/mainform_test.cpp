// The main window: layout, start-up from the configuration database, a
// run through a stand-in conversion library with the message boxes
// answered by the test, and both browse handlers.
#include "mainform.h"
#include "classtable.h"
#include "filelist.h"
#include "modal.h"
#include "modefine_testing.h"
#include "openfiledlg.h"
#include "program.h"
#include "qstring_print.h"
#include "testdb.h"
#include "window_layout.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace mo::moui {
namespace {

using test::ControlRow;
using test::onNextModal;

// Twips convert at 15 to the pixel, so the 2500 wide cSource must measure 167 pixels. Group boxes
// and labels don't take Tab focus, so their tab numbers go untested; the walk runs from cSource
// (1) to bStart (7) and back. cTarget's caption is its current text, so this table fits only a
// window whose driver table has a row.
const ControlRow kMainLayout[] = {
    {"Frame2", "QGroupBox", "mainform", "源系统", 120, 120, 5175, 1335, 8},
    {"cSource", "QComboBox", "Frame2", nullptr, 120, 360, 2500, 300, 1},
    {"tSpath", "QLineEdit", "Frame2", "", 120, 825, 3600, 300, 2},
    {"bSSdir", "QPushButton", "Frame2", "浏览...", 3900, 800, 1100, 345, 3},
    {"Frame1", "QGroupBox", "mainform", "目标系统", 120, 1470, 5175, 1335, 0},
    {"cTarget", "QComboBox", "Frame1", "Morvane", 120, 360, 2500, 300, 4},
    {"tTpath", "QLineEdit", "Frame1", "C:\\Program Files\\Sale0100.mdb", 120, 840, 3600, 285, 5},
    {"bTSdir", "QPushButton", "Frame1", "浏览...", 3900, 800, 1100, 345, 6},
    {"bStart", "QPushButton", "mainform", "开始转换", 3840, 2940, 1455, 465, 7},
    {"Label1", "QLabel", "mainform", "智能数据转换 - Morvane专用版", 120, 3000, 3615, 195, 9},
    {"Label2", "QLabel", "mainform", nullptr, 120, 3240, 3615, 195, 10},
};

// Ends in a semicolon so that INSERT statements can be appended directly. Inserts without a column
// list depend on this order of eight columns.
const char kDriverTable[] =
    "CREATE TABLE Mora_Driver (DeviceID INTEGER, DeviceName VARCHAR(100), EngineType VARCHAR(50),"
    " UserName VARCHAR(50), PassWord VARCHAR(50), oledbname VARCHAR(255),"
    " ConnectString VARCHAR(255), Plugin VARCHAR(64));";

// What a message box showed when the test answered it.
struct Box {
  // Stays false when no message box came up, which run() reports as a failure.
  bool seen = false;
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  // State of bStart while the box was still open, not after it closed.
  bool startEnabled = false;
};

// Receives the files the program asks the desktop to open.
class OpenedFiles : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  // Qt calls this by its name, "open", so it has to remain a slot of a Q_OBJECT class; that is
  // also why the .moc file is included at the end.
  void open(const QUrl& url) { urls.append(url); }
};

// Gives each test its own program folder holding a copy of the stub library. The database and the
// window come later, through load() or shown(), so a test can choose the driver rows first.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    // Spaces and shell characters: the log path must reach the editor whole.
    folder_ = QFileInfo(tmp_.path()).canonicalFilePath() + "/my prog;$(x)";
    ASSERT_TRUE(QDir().mkpath(folder_));
    ASSERT_TRUE(QFile::copy(STUB_FILE, folder_ + "/MoCvt.so"));
    // The binding is made again for each test, so one that points it elsewhere does not affect the
    // next.
    modefine::testing::bindRegistrationLibrary(KESTRAL_FILE);
    QDesktopServices::setUrlHandler("file", &opened_, "open");
  }
  // The URL handler is global to the process and refers to opened_, so it must be removed before
  // the fixture is destroyed.
  void TearDown() override { QDesktopServices::unsetUrlHandler("file"); }

  QString path(const char* name) const { return folder_ + "/" + name; }

  // The configuration database with the driver table and `rows` (SQL).
  void configure(const char* rows = "") {
    // The joined SQL is a temporary that lives until makeDatabase returns, long enough for
    // constData().
    testing::makeDatabase(path("Mora_CVT.dat"), (QByteArray(kDriverTable) + rows).constData());
  }
  // The database has to exist before window_->load() reads it. A second call replaces the window,
  // which invalidates references returned earlier.
  mainform& load(const char* rows = "") {
    configure(rows);
    window_.emplace(folder_);
    window_->load();
    return *window_;
  }
  mainform& shown(const char* rows = "") {
    load(rows);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&*window_));
    return *window_;
  }

  // Answers the next message box with `answer`, recording what it showed.
  void answerBox(QMessageBox::StandardButton answer, Box* box) {
    onNextModal<QMessageBox>([this, answer, box](QMessageBox& mb) {
      box->seen = true;
      box->title = mb.windowTitle();
      box->text = mb.text();
      box->icon = mb.icon();
      for (QAbstractButton* b : mb.buttons())
        box->buttons.append(mb.standardButton(b));
      box->defaultButton = mb.standardButton(mb.defaultButton());
      // window_ is empty until load() has run, hence the test before the access.
      box->startEnabled = window_ && window_->bStart->isEnabled();
      // The click closes the box, so it comes after everything has been read. `answer` must be one
      // of the box's buttons, since button() returns null for others; a failure box has only Ok.
      mb.button(answer)->click();
    });
  }
  // Presses bStart and answers the outcome box with `answer`.
  Box run(QMessageBox::StandardButton answer) {
    Box box;
    answerBox(answer, &box);
    // The click returns once the run is over and its box has been answered from the timer, so
    // `box` is filled in by the next line.
    QTest::mouseClick(window_->bStart, Qt::LeftButton);
    EXPECT_TRUE(box.seen);
    return box;
  }
  // A missing log and an empty one both give an empty string. Tests that use this as proof that
  // the library did not run remove an old log first or start in a fresh folder.
  QString logText() const {
    QFile log(path("Mora_Log.txt"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }

  // Members are destroyed in reverse order: the window goes first, and the folder is deleted last.
  QTemporaryDir tmp_;
  QString folder_;
  OpenedFiles opened_;
  std::optional<mainform> window_;
};

const QString kFailed = QStringLiteral("转换失败！");
const QString kDone = QStringLiteral("转换完成！您是否需要参看日志？");

TEST_F(MainWindowTest, LayoutCaptionFocusAndTabOrder) {
  mainform& w = shown("INSERT INTO Mora_Driver (DeviceID, DeviceName) VALUES (1, 'EasyShop');");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Morvane - 商务数据竞争升级 v2.00"));
  // The frames end at 5295 twips (353 pixels) and Label2 at 3435 twips (229 pixels), so 8 pixels
  // remain to the right and below.
  EXPECT_EQ(w.size(), QSize(361, 237));
  // Equal minimum and maximum sizes mean that the user cannot resize the window.
  EXPECT_EQ(w.minimumSize(), w.maximumSize());
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(w.windowIcon().isNull());
  EXPECT_TRUE(w.bStart->isDefault());
  EXPECT_FALSE(w.Label2->text().isEmpty());
  // The initial focus must be checked before expectTabOrder, which moves it.
  EXPECT_EQ(w.focusWidget(), w.cSource);
  EXPECT_EQ(w.cSource->currentText(), "EasyShop");
  test::expectLayout(w, kMainLayout);
  test::expectTabOrder(w, kMainLayout);
}

TEST_F(MainWindowTest, EmptyDriverTableLeavesBothListsEmptyAndARunFails) {
  mainform& w = shown();
  EXPECT_EQ(w.mdbFile, path("Mora_CVT.dat"));
  EXPECT_EQ(w.Mocvt_FileName, path("MoCvt.so"));
  EXPECT_EQ(w.cSource->count(), 0);
  // The target list gets its "Morvane" entry only when there are drivers, so it is empty here too.
  EXPECT_EQ(w.cTarget->count(), 0);
  EXPECT_TRUE(w.Drivers.isEmpty());
  const Box box = run(QMessageBox::Ok);
  EXPECT_EQ(box.text, kFailed);
  EXPECT_EQ(box.buttons, QList{QMessageBox::Ok});
  EXPECT_TRUE(logText().isEmpty());  // the library never ran
}

// The rows go in with ids 3, 1, 4, 2 and must come out as 1, 2, 3, 4. Two devices named "Alpha"
// must both stay in the list.
TEST_F(MainWindowTest, SourceListFollowsDeviceIdWithDuplicates) {
  mainform& w = load(
      "INSERT INTO Mora_Driver VALUES (3, 'Gamma', NULL, NULL, NULL, NULL, NULL, NULL);"
      "INSERT INTO Mora_Driver VALUES (1, 'Alpha', 'dBASE IV', 'sa', 'pw', 'x.dbf', 'c', 'p');"
      "INSERT INTO Mora_Driver VALUES (4, 'Alpha', NULL, NULL, NULL, NULL, NULL, NULL);"
      "INSERT INTO Mora_Driver VALUES (2, 'Beta', NULL, NULL, NULL, NULL, NULL, NULL);");
  QStringList listed;
  for (int i = 0; i < w.cSource->count(); ++i)
    listed << w.cSource->itemText(i);
  EXPECT_EQ(listed, QStringList({"Alpha", "Beta", "Gamma", "Alpha"}));
  EXPECT_EQ(w.cSource->currentIndex(), 0);
  ASSERT_EQ(w.cTarget->count(), 1);
  EXPECT_EQ(w.cTarget->currentText(), "Morvane");

  // Drivers keeps the same order as the list, so index 0 is the row with DeviceID 1.
  ASSERT_EQ(w.Drivers.size(), 4);
  const DriverInfo& first = w.Drivers[0];
  EXPECT_EQ(first.DeviceName, "Alpha");
  EXPECT_EQ(first.EngineType, "dBASE IV");
  EXPECT_EQ(first.UserName, "sa");
  EXPECT_EQ(first.PassWord, "pw");
  EXPECT_EQ(first.OledbName, "x.dbf");
  EXPECT_TRUE(first.Reserved1.isEmpty() && first.Reserved7.isEmpty());
  // NULL columns arrive as empty strings.
  const DriverInfo& nulls = w.Drivers[1];
  EXPECT_EQ(nulls.DeviceName, "Beta");
  EXPECT_TRUE(nulls.EngineType.isEmpty() && nulls.UserName.isEmpty() && nulls.PassWord.isEmpty() &&
              nulls.OledbName.isEmpty());

  // The second "Alpha" runs under the same name.
  w.show();
  // Index 3 is DeviceID 4, the second "Alpha".
  w.cSource->setCurrentIndex(3);
  w.tSpath->clear();
  run(QMessageBox::Cancel);
  // The stub's log line joins database, device, source, target and target path with bars; the
  // cleared source box leaves the empty field between two of them.
  EXPECT_EQ(logText(), path("Mora_CVT.dat") + "|Alpha||Morvane|C:\\Program Files\\Sale0100.mdb\n");
}

TEST_F(MainWindowTest, AConfigurationThatCannotBeReadEndsTheProgramWithAMessage) {
  struct Case {
    const char* what;
    const char* sql;  // nullptr: no configuration database at all
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"no oledbname column",
       "CREATE TABLE Mora_Driver (DeviceID INTEGER, DeviceName TEXT, EngineType TEXT,"
       " UserName TEXT, PassWord TEXT); INSERT INTO Mora_Driver VALUES (1, 'A', '', '', '');"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without a database; the first one keeps it that way.
    QFile::remove(path("Mora_CVT.dat"));
    if (c.sql)
      testing::makeDatabase(path("Mora_CVT.dat"), c.sql);
    Box box;
    bool windowShown = false;
    // answerBox() looks at window_, but runProgram works with a window of its own, so this handler
    // searches the top-level widgets for a visible mainform instead.
    onNextModal<QMessageBox>([&](QMessageBox& mb) {
      box.seen = true;
      box.text = mb.text();
      box.icon = mb.icon();
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<mainform*>(top) && top->isVisible())
          windowShown = true;
      }
      mb.button(QMessageBox::Ok)->click();
    });
    // The box is answered while runProgram is still running; the return value 1 is its failure
    // result.
    EXPECT_EQ(runProgram(folder_), 1);
    ASSERT_TRUE(box.seen);
    EXPECT_TRUE(box.text.contains(path("Mora_CVT.dat"))) << box.text.toStdString();
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_FALSE(windowShown);
  }
}

TEST_F(MainWindowTest, ASuccessfulRunOffersTheLog) {
  mainform& w = shown("INSERT INTO Mora_Driver (DeviceID, DeviceName) VALUES (1, 'EasyShop');");
  w.tSpath->setText("/data/easy shop");
  w.tTpath->setText("/data/Sale0100.mdb");
  {
    // An old log is planted so that the exact comparison below proves it was replaced and not
    // appended to. The inner scope closes the file before the run.
    QFile old(path("Mora_Log.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the previous run\n");
  }

  // Seen from inside the run, while the library pumps the messages.
  std::optional<bool> enabledDuringRun, closedDuringRun;
  QString titleDuringRun;
  // The timer fires when events are next processed, which is during the click on bStart. If the
  // library did not pump messages, it would fire only in the outcome box's loop, where bStart is
  // enabled again, and the check for a disabled button would fail.
  QTimer::singleShot(0, [&] {
    enabledDuringRun = w.bStart->isEnabled();
    titleDuringRun = w.windowTitle();
    closedDuringRun = w.close();
  });
  Box box = run(QMessageBox::Cancel);
  EXPECT_EQ(box.title, "提示");
  EXPECT_EQ(box.text, kDone);
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.buttons, QList({QMessageBox::Ok, QMessageBox::Cancel}));
  EXPECT_EQ(box.defaultButton, QMessageBox::Ok);
  EXPECT_TRUE(box.startEnabled);
  ASSERT_TRUE(enabledDuringRun.has_value()) << "the window got no events during the run";
  EXPECT_FALSE(*enabledDuringRun);
  // The window refuses to close during a run. An empty optional would not equal false, so this
  // also fails if close() was not reached.
  EXPECT_EQ(closedDuringRun, false);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(titleDuringRun.startsWith(w.caption() + " [Customer: "))
      << titleDuringRun.toStdString();
  EXPECT_EQ(w.windowTitle(), w.caption());
  EXPECT_EQ(logText(),
            path("Mora_CVT.dat") + "|EasyShop|/data/easy shop|Morvane|/data/Sale0100.mdb\n");
  // The class registered for the run must be gone once it ends.
  EXPECT_FALSE(classes::contains("Mocvt.MoLib"));
  EXPECT_TRUE(opened_.urls.isEmpty());

  // A second run in the same window shows that the first left it usable; this time Ok must open
  // the log.
  box = run(QMessageBox::Ok);
  EXPECT_EQ(box.text, kDone);
  ASSERT_EQ(opened_.urls.size(), 1);
  EXPECT_EQ(opened_.urls[0].toLocalFile(), path("Mora_Log.txt"));
  // With no run in progress, closing is accepted again.
  EXPECT_TRUE(w.close());
}

TEST_F(MainWindowTest, FailedRunsShowOnlyTheFailure) {
  enum Setup { kAsIs, kNoLibrary, kNoRegistrar };
  struct Case {
    const char* device;
    Setup setup;
    // Judged by whether a log was written.
    bool ran;  // the library's MoConvert was called
  };
  // The missing library comes first: once loaded, a library stays in the
  // process and answers to its path even after its file is gone.
  const Case cases[] = {
      {"EasyShop", kNoLibrary, false},
      {"EasyShop", kNoRegistrar, false},
      {"Fail", kAsIs, true},
      {"Throw", kAsIs, true},
  };
  for (const Case& c : cases) {
    // The setup's number is appended, so the two "EasyShop" cases show as EasyShop1 and EasyShop2.
    SCOPED_TRACE(c.device + std::to_string(c.setup));
    QFile::remove(path("Mora_Log.txt"));
    QFile::remove(path("MoCvt.so"));
    if (c.setup != kNoLibrary) {
      ASSERT_TRUE(QFile::copy(STUB_FILE, path("MoCvt.so")));
    }
    // Bound again in each round, so the cases after kNoRegistrar get the real library back.
    modefine::testing::bindRegistrationLibrary(
        c.setup == kNoRegistrar ? QByteArray("/no/such/kestral.so") : QByteArray(KESTRAL_FILE));
    const QByteArray row = "INSERT INTO Mora_Driver (DeviceID, DeviceName) VALUES (1, '" +
                           QByteArray(c.device) + "');";
    QFile::remove(path("Mora_CVT.dat"));
    shown(row.constData());
    const Box box = run(QMessageBox::Ok);
    EXPECT_EQ(box.text, kFailed);
    EXPECT_EQ(box.buttons, QList{QMessageBox::Ok});
    EXPECT_TRUE(box.startEnabled);
    EXPECT_EQ(!logText().isEmpty(), c.ran);
    EXPECT_FALSE(classes::contains("Mocvt.MoLib"));
    EXPECT_TRUE(opened_.urls.isEmpty());
    // Destroys the window before the next round replaces the library and the database.
    window_.reset();
  }
}

// Calls StartConvert directly, without bStart or a message box. The stub answers the device "Two"
// with 2, which must come through unchanged.
TEST_F(MainWindowTest, StartConvertReturnsWhatTheLibraryReturned) {
  mainform& w = load();
  QString device = "Two", source = "/src", target = "Morvane", database = "/t.mdb";
  EXPECT_EQ(w.StartConvert(device, source, target, database), 2);
  EXPECT_FALSE(classes::contains("Mocvt.MoLib"));
}

TEST_F(MainWindowTest, EnterStartsARunUnlessAnotherButtonHasTheFocus) {
  mainform& w = shown("INSERT INTO Mora_Driver (DeviceID, DeviceName) VALUES (1, 'EasyShop');");
  // Focus and key presses need an active window.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  for (QWidget* focus : {static_cast<QWidget*>(w.tSpath), static_cast<QWidget*>(w.cSource)}) {
    SCOPED_TRACE(focus->objectName().toStdString());
    QFile::remove(path("Mora_Log.txt"));
    focus->setFocus();
    // A fresh Box in each round keeps the previous round's text from passing the check.
    Box box;
    answerBox(QMessageBox::Cancel, &box);
    // Neither control uses Return to start anything itself, so the key reaches the default button,
    // bStart.
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(box.text, kDone);
  }

  // With the log gone, an empty logText() afterwards proves that Enter on bSSdir opened the
  // chooser and did not start a run.
  QFile::remove(path("Mora_Log.txt"));
  bool chooserShown = false;
  onNextModal<OpenFileDlg>([&](OpenFileDlg& dlg) {
    chooserShown = true;
    dlg.tCancel->click();
  });
  w.bSSdir->setFocus();
  QTest::keyClick(w.bSSdir, Qt::Key_Return);
  EXPECT_TRUE(chooserShown);
  EXPECT_TRUE(logText().isEmpty());
}

class BrowseTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // The base SetUp must come first because it sets folder_.
    MainWindowTest::SetUp();
    ASSERT_TRUE(QDir(folder_).mkpath("src/shop"));
    ASSERT_TRUE(QDir(folder_).mkpath("db"));
    // Two databases and one other file, so the "*.mdb" filter must leave a count of 2.
    for (const char* name : {"db/t.mdb", "db/u.mdb", "db/notes.txt"}) {
      QFile f(path(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    shown();
  }
  // Presses `button` and lets `act` work the chooser.
  void browse(QPushButton* button, std::function<void(OpenFileDlg&)> act) {
    bool seen = false;
    onNextModal<OpenFileDlg>([&](OpenFileDlg& dlg) {
      seen = true;
      act(dlg);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(seen);
  }
};

TEST_F(BrowseTest, SourceBrowseReturnsAFolder) {
  mainform& w = *window_;
  w.tSpath->setText(path("src/shop"));
  browse(w.bSSdir, [&](OpenFileDlg& dlg) {
    // A lone quotation mark serves as a pattern that matches none of the files, which keeps the
    // file list empty when a folder is wanted.
    EXPECT_EQ(dlg.InitPattern, "\"");
    EXPECT_EQ(dlg.MustSelectFile, 0);
    EXPECT_EQ(dlg.InitPathFile, path("src/shop"));
    EXPECT_EQ(dlg.File1->count(), 0);
    // The last part of the path is taken as a file name even though "shop" is a folder, so the
    // chooser opens in its parent, and OK returns that parent.
    EXPECT_EQ(dlg.tPath->text(), path("src"));
    dlg.Bok->click();
  });
  EXPECT_EQ(w.tSpath->text(), path("src"));

  // A drive root, and a typed path.
  w.tSpath->setText("/no-such-folder");
  browse(w.bSSdir, [](OpenFileDlg& dlg) { dlg.Bok->click(); });
  EXPECT_EQ(w.tSpath->text(), "/");
  browse(w.bSSdir, [](OpenFileDlg& dlg) {
    dlg.tPath->setText("/typed/place");
    dlg.Bok->click();
  });
  EXPECT_EQ(w.tSpath->text(), "/typed/place");
}

TEST_F(BrowseTest, TargetBrowseRequiresAFile) {
  mainform& w = *window_;
  w.tTpath->setText(path("db/t.mdb"));
  browse(w.bTSdir, [&](OpenFileDlg& dlg) {
    EXPECT_EQ(dlg.InitPattern, "*.mdb");
    EXPECT_EQ(dlg.MustSelectFile, 1);
    EXPECT_EQ(dlg.File1->count(), 2);
    dlg.Bok->click();
    EXPECT_TRUE(dlg.isVisible());  // no file selected yet
    dlg.File1->setCurrentRow(1);   // u.mdb
    EXPECT_EQ(dlg.tPath->text(), path("db/u.mdb"));
    dlg.Bok->click();
  });
  EXPECT_EQ(w.tTpath->text(), path("db/u.mdb"));
}

TEST_F(BrowseTest, CancelKeepsThePathBoxes) {
  mainform& w = *window_;
  w.tSpath->setText(path("src/shop"));
  w.tTpath->setText(path("db/t.mdb"));
  for (QPushButton* button : {w.bSSdir, w.bTSdir}) {
    browse(button, [](OpenFileDlg& dlg) {
      // Changing the box before cancelling shows that the typed text is dropped.
      dlg.tPath->setText("/elsewhere");
      dlg.tCancel->click();
    });
  }
  EXPECT_EQ(w.tSpath->text(), path("src/shop"));
  EXPECT_EQ(w.tTpath->text(), path("db/t.mdb"));
}

}  // namespace
}  // namespace mo::moui

#include "mainform_test.moc"
