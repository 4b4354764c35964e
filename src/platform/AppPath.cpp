#include "platform/AppPath.h"

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string g_strApplicationPath;

// The running executable's folder, ending in "/" ("./" when it cannot be read). Read from the
// process itself, so the path needs no window system (the headless tools use it too).
std::string ExecutableDir()
{
    char path[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "./";
    std::string dir(path, std::size_t(n));
    const std::size_t slash = dir.rfind('/');
    return slash == std::string::npos ? "./" : dir.substr(0, slash + 1);
}

} // namespace

void setApplicationPath(const char* argv0)
{
    const char* slash = argv0 ? std::strrchr(argv0, '/') : nullptr;
    if (slash)
        g_strApplicationPath.assign(argv0, std::size_t(slash - argv0) + 1);
    else
        g_strApplicationPath = ExecutableDir();
}

const char* GetApplicationPath()
{
    return g_strApplicationPath.c_str();
}
