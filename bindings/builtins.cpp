// The built-in classes of the class table, installed at the first
// creation of any object.
#include "ado.h"
#include "classtable.h"

namespace mo {

void registerBuiltInClasses() {
  ado::registerClasses();
}

}  // namespace mo
