/*
 * Opens a file without waiting and then checks the opened descriptor itself, so the file checked
 * is the file used. OpenRegularFile and OpenRegularStdio both pass through OpenRegularFileAt,
 * which holds the rules for refusal. RegularFileSize and WhyNotReadable only look at the path and
 * open nothing.
 */
#include "platform/FileOpen.h"

#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

} // namespace

int OpenRegularFileAt(int dir, const char* name, int flags, mode_t mode, const char* shownAs)
{
    if (!name || !*name) {
        errno = ENOENT;
        return -1;
    }
    const char* shown = shownAs ? shownAs : name;
    // O_NONBLOCK makes a FIFO opened for reading return at once; for writing without a reader it
    // fails with ENXIO. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::openat(dir, name, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0) {
        // Saved before the logging, which may change errno.
        const int error = errno;
        // ELOOP can also mean too long a chain of links, so it counts as a refused link only with
        // O_NOFOLLOW.
        if (error == ELOOP && (flags & O_NOFOLLOW))
            GV_LOG_WARN("[File] %s is a link: refused", shown);
        else if (error == ENXIO || error == EWOULDBLOCK)
            GV_LOG_WARN("[File] %s is not a regular file: refused", shown);
        errno = error;
        return -1;
    }
    // Zeroed so that a failed fstat still gives KindOf a defined mode, 0, named "not a regular
    // file".
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        GV_LOG_WARN("[File] %s is %s: refused", shown, KindOf(st.st_mode));
        ::close(fd);
        // Set after the close, which could overwrite it.
        errno = EINVAL;
        return -1;
    }
    // Regular files never block; the reads and writes after this are the ordinary kind.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

int64_t RegularFileSize(const char* path)
{
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return -1;
    if (!S_ISREG(st.st_mode)) {
        GV_LOG_WARN("[File] %s is %s: refused", path, KindOf(st.st_mode));
        return -1;
    }
    return int64_t(st.st_size);
}

std::string WhyNotReadable(const char* path)
{
    struct stat st {};
    if (!path || !*path)
        return "it is missing";
    if (::stat(path, &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return "it is missing";
        return std::string("it cannot be read (") + std::strerror(error) + ")";
    }
    if (!S_ISREG(st.st_mode)) {
        const std::string kind = KindOf(st.st_mode);
        // The fallback wording is kept apart so that the message does not say "not a regular file"
        // twice.
        return kind == "not a regular file" ? "it is not a regular file" : "it is " + kind + ", not a regular file";
    }
    // AT_EACCESS tests the effective user and group, as a real open would; the default tests the
    // real ones.
    if (::faccessat(AT_FDCWD, path, R_OK, AT_EACCESS) != 0)
        return std::string("it cannot be read (") + std::strerror(errno) + ")";
    return std::string();
}

int OpenRegularFile(const char* path, int flags, mode_t mode)
{
    return OpenRegularFileAt(AT_FDCWD, path, flags, mode, path);
}

FILE* OpenRegularStdio(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    int flags = 0;
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0]) {
    case 'r': flags = update ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return nullptr;
    }
    const int fd = OpenRegularFile(path, flags, 0666);
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, mode);
    // A failed fdopen leaves the descriptor with this function; after success fclose closes it.
    if (!file)
        ::close(fd);
    return file;
}
