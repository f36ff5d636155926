// The built-in classes of the class table, installed at the first
// creation of any object.
#include "ado.h"
#include "classtable.h"
#include "systemcomponent.h"

namespace mo {

void registerBuiltInClasses() {
<<<<<<< HEAD
  ado::registerClasses();
=======
  // The pinyin lookup: OrvelUser.so beside libmobindings.so.
  classes::addBuiltIn(
      QStringLiteral("Orvel.User"),
      systemComponent(QStringLiteral("Orvel.User"), QStringLiteral("OrvelUser.so")));
>>>>>>> pinyin
}

}  // namespace mo
