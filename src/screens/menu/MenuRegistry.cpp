#include "screens/menu/MenuRegistry.h"

#include <cstdio>

namespace {

constexpr int kIds = 128;

// Made on first use, so that registrations of any file, in any order of static construction,
// find it ready.
struct Registry {
    MenuMaker makers[kIds] = {};
    const char* names[kIds] = {};
    char clash[96] = {};
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

bool CMenuRegistry::Register(int id, const char* className, MenuMaker maker)
{
    Registry& r = TheRegistry();
    if (id < 0 || id >= kIds || !maker || r.makers[id]) {
        std::snprintf(r.clash, sizeof r.clash, "%s for menu %d", className ? className : "?", id);
        return false;
    }
    r.makers[id] = maker;
    r.names[id] = className;
    return true;
}

MenuMaker CMenuRegistry::Find(int id)
{
    return id >= 0 && id < kIds ? TheRegistry().makers[id] : nullptr;
}

const char* CMenuRegistry::GetClassName(int id)
{
    return id >= 0 && id < kIds ? TheRegistry().names[id] : nullptr;
}

const char* CMenuRegistry::GetClash()
{
    return TheRegistry().clash;
}
