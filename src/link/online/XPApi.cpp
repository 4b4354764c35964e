/*
 * Wraps the C library's string, stdio and clock calls behind int lengths and small integer file
 * handles. Counts are tested while still signed, since a negative one would turn into a huge
 * size_t. The field splitters walk a text by separator and return a position along with the copy.
 * An open file occupies a slot of one shared table from XP_API_FILE_OPEN until XP_API_FILE_CLOSE,
 * and the read, write and length calls look it up there. The plain copy, append and compare
 * wrappers pass their pointers on unchecked, so these must not be null.
 */
#include "link/online/XPApi.h"

#include "engine/XorShift.h"
#include "platform/AppPath.h"
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <strings.h>

namespace {

constexpr int kFileSlots = 8;
// The joined path lives in a 260-byte buffer on the phone; a longer one is refused here.
constexpr std::size_t kMaxPath = 259;

FILE* l_file_list[kFileSlots];
std::atomic<int> l_clockOffset {0};

// Maps handles 1 to 8 to slots 0 to 7; a handle out of range and a free slot both give null, which
// callers treat as no file.
FILE* FileOf(int h)
{
    return h >= 1 && h <= kFileSlots ? l_file_list[h - 1] : nullptr;
}

} // namespace

int XP_API_STRLEN_UNICODE(const char* s)
{
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

char* XP_API_STRCPY(char* d, const char* s)
{
    return std::strcpy(d, s);
}

char* XP_API_STRCAT(char* d, const char* s)
{
    return std::strcat(d, s);
}

// As with strncpy, a source of n or more characters leaves d without a terminator.
char* XP_API_STRNCPY(char* d, const char* s, int n)
{
    return n > 0 ? std::strncpy(d, s, std::size_t(n)) : d;
}

const char* XP_API_STRSTR(const char* s, const char* p)
{
    return s && p ? std::strstr(s, p) : nullptr;
}

int XP_API_STRNCMP(const char* a, const char* b, int n)
{
    return n > 0 ? std::strncmp(a, b, std::size_t(n)) : 0;
}

int XP_API_STRCMP_UNICODE(const char* a, const char* b)
{
    return std::strcmp(a, b);
}

void* XP_API_MEMSET(void* p, int c, int n)
{
    return n > 0 ? std::memset(p, c, std::size_t(n)) : p;
}

void* XP_API_MEMCPY(void* d, const void* s, int n)
{
    if (n > 0)
        std::memcpy(d, s, std::size_t(n));
    return d;
}

int XP_API_STRICMP(const char* a, const char* b, int n)
{
    if (!a || !b)
        return -1;
    return n < 0 ? strcasecmp(a, b) : strncasecmp(a, b, std::size_t(n));
}

int XP_API_ATOI(const char* s)
{
    return s ? std::atoi(s) : 0;
}

double XP_API_ATOF(const char* s)
{
    return s ? std::atof(s) : 0.0;
}

char* XP_API_STRNEW(const char* s)
{
    if (!s)
        return nullptr;
    const std::size_t n = std::strlen(s);
    char* copy = new char[n + 1]();
    std::memcpy(copy, s, n);
    return copy;
}

char* XP_API_STRTRIM(char* s)
{
    if (!s)
        return s;
    std::size_t lead = 0;
    while (s[lead] == ' ')
        ++lead;
    // The ranges overlap, hence memmove; the + 1 brings the terminator along.
    if (lead)
        std::memmove(s, s + lead, std::strlen(s + lead) + 1);
    return s;
}

void XP_API_STRNSET(char* s, int c, int n)
{
    if (s && n > 0)
        std::memset(s, c, std::size_t(n));
}

void XP_API_STRSET(char* s, int c)
{
    if (s)
        XP_API_STRNSET(s, c, static_cast<int>(std::strlen(s)));
}

// Changes A to Z only, whatever the locale. The loop ends after copying the NUL, so dst needs
// strlen(src) + 1 bytes.
void XP_API_TOLOWER(const char* src, char* dst)
{
    if (!src || !dst)
        return;
    do {
        const char c = *src;
        *dst++ = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    } while (*src++);
}

int XP_API_PARSE_DATA(const char* src, char* dst, std::size_t dstSize, int n, char sep)
{
    // Emptied before any early return, so getValue's callers, who get no error code, find an empty
    // text for a missing field.
    if (dst && dstSize)
        dst[0] = '\0';
    if (!src || n < 0)
        return -1;
    const char* p = src;
    for (int field = 0; field < n; ++field) {
        p = std::strchr(p, sep);
        if (!p)
            return -1;
        ++p;
    }
    const char* end = std::strchr(p, sep);
    const std::size_t length = end ? std::size_t(end - p) : std::strlen(p);
    if (dst && dstSize) {
        const std::size_t kept = length < dstSize - 1 ? length : dstSize - 1;
        std::memcpy(dst, p, kept);
        dst[kept] = '\0';
    }
    // With "a||bc" and '|', field 2 returns 3 and field 1, being empty, returns -1.
    return length ? static_cast<int>(p - src) : -1;
}

int getValue(const char* src, char* dst, std::size_t dstSize, int n, char sep)
{
    XP_API_PARSE_DATA(src, dst, dstSize, n, sep);
    return 0;
}

int XP_API_PARSE_DATA_NEW(const char* src, char** out, int n, char sep)
{
    if (!out)
        return -1;
    const char* p = src;
    for (int field = 0; p && field < n; ++field) {
        p = std::strchr(p, sep);
        if (p)
            ++p;
    }
    // A failure still allocates, so the caller has an array to delete[] after every call with a
    // non-null out.
    if (!p || n < 0) {
        *out = new char[1]();
        return -1;
    }
    const char stop[2] = {sep, '\0'};
    const std::size_t length = std::strcspn(p, stop);
    *out = new char[length + 1]();
    std::copy(p, p + length, *out);
    return length ? static_cast<int>(p - src) : -1;
}

int XP_API_FILE_OPEN(const char* name, const char* mode)
{
    if (!name || !mode)
        return 0;
    int slot = 0;
    while (slot < kFileSlots && l_file_list[slot])
        ++slot;
    if (slot == kFileSlots)
        return 0;
    const char* root = GetApplicationPath();
    const std::size_t rootLength = std::strlen(root), nameLength = std::strlen(name);
    if (rootLength + nameLength > kMaxPath) {
        GV_LOG_WARN("[XP_API] a file path of %zu characters is longer than %zu", rootLength + nameLength, kMaxPath);
        return 0;
    }
    // Joined without adding a separator between root and name.
    const std::string path = std::string(root) + name;
    FILE* file = std::fopen(path.c_str(), mode);
    if (!file)
        return 0;
    l_file_list[slot] = file;
    return slot + 1;
}

int XP_API_FILE_READ(void* buf, int size, int count, int h)
{
    FILE* file = FileOf(h);
    if (!file || !buf || size <= 0 || count <= 0)
        return 0;
    // Counts whole items, not bytes: 22 bytes left, read as 10 items of 4, give 5.
    return static_cast<int>(std::fread(buf, std::size_t(size), std::size_t(count), file));
}

int XP_API_FILE_WRITE(const void* buf, int size, int count, int h)
{
    FILE* file = FileOf(h);
    if (!file || !buf || size <= 0 || count <= 0)
        return 0;
    return static_cast<int>(std::fwrite(buf, std::size_t(size), std::size_t(count), file));
}

int XP_API_FILE_GET_LENGTH(int h)
{
    FILE* file = FileOf(h);
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    // An empty file, a failed call and a length that doesn't fit all give 0.
    return length > 0 && length < 0x7fffffff ? static_cast<int>(length) : 0;
}

void XP_API_FILE_CLOSE(int h)
{
    if (FILE* file = FileOf(h)) {
        std::fclose(file);
        // Frees the slot for the next open, which may hand out the same handle number again.
        l_file_list[h - 1] = nullptr;
    }
}

int GetMSTime()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    // Wraps after about 49.7 days and turns negative halfway, so compare times through
    // XP_API_ELAPSED, not directly.
    return static_cast<int>(static_cast<uint32_t>(ms) + static_cast<uint32_t>(l_clockOffset.load()));
}

void XP_API_SetClockOffset(int ms)
{
    // Replaces the earlier offset rather than adding to it: 1000 set twice stays 1000.
    l_clockOffset.store(ms);
}

int XP_API_GET_TIME()
{
    return GetMSTime();
}

int XP_API_GET_RANDOM(const char* text)
{
    // The | 1 keeps the seed from being zero, a state xorshift never leaves. Seeding happens on
    // each call, so calls within one second start from the same seed.
    uint32_t state = static_cast<uint32_t>(std::time(nullptr)) | 1u;
    int sum = 0;
    for (const char* p = text; p && *p; ++p)
        sum += static_cast<signed char>(*p);
    return sum + static_cast<int>(XorShift32(state) & 0x7fffffff);
}
