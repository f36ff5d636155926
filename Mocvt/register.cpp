// The classes of MoCvt.so, made creatable by its DllRegisterServer.
#include "component.h"
#include "modriver.h"
#include "molib.h"
#include "mora_namepy.h"

namespace {

const mo::ComponentClass kClasses[] = {
    {"Mocvt.MoLib", [] { return std::make_shared<mo::Molib>(); }},
    {"MoCvt.modriver", [] { return std::make_shared<mo::Modriver>(); }},
    {"MoCvt.Mora_NamePY", [] { return std::make_shared<mo::Mora_NamePY>(); }},
};

}  // namespace

MORVANE_COMPONENT_EXPORTS(kClasses)
