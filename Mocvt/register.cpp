// The classes of MoCvt.so, made creatable by its DllRegisterServer.
#include "component.h"

namespace {

const mo::ComponentClass kClasses[] = {
    {"MoCvt.Placeholder", [] { return mo::ObjectPtr(); }},
};

}  // namespace

MORVANE_COMPONENT_EXPORTS(kClasses)
