#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <cstdio>

// Open flags shared by CRawFile and CFileStream. When several are set, create wins over
// read-write, and read-write over append.
enum {
    FILE_OPEN_READ = 1,      // "rb"
    FILE_OPEN_READWRITE = 2, // "rb+"
    FILE_OPEN_CREATE = 4,    // "wb": create or truncate
    FILE_OPEN_APPEND = 8,    // "ab"
};

// CRawFile: the thin wrapper over a C file that CFileStream and the pack reader use. Paths are
// taken relative to the module path, which is empty on this platform. Owned by value by its
// stream.
class CRawFile {
public:
    CRawFile() {}
    virtual ~CRawFile();

    bool Open(const char* path, int flags);
    bool OpenNewDB(const char* path, int flags);
    int32_t Read(void* dst, int32_t count);
    int32_t Write(const void* src, int32_t count);
    int32_t GetPosition();
    int32_t GetLength();
    // whence: 0 start, 1 current, 2 end. 1 on success.
    int Seek(int32_t offset, int whence);
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    // Replaces the file at path with the given bytes: they are written to a temporary file in
    // the same folder, flushed to the disk and renamed over the old file, so an interrupted
    // write leaves the previous file whole. true when the new file is in place. Blocks of
    // kSparseBlock bytes that are all zeros are left as holes; with `written` (one flag a block)
    // a block flagged 0 is known to be zeros and is not even read.
    static constexpr int32_t kSparseBlock = 4096;
    static bool ReplaceFile(const char* path, const void* data, int32_t size,
                            const std::vector<uint8_t>* written = nullptr);
    // Creates the file when it is missing, without touching an existing one.
    static bool EnsureFile(const char* path);
    // The size of the file at path; -1 when there is none (or it cannot be measured).
    static int64_t FileSize(const char* path);
    // Renames a file, replacing what is at the new name. true on success.
    static bool RenameFile(const char* from, const char* to);
    // Keeps a damaged file aside under path + ".damaged" (then ".damaged1", ...), never over an
    // earlier one; the name it now has, or an empty string when it could not be moved.
    static std::string KeepAside(const std::string& path);
    // The name KeepAside would give the file now.
    static std::string AsideName(const std::string& path);

    // For tests: called once the temporary file of ReplaceFile is written and flushed, just
    // before it replaces the target. Answering false abandons the replace there, leaving the
    // temporary file behind, as a program killed at that moment would.
    typedef bool (*ReplaceHook)(const char* tempPath);
    static void SetReplaceHook(ReplaceHook hook);

private:
    FILE* m_pFile = nullptr;
};

// Cuts the module path after its last backslash. It starts empty, and stays so here.
void InitModulePath();
