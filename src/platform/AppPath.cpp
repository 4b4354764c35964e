#include "platform/AppPath.h"

#include "platform/Platform.h"

#include <cstring>
#include <string>

namespace {

std::string g_strApplicationPath;

} // namespace

void setApplicationPath(const char* argv0)
{
    const char* slash = argv0 ? std::strrchr(argv0, '/') : nullptr;
    if (slash)
        g_strApplicationPath.assign(argv0, std::size_t(slash - argv0) + 1);
    else
        g_strApplicationPath = CPlatform::GetExecutableDir();
}

const char* GetApplicationPath()
{
    return g_strApplicationPath.c_str();
}
