// The built-in classes of the class table, installed at the first
// creation of any object.
#include "classtable.h"

namespace mo {

void registerBuiltInClasses() {}

}  // namespace mo
