// Objects called by member name, the error modes and the class table.
#include "object.h"
#include "classtable.h"
#include "error.h"

#include <gtest/gtest.h>

namespace mo {
namespace {

// A small component: a counter whose Bump method changes its argument.
class Counter : public Object {
 public:
  // The member table is built on the first call and shared by all counters. The handlers therefore
  // receive the object as an argument and must not capture one.
  Value invoke(const QString& name, Call kind, Args args) override {
    static const Dispatch<Counter> table =
        Dispatch<Counter>()
            .method("Bump", 1,
                    [](Counter& self, Args a) {
                      // Writing to a[0] changes the caller's variable when one was passed. The
                      // returned total is counted separately and does not depend on the argument.
                      a[0] = Value(a[0].toInt32() + 1);
                      return Value(++self.total_);
                    })
            .method(
                "Sum", 1,
                [](Counter&, Args a) {
                  // Sum takes 1 to 3 arguments, so the loop goes by the number actually passed.
                  int32_t s = 0;
                  for (size_t i = 0; i < a.size(); ++i)
                    s += a[i].toInt32();
                  return Value(s);
                },
                3)
            .property(
                "Total", [](Counter& self) { return Value(self.total_); },
                [](Counter& self, const Value& v) { self.total_ = v.toInt32(); })
            .property("Label", [](Counter&) { return Value(QStringLiteral("counter")); });
    // The kind of call picks between method, getter and setter, and a name or argument count that
    // does not fit ends in an error naming the member.
    return table.invoke(*this, name, kind, args);
  }

 private:
  // Belongs to one object, while the member table is shared; Bump raises it and Total reads and
  // sets it.
  int32_t total_ = 0;
};

TEST(ObjectTest, MembersAreFoundWithoutRegardToCase) {
  ObjectPtr c = std::make_shared<Counter>();
  // Total is set to 41 first, so the 42 returned by Bump shows that both names reach the same
  // object.
  put(c, "TOTAL", 41);
  EXPECT_EQ(get(c, "total").toInt32(), 41);
  EXPECT_EQ(call(c, "bUMP", 0).toInt32(), 42);
  EXPECT_EQ(call(c, "Sum", 1, 2, 3).toInt32(), 6);
  // A property getter also answers a method call.
  EXPECT_EQ(call(c, "label").toText(), QStringLiteral("counter"));
}

TEST(ObjectTest, VariablesArePassedByReferenceAndTemporariesByValue) {
  ObjectPtr c = std::make_shared<Counter>();
  Value x = 10;
  // Each call adds one to the variable itself, so 10 becomes 12 after two calls.
  call(c, "Bump", x);
  call(c, "Bump", x);
  EXPECT_EQ(x.toInt32(), 12);

  const Value fixed = 5;
  call(c, "Bump", fixed);  // a const value goes through a temporary
  // Bump changed its temporary, and the constant keeps its 5.
  EXPECT_EQ(fixed.toInt32(), 5);
}

TEST(ObjectTest, UnknownMembersAndWrongArgumentCountsNameTheMember) {
  ObjectPtr c = std::make_shared<Counter>();
  const struct {
    // The call is wrapped so that the loop below can run it inside its own try block.
    std::function<void()> call;
    int32_t number;
    // The name that the description has to mention. Label can be read but has no setter, so
    // putting it counts as an unknown member, and Sum fails with 4 arguments because its limit is
    // 3.
    const char* named;
  } cases[] = {
      {[&] { call(c, "Frobnicate"); }, err::kNoSuchMember, "Frobnicate"},
      {[&] { call(c, "Bump"); }, err::kWrongArgumentCount, "Bump"},
      {[&] { call(c, "Sum", 1, 2, 3, 4); }, err::kWrongArgumentCount, "Sum"},
      {[&] { put(c, "Label", 1); }, err::kNoSuchMember, "Label"},
      {[&] { call(Value(), "Bump", 1); }, err::kObjectNotSet, ""},
  };
  for (const auto& k : cases) {
    try {
      k.call();
      ADD_FAILURE() << "no error for " << k.named;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), k.number) << k.named;
      EXPECT_TRUE(e.description().contains(QString::fromUtf8(k.named)))
          << e.description().toStdString();
    }
  }
}

// attempt() runs an action, turns a thrown Error into the pending one and returns whether the
// action succeeded.
TEST(ErrorStateTest, PendingErrorIsReplacedByALaterFailureAndCleared) {
  ErrorState err;
  // Counts the successful actions. The final 2 shows that a pending error does not keep later
  // actions from running.
  int ran = 0;
  EXPECT_TRUE(err.attempt([&] { ++ran; }));
  EXPECT_FALSE(err.pending());
  EXPECT_FALSE(err.attempt([] { throw Error(1, QStringLiteral("first")); }));
  EXPECT_TRUE(err.attempt([&] { ++ran; }));  // success does not clear
  EXPECT_TRUE(err.pending());
  EXPECT_EQ(err.description(), QStringLiteral("first"));
  // Reading Null as text fails, and this newer error takes the place of "first".
  err.attempt([] { (void)Value::null().toText(); });
  EXPECT_EQ(err.number(), err::kInvalidUseOfNull);
  err.clear();
  EXPECT_FALSE(err.pending());
  EXPECT_EQ(ran, 2);

  // A failing test runs the guarded branch; a failing value gives the fallback.
  EXPECT_TRUE(err.attemptTest([]() -> bool { throw Error(2, QStringLiteral("test")); }));
  // The guarded value throws, so the fallback -1 is returned, and error 3 replaces error 2 left by
  // the test above.
  EXPECT_EQ(err.attemptValue<int>([]() -> int { throw Error(3, QStringLiteral("v")); }, -1), -1);
  EXPECT_EQ(err.number(), 3);
}

// The built-in classes must not depend on an earlier createObject() call to get into the table.
TEST(ClassTableTest, BuiltInClassesArePresentBeforeAnyCreation) {
  for (const char* id : {"ADODB.Connection", "adodb.recordset", "Orvel.User"})
    EXPECT_TRUE(classes::contains(QString::fromUtf8(id))) << id;
  EXPECT_FALSE(classes::contains(QStringLiteral("Never.Registered")));
}

TEST(ClassTableTest, CreatesByIdentifierIgnoringCaseAndNamesUnknownOnes) {
  // The factory runs once per creation, which is why the two objects made below differ.
  classes::add(QStringLiteral("Test.Counter"), [] { return std::make_shared<Counter>(); });
  Value obj = createObject(QStringLiteral("TEST.counter"));
  EXPECT_FALSE(isNothing(obj));
  ObjectPtr other = createObject(QStringLiteral("test.COUNTER"));
  EXPECT_NE(obj.object(), other) << "every creation makes a new object";
  // release() empties the variable itself; the object held by other has its own reference and is
  // not affected.
  release(obj);
  EXPECT_TRUE(isNothing(obj));
  EXPECT_TRUE(isNothing(Value()));

  // The table outlives this test, so the class is taken out again and cannot leak into other
  // tests.
  classes::remove(QStringLiteral("Test.Counter"));
  // Removing an identifier that is not in the table does nothing and is not an error.
  classes::remove(QStringLiteral("Never.Registered"));
  try {
    createObject(QStringLiteral("Test.Counter"));
    ADD_FAILURE() << "created after removal";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), err::kCannotCreateObject);
    // The description quotes the identifier as the caller wrote it.
    EXPECT_TRUE(e.description().contains(QStringLiteral("Test.Counter")));
  }
}

}  // namespace
}  // namespace mo
