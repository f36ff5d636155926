// The classes of MoCvt.so, made creatable by its DllRegisterServer.
#include "component.h"
#include "modriver.h"
#include "molib.h"

namespace {

const mo::ComponentClass kClasses[] = {
    {"Mocvt.MoLib", [] { return std::make_shared<mo::Molib>(); }},
    {"MoCvt.modriver", [] { return std::make_shared<mo::Modriver>(); }},
};

}  // namespace

MORVANE_COMPONENT_EXPORTS(kClasses)
