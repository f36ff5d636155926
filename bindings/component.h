// The registration exports of a component library.
//
// A component library (MoCvt.so, a driver plug-in, a field function)
// lists its classes once and exports DllRegisterServer and
// DllUnregisterServer, which the registration library calls by name:
//
//   static const mo::ComponentClass kClasses[] = {
//       {"Acme.modriver", [] { return std::make_shared<AcmeDriver>(); }},
//   };
//   MORVANE_COMPONENT_EXPORTS(kClasses)
//
// Both exports return 0 (success) as the platform's registration entry
// points do; unregistering classes that were never registered is harmless.
#pragma once

#include "classtable.h"

#include <cstdint>
#include <span>

namespace mo {

struct ComponentClass {
  const char* identifier;
  Factory factory;
};

inline int32_t registerComponentClasses(std::span<const ComponentClass> list) {
  for (const ComponentClass& c : list)
    classes::add(QString::fromUtf8(c.identifier), c.factory);
  return 0;
}

inline int32_t unregisterComponentClasses(std::span<const ComponentClass> list) {
  for (const ComponentClass& c : list)
    classes::remove(QString::fromUtf8(c.identifier));
  return 0;
}

}  // namespace mo

#define MORVANE_COMPONENT_EXPORTS(list)                                             \
  extern "C" __attribute__((visibility("default"))) int32_t DllRegisterServer() {   \
    return ::mo::registerComponentClasses(list);                                    \
  }                                                                                 \
  extern "C" __attribute__((visibility("default"))) int32_t DllUnregisterServer() { \
    return ::mo::unregisterComponentClasses(list);                                  \
  }
