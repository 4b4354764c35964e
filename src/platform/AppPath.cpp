#include "platform/AppPath.h"

#include <string>

namespace {
std::string& Path()
{
    static std::string path = "./";
    return path;
}
} // namespace

const char* GetApplicationPath()
{
    return Path().c_str();
}

void SetApplicationPathForTest(const char* path)
{
    Path() = path;
}
