#include "link/service/OnlineFiles.h"

#include "platform/AppPath.h"
#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFolderName[] = "CVLive_Data";

// The folder opened as a directory, refusing a link in its place; -1 when it cannot be opened.
int OpenFolder(const char* root)
{
    return ::open(OnlineDataFolder(root).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool WriteAll(int fd, const char* data, int length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(length));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= static_cast<int>(n);
    }
    return true;
}

} // namespace

std::string OnlineDataFolder(const char* root)
{
    return std::string(root ? root : GetApplicationPath()) + kFolderName + "/";
}

bool MakeOnlineDataFolder(const char* root)
{
    const std::string folder = std::string(root ? root : GetApplicationPath()) + kFolderName;
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    struct stat st {};
    return errno == EEXIST && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsSafeOnlineFileName(const char* name)
{
    if (!name || !*name)
        return false;
    const std::size_t length = strnlen(name, kOnlineFileNameMax + 1);
    if (length > static_cast<std::size_t>(kOnlineFileNameMax))
        return false;
    if (!std::strcmp(name, ".") || !std::strcmp(name, ".."))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    }
    return true;
}

bool ReadOnlineFile(const char* name, std::vector<char>& data, const char* root)
{
    data.clear();
    if (!IsSafeOnlineFileName(name))
        return false;
    const int dir = OpenFolder(root);
    if (dir < 0)
        return false;
    const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::close(dir);
    return ReadOpenedFile(fd, data, -1);
}

bool ReadOpenedFile(int fd, std::vector<char>& data, long limit)
{
    data.clear();
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (limit < 0 || st.st_size <= limit);
    char chunk[4096];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        data.insert(data.end(), chunk, chunk + n);
        ok = limit < 0 || long(data.size()) <= limit;
    }
    ::close(fd);
    if (!ok)
        data.clear();
    return ok;
}

bool WriteOnlineFile(const char* name, const void* data, int length, const char* root)
{
    if (!IsSafeOnlineFileName(name) || length < 0 || (length > 0 && !data))
        return false;
    if (!MakeOnlineDataFolder(root))
        return false;
    const int dir = OpenFolder(root);
    if (dir < 0)
        return false;
    const std::string temp = std::string(".") + name + ".tmp";
    ::unlinkat(dir, temp.c_str(), 0);
    const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = WriteAll(fd, static_cast<const char*>(data), length);
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok)
        ok = ::renameat(dir, temp.c_str(), dir, name) == 0;
    if (!ok) {
        if (fd >= 0)
            ::unlinkat(dir, temp.c_str(), 0);
        GV_LOG_WARN("[Online] %s%s could not be written", OnlineDataFolder(root).c_str(), name);
    } else {
        ::fsync(dir);
    }
    ::close(dir);
    return ok;
}

void RemoveOnlineFile(const char* name, const char* root)
{
    if (!IsSafeOnlineFileName(name))
        return;
    const int dir = OpenFolder(root);
    if (dir < 0)
        return;
    ::unlinkat(dir, name, 0);
    ::close(dir);
}

void SetAsideOnlineFile(const char* name, const char* why, const char* root)
{
    if (!IsSafeOnlineFileName(name))
        return;
    const int dir = OpenFolder(root);
    if (dir < 0)
        return;
    const std::string aside = std::string(name) + ".bad";
    if (::renameat(dir, name, dir, aside.c_str()) == 0)
        GV_LOG_WARN("[Online] %s%s is damaged (%s): kept as %s", OnlineDataFolder(root).c_str(), name, why, aside.c_str());
    ::close(dir);
}
