/*
 * Gives a test its own scratch directory and reads or writes whole files in one call, with file
 * errors told by the return value.
 */
#include "support/TestFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace gvtest {

TempDir::TempDir()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/gvtest.XXXXXX";
    const char* made = mkdtemp(pattern);
    // When no directory can be made, the shared /tmp stands in, and the destructor must leave that
    // one alone.
    m_path = made ? made : "/tmp";
}

TempDir::~TempDir()
{
    if (m_path != "/tmp") {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return true;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty vector leaves an empty file and counts as written.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace gvtest
