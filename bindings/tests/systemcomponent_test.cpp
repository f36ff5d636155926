// System components: created by identifier from a library beside
// libmobindings.so, or failing with a reason when it cannot be loaded.
#include "systemcomponent.h"
#include "error.h"

#include <gtest/gtest.h>

namespace mo {
namespace {

TEST(SystemComponentTest, AMissingLibraryOrExportFailsWithTheReason) {
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"NoSuchComponent.so", "NoSuchComponent.so"},
      {"libmobindings.so", "MorvaneCreateObject"},  // loads, but exports no factory
  };
  for (const auto& c : cases) {
    const Factory factory =
        systemComponent(QStringLiteral("Test.Component"), QString::fromUtf8(c.file));
    for (int attempt = 0; attempt < 2; ++attempt) {  // a later creation tries again
      try {
        factory();
        ADD_FAILURE() << c.file << " created an object";
      } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::kCannotCreateObject);
        EXPECT_TRUE(e.description().contains(QStringLiteral("'Test.Component'"))) << e.what();
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.reason))) << e.what();
      }
    }
  }
}

TEST(SystemComponentTest, ARegisteredClassOverridesTheBuiltInUntilRemoved) {
  struct Stub : Object {
    Value invoke(const QString&, Call, Args) override { return Value("stub"); }
  };
  const QString id = QStringLiteral("Orvel.User");
  classes::add(id, [] { return std::make_shared<Stub>(); });
  EXPECT_EQ(call(createObject(id), QStringLiteral("GetPYString"), 0x884C), Value("stub"));
  classes::remove(id);
  EXPECT_TRUE(classes::contains(id));
}

}  // namespace
}  // namespace mo
