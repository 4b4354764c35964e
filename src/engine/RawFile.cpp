#include "engine/RawFile.h"

#include "platform/FileOpen.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CRawFile::ReplaceHook s_ReplaceHook = nullptr;

// Prefix of every path the file layer opens. Held as a string so that no install path,
// however long, overruns a fixed buffer.
std::string& ModulePath()
{
    static std::string path;
    return path;
}

// Writes size bytes to a new, empty file, leaving the blocks that are all zeros as holes: a save
// image is 8 MB of which a few hundred KB are used, and it is written whole at each save point.
// The file reads back byte for byte the same; where the file system keeps no holes, the length
// set at the end fills them with zeros.
bool WriteSparse(int fd, const unsigned char* data, int32_t size, const std::vector<uint8_t>* written)
{
    constexpr int32_t kBlock = CRawFile::kSparseBlock;
    static const unsigned char kZeros[kBlock] = {};
    auto blockAt = [&](int32_t at) { return size - at < kBlock ? size - at : kBlock; };
    // A block known to be zeros is not read: it may be memory that was never touched.
    auto zerosAt = [&](int32_t at) {
        const size_t block = size_t(at / kBlock);
        if (written && block < written->size() && !(*written)[block])
            return true;
        return std::memcmp(data + at, kZeros, size_t(blockAt(at))) == 0;
    };
    for (int32_t at = 0; at < size;) {
        if (zerosAt(at)) {
            at += blockAt(at);
            continue;
        }
        // A run of blocks that hold data, written at once.
        int32_t end = at;
        while (end < size && !zerosAt(end))
            end += blockAt(end);
        while (at < end) {
            const ssize_t n = ::pwrite(fd, data + at, size_t(end - at), off_t(at));
            if (n <= 0)
                return false;
            at += int32_t(n);
        }
    }
    return ::ftruncate(fd, off_t(size)) == 0;
}

std::string FullPath(const char* path)
{
    return ModulePath() + path;
}

const char* ModeForFlags(int flags)
{
    if (flags & FILE_OPEN_CREATE)
        return "wb";
    if (flags & FILE_OPEN_READWRITE)
        return "rb+";
    if (flags & FILE_OPEN_APPEND)
        return "ab";
    if (flags & FILE_OPEN_READ)
        return "rb";
    return nullptr;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

void InitModulePath()
{
    std::string& path = ModulePath();
    size_t cut = path.rfind('\\');
    path.erase(cut == std::string::npos ? 0 : cut + 1);
}

CRawFile::~CRawFile()
{
    Close();
}

bool CRawFile::Open(const char* path, int flags)
{
    Close();
    const char* mode = ModeForFlags(flags);
    if (!path || !mode)
        return false;
    m_pFile = OpenRegularStdio(FullPath(path).c_str(), mode);
    return m_pFile != nullptr;
}

bool CRawFile::OpenNewDB(const char* path, int flags)
{
    return Open(path, flags);
}

int32_t CRawFile::Read(void* dst, int32_t count)
{
    if (!m_pFile || !dst || count <= 0)
        return 0;
    return static_cast<int32_t>(std::fread(dst, 1, static_cast<size_t>(count), m_pFile));
}

int32_t CRawFile::Write(const void* src, int32_t count)
{
    if (!m_pFile || !src || count <= 0)
        return 0;
    return static_cast<int32_t>(std::fwrite(src, 1, static_cast<size_t>(count), m_pFile));
}

int32_t CRawFile::GetPosition()
{
    if (!m_pFile)
        return 0;
    long p = std::ftell(m_pFile);
    if (p < 0)
        return 0;
    return p > INT32_MAX ? INT32_MAX : static_cast<int32_t>(p);
}

int32_t CRawFile::GetLength()
{
    if (!m_pFile)
        return 0;
    long here = std::ftell(m_pFile);
    if (here < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(m_pFile);
    std::fseek(m_pFile, here, SEEK_SET);
    if (end < 0)
        return 0;
    // Larger files cannot be addressed by the 32-bit stream interface.
    return end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
}

int CRawFile::Seek(int32_t offset, int whence)
{
    if (!m_pFile)
        return 0;
    int origin;
    switch (whence) {
    case 0: origin = SEEK_SET; break;
    case 1: origin = SEEK_CUR; break;
    case 2: origin = SEEK_END; break;
    default: return 0;
    }
    return std::fseek(m_pFile, offset, origin) == 0 ? 1 : 0;
}

void CRawFile::Close()
{
    if (!m_pFile)
        return;
    std::fflush(m_pFile);
    std::fclose(m_pFile);
    m_pFile = nullptr;
}

bool CRawFile::ReplaceFile(const char* path, const void* data, int32_t size, const std::vector<uint8_t>* written)
{
    if (!path || size < 0 || (size > 0 && !data))
        return false;
    std::string target = FullPath(path);
    std::string temp = target + ".tmp";

    FILE* f = OpenRegularStdio(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = WriteSparse(fileno(f), static_cast<const unsigned char*>(data), size, written);
    ok = ok && fsync(fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    if (ok && s_ReplaceHook && !s_ReplaceHook(temp.c_str()))
        return false;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here leaves the new file in place.
    int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

bool CRawFile::EnsureFile(const char* path)
{
    if (!path)
        return false;
    FILE* f = OpenRegularStdio(FullPath(path).c_str(), "ab");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

int64_t CRawFile::FileSize(const char* path)
{
    return path ? RegularFileSize(FullPath(path).c_str()) : -1;
}

bool CRawFile::RenameFile(const char* from, const char* to)
{
    return from && to && std::rename(FullPath(from).c_str(), FullPath(to).c_str()) == 0;
}

std::string CRawFile::AsideName(const std::string& path)
{
    std::string aside;
    for (int n = 0; n < 100; ++n) {
        aside = path + (n == 0 ? std::string(".damaged") : ".damaged" + std::to_string(n));
        if (FileSize(aside.c_str()) < 0)
            break;
    }
    return aside;
}

std::string CRawFile::KeepAside(const std::string& path)
{
    const std::string aside = AsideName(path);
    return RenameFile(path.c_str(), aside.c_str()) ? aside : std::string();
}

void CRawFile::SetReplaceHook(ReplaceHook hook)
{
    s_ReplaceHook = hook;
}
