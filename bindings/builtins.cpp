// The built-in classes of the class table, installed at the first
// creation of any object.
#include "ado.h"
#include "classtable.h"
#include "systemcomponent.h"

namespace mo {

void registerBuiltInClasses() {
  ado::registerClasses();
  // The pinyin lookup: OrvelUser.so beside libmobindings.so.
  classes::addBuiltIn(
      QStringLiteral("Orvel.User"),
      systemComponent(QStringLiteral("Orvel.User"), QStringLiteral("OrvelUser.so")));
}

}  // namespace mo
