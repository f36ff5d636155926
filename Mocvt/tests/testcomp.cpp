// TestComp.so: a component library for the registration tests. Its one
// class, "MorvaneTest.Doubler", has a method Twice(n) that doubles its
// by-reference argument and returns the value it had, and Register(path),
// which registers another library through this library's own Modefine.
#include "component.h"
#include "modefine.h"
#include "object.h"

#include <memory>

namespace {

class Doubler : public mo::Object {
 public:
  mo::Value invoke(const QString& name, mo::Call kind, mo::Args args) override {
    static const mo::Dispatch<Doubler> table =
        mo::Dispatch<Doubler>()
            .method("Twice", 1,
                    [](Doubler&, mo::Args a) {
                      const mo::Value before = a[0];
                      a[0] = mo::Value(before.toInt32() * 2);
                      return before;
                    })
            .method("Register", 1, [](Doubler&, mo::Args a) {
              QString path = a[0].toText();
              return mo::Value(mo::modefine::RegisterDll(path));
            });
    return table.invoke(*this, name, kind, args);
  }
};

const mo::ComponentClass kClasses[] = {
    {"MorvaneTest.Doubler", [] { return std::make_shared<Doubler>(); }},
};

}  // namespace

MORVANE_COMPONENT_EXPORTS(kClasses)
