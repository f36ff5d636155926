// The account-set window, driven the way a user drives it: the test acts on
// the window from inside the wait of Mora_SelectCorp (a timer posted before
// the call, since the call blocks until the choice is over).
#include "classtable.h"
#include "host.h"
#include "mocvt_testing.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace mo {
namespace {

// The window as the user sees it, found among the top-level widgets.
struct Window {
  QWidget* form = nullptr;
  QComboBox* list = nullptr;
  QPushButton* ok = nullptr;

  QStringList entries() const {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
      names.append(list->itemText(i));
    return names;
  }
  // Read as a Qt property, so the test needs no header of the window's class; a name the form
  // lacks would read as empty text.
  QString szSelect() const { return form->property("szSelect").toString(); }
};

// Hidden forms are passed over because the form outlives its closing: without the visibility test,
// selectWith would still find it after the call and report a window left on screen.
Window findWindow() {
  Window w;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QStringLiteral("SelectCorp") && top->isVisible())
      w.form = top;
  }
  if (w.form) {
    w.list = w.form->findChild<QComboBox*>(QStringLiteral("CCorp"));
    w.ok = w.form->findChild<QPushButton*>(QStringLiteral("BOK"));
  }
  return w;
}

class SelectCorpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    molib_ = testing::newMolib();
    // List positions differ from ids: 0 is id 1, 1 is id 7, 2 is id 3 and 3 is id 4. Row 9 has no
    // name and gets no entry.
    conn_ = target("target.mdb",
                   "INSERT INTO corp VALUES (1, 'Acme Ltd'), (7, 'O''Hara & Co'), (9, NULL),"
                   " (3, 'Twin'), (4, 'Twin');");
  }
  // Removes the chooser that a test may have installed; left in place it could answer later calls
  // instead of the window.
  void TearDown() override { host::installCorpChooser({}); }

  // A target database with table corp and the given rows, opened.
  Value target(const char* name, const char* rows) {
    const QString file = dir_.filePath(QString::fromUtf8(name));
    // The joined QByteArray is a temporary that lives until the end of this statement, so its
    // constData stays valid during the call. Empty rows leave just the empty table.
    testing::makeDatabase(
        file,
        (QByteArray("CREATE TABLE corp(AccountID INTEGER, CorpName TEXT);") + rows).constData());
    Value conn = testing::openConnection(file);
    EXPECT_FALSE(isNothing(conn));
    return conn;
  }

  // Calls Mora_SelectCorp while `user` acts on the shown window. Should
  // the user leave it open, a watchdog closes it so that a fault shows as
  // a failure rather than a hang.
  int32_t selectWith(Value& conn, std::function<void(const Window&)> user) {
    // Context object of both timers: its destruction on return cancels a timer still pending, so
    // neither lambda can run later and touch locals that are gone.
    QObject scope;
    bool acted = false;
    QTimer::singleShot(0, &scope, [&] {
      const Window w = findWindow();
      // Set ahead of the checks, so a missing window gives its own failure and not also the one
      // about returning too early.
      acted = true;
      if (!w.form || !w.list || !w.ok) {
        ADD_FAILURE() << "the window is not shown during the wait";
        return;
      }
      user(w);
    });
    QTimer::singleShot(10000, &scope, [] {
      if (QWidget* form = findWindow().form) {
        ADD_FAILURE() << "the choice was still open; closing the window";
        form->close();
      }
    });
    const int32_t id = call(molib_, QStringLiteral("Mora_SelectCorp"), conn).toInt32();
    EXPECT_TRUE(acted) << "the call returned before the user could act";
    EXPECT_FALSE(findWindow().form) << "the window stays on screen after the choice";
    return id;
  }

  static void choose(const Window& w, int index) {
    w.list->setCurrentIndex(index);
    w.ok->click();
  }

  QTemporaryDir dir_;
  ObjectPtr molib_;
  Value conn_;
};

TEST_F(SelectCorpWindowTest, ListsTheAccountSetsWithTheFirstSelected) {
  QStringList entries;
  // currentIndex gives -1 for no selection, so -2 shows that the action never ran.
  int selected = -2;
  const int32_t id = selectWith(conn_, [&](const Window& w) {
    entries = w.entries();
    selected = w.list->currentIndex();
    w.ok->click();
  });
  EXPECT_EQ(entries, QStringList({"Acme Ltd", "O'Hara & Co", "Twin", "Twin"}));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(id, 1);
}

TEST_F(SelectCorpWindowTest, EntrySelectedWhenTheButtonIsPressedCounts) {
  struct Case {
    const char* label;
    // Set in turn before the button is pressed; the last one counts. {3, 0, 2, 1} ends on index 1,
    // O'Hara & Co, hence id 7.
    std::vector<int> selections;
    // Position 3 is the row with id 4, yet 3 is expected: a choice is known by its name, and the
    // first row of that name supplies the id.
    int32_t id;
  };
  const Case cases[] = {
      {"a name with a single quote", {1}, 7},
      {"changed several times", {3, 0, 2, 1}, 7},
      {"two rows of one name: the first row's id", {2}, 3},
      {"the second of two rows of one name", {3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(selectWith(conn_,
                         [&](const Window& w) {
                           for (int i : c.selections)
                             w.list->setCurrentIndex(i);
                           w.ok->click();
                         }),
              c.id);
  }
}

TEST_F(SelectCorpWindowTest, EmptyCorpGivesEmptyListAndMinusOne) {
  Value empty = target("empty.mdb", "");
  int selected = -2;
  int count = -1;
  EXPECT_EQ(selectWith(empty,
                       [&](const Window& w) {
                         count = w.list->count();
                         selected = w.list->currentIndex();
                         w.ok->click();
                       }),
            -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(selected, -1);
}

TEST_F(SelectCorpWindowTest, SecondCallShowsTheSameWindowRefilled) {
  // QPointer turns null when its widget is destroyed. Without that check a new window at the same
  // address would pass the comparison below.
  QPointer<QWidget> first;
  EXPECT_EQ(selectWith(conn_,
                       [&](const Window& w) {
                         first = w.form;
                         choose(w, 1);
                       }),
            7);

  Window second;
  QString keptChoice;
  int selected = -2;
  QStringList entries;
  EXPECT_EQ(selectWith(conn_,
                       [&](const Window& w) {
                         second = w;
                         // Has to be read before the click, which replaces it with the new choice,
                         // Acme Ltd.
                         keptChoice = w.szSelect();
                         selected = w.list->currentIndex();
                         entries = w.entries();
                         w.ok->click();
                       }),
            1);
  ASSERT_TRUE(first);
  EXPECT_EQ(second.form, first.data());
  EXPECT_EQ(keptChoice, QStringLiteral("O'Hara & Co")) << "szSelect holds the last choice";
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(entries.size(), 4);
  EXPECT_EQ(second.szSelect(), QStringLiteral("Acme Ltd"));
}

TEST_F(SelectCorpWindowTest, ClosingTheWindowOtherwiseChoosesNothing) {
  QPointer<QWidget> closed;
  EXPECT_EQ(selectWith(conn_,
                       [&](const Window& w) {
                         closed = w.form;
                         w.form->close();
                       }),
            -1);
  ASSERT_TRUE(closed) << "closing hides the window, it is not destroyed";
  EXPECT_EQ(closed->property("bExit").toInt(), 1);
  EXPECT_EQ(closed->property("szSelect").toString(), QString());
  // The window serves the next call as before.
  EXPECT_EQ(selectWith(conn_, [](const Window& w) { choose(w, 0); }), 1);
}

TEST_F(SelectCorpWindowTest, WindowLayout) {
  // The pointers are used after the call has returned, which works because the form is hidden and
  // not destroyed.
  Window seen;
  QRect frame, list, button;
  QPoint centre;
  selectWith(conn_, [&](const Window& w) {
    seen = w;
    frame = w.form->frameGeometry();
    list = w.list->geometry();
    button = w.ok->geometry();
    centre = w.form->screen()->geometry().center();
    w.ok->click();
  });
  ASSERT_TRUE(seen.form);
  QWidget& form = *seen.form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("选择帐套"));
  const Qt::WindowFlags flags = form.windowFlags();
  // Window types share bits, so the masked type is compared as a whole; testing flags & Qt::Tool
  // would also succeed for other types.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool) << "a tool window, not in the taskbar";
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                        Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
  // Twips at 15 to the pixel: client 3195 x 1170, list at 120,120 of
  // 2955 x 315, button at 885,660 of 1425 x 435.
  EXPECT_EQ(form.minimumSize(), QSize(213, 78));
  // Equal minimum and maximum fix the size: 3195 / 15 = 213 and 1170 / 15 = 78.
  EXPECT_EQ(form.maximumSize(), QSize(213, 78));
  EXPECT_EQ(list, QRect(8, 8, 197, 21));
  EXPECT_EQ(button, QRect(59, 44, 95, 29));
  // A distance of 2 allows one pixel on each axis, as halving an odd size rounds.
  EXPECT_LE((frame.center() - centre).manhattanLength(), 2) << "centred on the screen";
  EXPECT_FALSE(seen.list->isEditable());
  EXPECT_EQ(seen.ok->text(), QStringLiteral("确定"));
  EXPECT_FALSE(seen.ok->isDefault());
  EXPECT_FALSE(seen.ok->autoDefault());
}

TEST_F(SelectCorpWindowTest, InstalledChooserTakesThePlaceOfTheWindow) {
  // names.value(1) is O'Hara & Co, hence the 7 expected below; past the end of a list value()
  // gives an empty string.
  host::installCorpChooser([](const QStringList& names) { return names.value(1); });
  QObject scope;
  bool shown = false;
  QTimer::singleShot(0, &scope, [&] {
    if (QWidget* form = findWindow().form) {
      shown = true;
      form->close();
    }
  });
  EXPECT_EQ(call(molib_, QStringLiteral("Mora_SelectCorp"), conn_).toInt32(), 7);
  // A call that runs no event loop leaves the timer pending; this runs it before shown is checked
  // and before scope is destroyed.
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
}

TEST_F(SelectCorpWindowTest, OtherThreadHasNoWindowAndGetsMinusOne) {
  int32_t id = 0;
  std::thread([&] {
    id = call(molib_, QStringLiteral("Mora_SelectCorp"), conn_).toInt32();
  }).join();
  EXPECT_EQ(id, -1);
}

}  // namespace
}  // namespace mo

int main(int argc, char** argv) {
  // Qt picks its platform plug-in when the QApplication is constructed, so this must come first;
  // offscreen lets the widgets run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
