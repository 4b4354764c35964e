/*
 * Reads, writes, removes and sets aside small files in one private folder. Each operation on a
 * named file checks the name, opens the folder through OpenFolder and then works relative to that
 * descriptor, so the folder cannot be swapped between the steps of one call. The descriptor is
 * closed before the call returns; no state is kept between calls.
 */
#include "link/service/OnlineFiles.h"

#include "platform/AppPath.h"
#include "platform/FileOpen.h"
#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFolderName[] = "CVLive_Data";

// Without the trailing slash, as OpenFolder needs it; OnlineDataFolder gives the form with one.
std::string FolderPath(const char* root)
{
    return std::string(root ? root : GetApplicationPath()) + kFolderName;
}

// The folder itself opened as a directory, never through a link in its place (its path carries
// no trailing "/", which would make the kernel follow one), and only when it is the user's own;
// -1 otherwise, a refusal named in the log. Every file of the folder is opened relative to it.
int OpenFolder(const char* root)
{
    const std::string folder = FolderPath(root);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (dir < 0) {
        // The open has failed already; this look only finds the words for the log. A folder that
        // doesn't exist fails lstat too and stays unreported.
        struct stat st {};
        if (::lstat(folder.c_str(), &st) == 0)
            GV_LOG_WARN("[Online] %s is %s: refused", folder.c_str(), S_ISLNK(st.st_mode) ? "a link" : "not a folder");
        return -1;
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the answer is about the very folder that will
    // be used.
    if (::fstat(dir, &st) != 0 || st.st_uid != ::geteuid()) {
        GV_LOG_WARN("[Online] %s belongs to another user: refused", folder.c_str());
        ::close(dir);
        return -1;
    }
    return dir;
}

// A write may take only part of the data, so the loop moves on by what was accepted and repeats a
// call broken off by a signal. A length of 0 succeeds without touching data.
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
    if (::mkdir(FolderPath(root).c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    const int dir = OpenFolder(root);
    if (dir < 0)
        return false;
    // The folder and its files are the user's alone, however an earlier run or another program
    // left them.
    ::fchmod(dir, 0700);
    // closedir also closes the descriptor given to fdopendir, so the list gets a duplicate and dir
    // stays usable for the calls relative to it.
    if (DIR* list = ::fdopendir(::dup(dir))) {
        while (const dirent* entry = ::readdir(list)) {
            struct stat st {};
            if (entry->d_name[0] == '.' && (!entry->d_name[1] || !std::strcmp(entry->d_name, "..")))
                continue;
            if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
                (st.st_mode & 0777) == 0600)
                continue;
            // The entry may have changed since fstatat, so it is opened without following a link
            // and tested again before its mode is set. O_NONBLOCK keeps a FIFO put in its place
            // from blocking the open. A file that fails here is left alone and doesn't fail the
            // call.
            const int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
                    ::fchmod(fd, 0600);
                ::close(fd);
            }
        }
        ::closedir(list);
    }
    ::close(dir);
    return true;
}

bool IsSafeOnlineFileName(const char* name)
{
    if (!name || !*name)
        return false;
    // Looks at no more than kOnlineFileNameMax + 1 bytes, enough to tell that a name is too long.
    const std::size_t length = strnlen(name, kOnlineFileNameMax + 1);
    if (length > static_cast<std::size_t>(kOnlineFileNameMax))
        return false;
    if (!std::strcmp(name, ".") || !std::strcmp(name, ".."))
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        // As a signed char, a byte from 0x80 up would be negative and fail the test for control
        // characters, so UTF-8 names would be refused.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    }
    return true;
}

bool ReadOnlineFile(const char* name, std::vector<char>& data, long limit, const char* root)
{
    data.clear();
    if (!IsSafeOnlineFileName(name))
        return false;
    const int dir = OpenFolder(root);
    if (dir < 0)
        return false;
    const std::string shown = FolderPath(root) + "/" + name;
    const int fd = OpenRegularFileAt(dir, name, O_RDONLY | O_NOFOLLOW, 0, shown.c_str());
    ::close(dir);
    struct stat st {};
    // Checked here as well as in ReadOpenedFile because only here is the name known, which setting
    // the file aside needs. A failed open falls through to ReadOpenedFile, which returns false for
    // it.
    if (fd >= 0 && limit >= 0 && ::fstat(fd, &st) == 0 && st.st_size > limit) {
        ::close(fd);
        SetAsideOnlineFile(name, ("larger than " + std::to_string(limit) + " bytes").c_str(), root);
        return false;
    }
    return ReadOpenedFile(fd, data, limit);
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
        // Counted again while reading, since the file can grow after fstat. With a limit of 5000 a
        // first chunk of 4096 passes; a second full one makes 8192 and ends the loop, and the data
        // is dropped.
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
    // Made when missing; the modes are set at the start, not at every write.
    if (::mkdir(FolderPath(root).c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    const int dir = OpenFolder(root);
    if (dir < 0)
        return false;
    // "a.png" is written as ".a.png.tmp". A leftover of an interrupted run is removed first,
    // because O_EXCL refuses an existing file.
    const std::string temp = std::string(".") + name + ".tmp";
    ::unlinkat(dir, temp.c_str(), 0);
    const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ok = WriteAll(fd, static_cast<const char*>(data), length);
        // The call stands before "&& ok" here and in the next line, so the descriptor is closed
        // even after a failed write. The data must be on disk before the rename, or a crash could
        // leave the final name on an incomplete file.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok)
        ok = ::renameat(dir, temp.c_str(), dir, name) == 0;
    if (!ok) {
        // Only a temporary file created by this call is removed.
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
    // Logged only when the move worked, so a file that is already gone passes silently.
    if (::renameat(dir, name, dir, aside.c_str()) == 0)
        GV_LOG_WARN("[Online] %s%s is damaged (%s): kept as %s", OnlineDataFolder(root).c_str(), name, why, aside.c_str());
    ::close(dir);
}
