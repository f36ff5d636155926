// System components: classes that every program of the system can create
// by identifier without registering anything ("Orvel.User").
//
// Each lives in its own library beside libmobindings.so and exports one
// factory, written with MORVANE_SYSTEM_COMPONENT(Class). The class table
// installs a built-in class whose factory loads that library at the first
// creation and from then on creates objects through the export directly.
// A missing library or export makes the creation fail with error 429
// saying why; a later creation tries the library again.
#pragma once

#include "classtable.h"

#include <memory>

namespace mo {

// The export of a system component library: stores a new object in *out.
using SystemComponentCreator = void (*)(ObjectPtr* out);
inline constexpr char kSystemComponentExport[] = "MorvaneCreateObject";

// A factory for the class `identifier` realised by the library `file`
// in the folder of libmobindings.so.
Factory systemComponent(const QString& identifier, const QString& file);

}  // namespace mo

#define MORVANE_SYSTEM_COMPONENT(Class)                                       \
  extern "C" __attribute__((visibility("default"))) void MorvaneCreateObject( \
      ::mo::ObjectPtr* out) {                                                 \
    *out = std::make_shared<Class>();                                         \
  }
