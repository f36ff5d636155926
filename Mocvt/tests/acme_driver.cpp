// Acme.so: a driver plug-in for the tests of the conversion entry.
//
// Its class "Acme.modriver" answers MoConvert with the six arguments of
// the driver contract: it writes one line, "Acme.modriver converts
// <sDeviceName>", through the log sink and returns 2. Given the source
// location "fail" it fails instead, so that tests can follow a plug-in
// that breaks down.
#include "component.h"
#include "object.h"

namespace {

class AcmeDriver : public mo::Object {
 public:
  mo::Value invoke(const QString& member, mo::Call kind, mo::Args args) override {
    static const mo::Dispatch<AcmeDriver> table =
        mo::Dispatch<AcmeDriver>().method("MoConvert", 6, [](AcmeDriver&, mo::Args a) {
          if (a[2].toText() == QStringLiteral("fail")) {
            throw mo::Error(mo::err::kInvalidArgument,
                            QStringLiteral("Acme.modriver cannot read the source"));
          }
          mo::call(a[5], QStringLiteral("WriteLog"),
                   QStringLiteral("Acme.modriver converts ") + a[1].toText());
          return mo::Value(int32_t{2});
        });
    return table.invoke(*this, member, kind, args);
  }
};

const mo::ComponentClass kClasses[] = {
    {"Acme.modriver", [] { return std::make_shared<AcmeDriver>(); }},
};

}  // namespace

MORVANE_COMPONENT_EXPORTS(kClasses)
