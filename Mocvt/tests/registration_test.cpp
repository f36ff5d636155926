// RegisterDll/UnregisterDll through the registration library kestral.so,
// with the test component library TestComp.so.
#include "classtable.h"
#include "error.h"
#include "modefine.h"
#include "modefine_testing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace mo {
namespace {

const QString kDoubler = QStringLiteral("MorvaneTest.Doubler");

int32_t createErrorNumber(const QString& identifier) {
  try {
    createObject(identifier);
    return 0;
  } catch (const Error& e) {
    return e.number();
  }
}

// Every test starts bound to the kestral.so of the build, with the test
// class not registered (the tests may share one process).
class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    modefine::testing::bindRegistrationLibrary(KESTRAL_FILE);
    classes::remove(kDoubler);
  }
  void TearDown() override { modefine::testing::bindRegistrationLibrary({}); }
};

TEST_F(RegistrationTest, RegisteredClassIsCreatableAndChangesByReferenceArguments) {
  QString path = QStringLiteral(TESTCOMP_FILE);
  ASSERT_EQ(createErrorNumber(kDoubler), err::kCannotCreateObject);

  ASSERT_NE(modefine::RegisterDll(path), 0);
  EXPECT_EQ(path, QStringLiteral(TESTCOMP_FILE));
  ObjectPtr doubler = createObject(QStringLiteral("morvanetest.DOUBLER"));
  Value n = 21;
  EXPECT_EQ(call(doubler, "Twice", n).toInt32(), 21);
  EXPECT_EQ(n.toInt32(), 42);

  modefine::UnregisterDll(path);
  EXPECT_EQ(createErrorNumber(kDoubler), err::kCannotCreateObject);
  // An object that outlives the registration keeps working: the library
  // stays loaded.
  call(doubler, "Twice", n);
  EXPECT_EQ(n.toInt32(), 84);

  // Registering again makes the class creatable again.
  ASSERT_NE(modefine::RegisterDll(path), 0);
  EXPECT_TRUE(classes::contains(kDoubler));
}

TEST_F(RegistrationTest, UnregisteringWhatWasNeverRegisteredIsHarmless) {
  QString component = QStringLiteral(TESTCOMP_FILE);
  QString missing = QStringLiteral("/nonexistent/TestComp.so");
  EXPECT_NO_THROW(modefine::UnregisterDll(component));
  EXPECT_NO_THROW(modefine::UnregisterDll(component));
  EXPECT_EQ(modefine::UnregisterDll(missing), 0);
  EXPECT_FALSE(classes::contains(kDoubler));
  EXPECT_NE(modefine::RegisterDll(component), 0);
  EXPECT_TRUE(classes::contains(kDoubler));
}

TEST_F(RegistrationTest, FilesThatAreNotComponentLibrariesAreRefused) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString textFile = dir.filePath(QStringLiteral("notes.so"));
  std::ofstream(textFile.toStdString()) << "not a library\n";

  const struct {
    const char* what;
    QString path;
  } cases[] = {
      {"missing file", QStringLiteral("/nonexistent/TestComp.so")},
      {"empty path", QString()},
      {"a file that is no library", textFile},
      {"a library without entry points", QStringLiteral(KESTRAL_FILE)},
      // Its dependency TestComp.so has entry points; they are not its own.
      {"a library linking a component library", QStringLiteral(NOTACOMPONENT_FILE)},
  };
  for (const auto& c : cases) {
    QString path = c.path;
    EXPECT_EQ(modefine::RegisterDll(path), 0) << c.what;
  }
  EXPECT_FALSE(classes::contains(kDoubler));
}

TEST_F(RegistrationTest, MissingRegistrationLibraryOrExportIsAnError) {
  const struct {
    const char* library;
    int32_t number;
    const char* named;
  } cases[] = {
      {"/nonexistent/kestral.so", err::kFileNotFound, "/nonexistent/kestral.so"},
      // A real library that lacks the registration exports.
      {TESTCOMP_FILE, err::kFileBindingFailed, "VBRegsvr32"},
  };
  for (const auto& c : cases) {
    modefine::testing::bindRegistrationLibrary(c.library);
    QString path = QStringLiteral(TESTCOMP_FILE);
    try {
      modefine::RegisterDll(path);
      ADD_FAILURE() << "no error binding " << c.library;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.library;
      EXPECT_TRUE(e.description().contains(QLatin1StringView(c.named)))
          << e.description().toStdString();
    }
  }
  QString path = QStringLiteral(TESTCOMP_FILE);
  try {
    modefine::UnregisterDll(path);
    ADD_FAILURE() << "no error for a missing VBUnregsvr32";
  } catch (const Error& e) {
    EXPECT_TRUE(e.description().contains(QLatin1StringView("VBUnregsvr32")));
  }
}

// The binding looks for kestral.so in the folder of the module that
// carries Modefine: the program, or a component library.
TEST_F(RegistrationTest, RegistrationLibraryIsLookedForBesideTheModule) {
  modefine::testing::bindRegistrationLibrary({});
  QString path = QStringLiteral(TESTCOMP_FILE);
  try {
    modefine::RegisterDll(path);
    ADD_FAILURE() << "found a kestral.so beside the test program";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), err::kFileNotFound);
    EXPECT_TRUE(e.description().contains(QStringLiteral(TEST_PROGRAM_FOLDER "/kestral.so")))
        << e.description().toStdString();
  }

  // A copy of TestComp.so in a folder of its own registers through the
  // kestral.so beside it, once there is one.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString copy = dir.filePath(QStringLiteral("TestComp.so"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(TESTCOMP_FILE), copy));
  modefine::testing::bindRegistrationLibrary(KESTRAL_FILE);
  path = copy;
  ASSERT_NE(modefine::RegisterDll(path), 0);
  ObjectPtr doubler = createObject(kDoubler);
  Value other = QStringLiteral(NOTACOMPONENT_FILE);
  try {
    call(doubler, "Register", other);
    ADD_FAILURE() << "found a kestral.so beside the copy";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), err::kFileNotFound);
    EXPECT_TRUE(e.description().contains(dir.filePath(QStringLiteral("kestral.so"))))
        << e.description().toStdString();
  }
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(KESTRAL_FILE), dir.filePath(QStringLiteral("kestral.so"))));
  // A failed binding is tried again; NotAComponent.so is then refused by
  // the registration library itself.
  EXPECT_EQ(call(doubler, "Register", other).toInt32(), 0);
}

// A path with Chinese characters goes to the registration library in the
// locale's code page and comes back unchanged. The folder is made with the
// code page's bytes, so only a correctly converted path finds the library.
struct CodePageCase {
  const char* locale;
  const char* folderBytes;  // "组件" in the locale's code page
};

void PrintTo(const CodePageCase& c, std::ostream* os) {
  *os << c.locale;
}

class RegistrationCodePageTest : public RegistrationTest,
                                 public ::testing::WithParamInterface<CodePageCase> {
 protected:
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    RegistrationTest::TearDown();
  }

  // Switches to the locale; a missing zh_CN.GBK is made with localedef
  // into a private folder when the locale sources are installed.
  bool useLocale(const char* name) {
    if (std::setlocale(LC_ALL, name) != nullptr)
      return true;
    if (!locales_.isValid())
      return false;
    const std::string command = "localedef -f GBK -i zh_CN '" +
                                locales_.filePath(QStringLiteral("zh_CN.GBK")).toStdString() +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
      return false;
    // LOCPATH replaces the system's locales, so it is set only while this
    // locale is loaded.
    const char* previous = std::getenv("LOCPATH");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("LOCPATH", locales_.path().toLocal8Bit().constData(), 1);
    const bool ok = std::setlocale(LC_ALL, name) != nullptr;
    if (previous != nullptr) {
      setenv("LOCPATH", saved.c_str(), 1);
    } else {
      unsetenv("LOCPATH");
    }
    return ok;
  }

  QTemporaryDir locales_;
};

TEST_P(RegistrationCodePageTest, NonAsciiPathSurvivesTheRoundTrip) {
  const CodePageCase& c = GetParam();
  if (!useLocale(c.locale))
    GTEST_SKIP() << "locale " << c.locale << " is not available";

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::filesystem::path folder =
      std::filesystem::path(dir.path().toStdString()) / c.folderBytes;
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(TESTCOMP_FILE, folder / "TestComp.so");

  const QString original = dir.path() + QStringLiteral("/组件/TestComp.so");
  QString path = original;
  ASSERT_NE(modefine::RegisterDll(path), 0);
  EXPECT_EQ(path, original);
  EXPECT_TRUE(classes::contains(kDoubler));
  modefine::UnregisterDll(path);
  EXPECT_EQ(path, original);
  EXPECT_FALSE(classes::contains(kDoubler));
}

INSTANTIATE_TEST_SUITE_P(Locales, RegistrationCodePageTest,
                         ::testing::Values(CodePageCase{"C.UTF-8", "\xE7\xBB\x84\xE4\xBB\xB6"},
                                           CodePageCase{"zh_CN.GBK", "\xD7\xE9\xBC\xFE"}),
                         [](const auto& info) {
                           return std::string(info.param.locale[0] == 'C' ? "Utf8" : "Gbk");
                         });

}  // namespace
}  // namespace mo
