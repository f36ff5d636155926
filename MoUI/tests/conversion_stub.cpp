// A stand-in for MoCvt.so in the main window's tests: a component library
// whose class "Mocvt.MoLib" answers MoConvert with five texts. It writes
// the texts it got, joined by '|', as one line of Mora_Log.txt beside the
// configuration database, pumps the host's messages for a few rows of the
// table "Customer", and then behaves as the source system name says:
//   "Fail"  returns 0      "Throw"  fails the call
//   "Two"   returns 2      any other name returns 1
#include "component.h"
#include "error.h"
#include "host.h"
#include "object.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <memory>

namespace {

class StubMolib : public mo::Object {
 public:
  mo::Value invoke(const QString& name, mo::Call kind, mo::Args args) override {
    static const mo::Dispatch<StubMolib> table = mo::Dispatch<StubMolib>().method(
        "MoConvert", 5, [](StubMolib&, mo::Args a) { return convert(a); });
    return table.invoke(*this, name, kind, args);
  }

 private:
  static mo::Value convert(mo::Args a) {
    QStringList texts;
    for (size_t i = 0; i < a.size(); ++i)
      texts << a[i].toText();
    QFile log(QFileInfo(texts[0]).absolutePath() + QStringLiteral("/Mora_Log.txt"));
    if (log.open(QIODevice::Append))
      log.write((texts.join(QLatin1Char('|')) + "\n").toUtf8());
    log.close();

    for (int64_t row = 1; row <= 40; ++row) {
      mo::host::pump({QStringLiteral("Customer"), row});
      QThread::msleep(2);
    }
    const QString& device = texts[1];
    if (device == QLatin1String("Fail"))
      return mo::Value(int32_t{0});
    if (device == QLatin1String("Throw")) {
      throw mo::Error(mo::err::kDatabase, QStringLiteral("the stub's conversion failed"));
    }
    return mo::Value(int32_t{device == QLatin1String("Two") ? 2 : 1});
  }
};

const mo::ComponentClass kClasses[] = {
    {"Mocvt.MoLib", [] { return std::make_shared<StubMolib>(); }},
};

}  // namespace

MORVANE_COMPONENT_EXPORTS(kClasses)
