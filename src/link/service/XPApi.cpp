/*
 * These are thin wrappers over the C library for strings, files, time and conversions, taking int
 * sizes and, in many cases, giving a quiet result for null or negative input. Files live in the
 * slots of a CXPFileTable and are addressed by handles that start at 1, so 0 can mean no file.
 * Strings allocated here come from new[] and belong to the caller, while XP_API_MALLOC pairs with
 * XP_API_FREE; the two must not be mixed. The text converters work on one 16-bit unit at a time
 * and do not join surrogate pairs.
 */
#include "link/service/XPApi.h"

#include "engine/XorShift.h"
#include "platform/AppPath.h"
#include "platform/FileOpen.h"
#include "platform/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <strings.h>

namespace {

constexpr int kFileSlots = CXPFileTable::kFileSlots;
// The joined path lives in a 260-byte buffer on the phone; a longer one is refused here.
constexpr std::size_t kMaxPath = 259;


// Handle h stands for slot h - 1. Anything outside 1..kFileSlots gives null just as an empty slot
// does, so callers test only the pointer.
FILE* FileOf(const CXPFileTable& files, int h)
{
    return h >= 1 && h <= kFileSlots ? files.l_file_list[h - 1] : nullptr;
}

} // namespace

// Counts bytes, not characters: a three-byte UTF-8 character adds 3.
int XP_API_STRLEN_UNICODE(const char* s)
{
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

// Neither pointer may be null, and the target must have room for the text and its terminator;
// nothing is checked here.
char* XP_API_STRCPY(char* d, const char* s)
{
    return std::strcpy(d, s);
}

char* XP_API_STRCAT(char* d, const char* s)
{
    return std::strcat(d, s);
}

// Pads with zeros up to n, but writes no terminator when the source has n or more characters:
// "abcd" with n = 3 leaves just 'a', 'b', 'c'.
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

// A negative n compares the whole strings, while 0 makes any two equal. A null on either side
// gives -1, even when both are null.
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
    // The trailing () zeroes the array, which supplies the terminator that the copy below leaves
    // out.
    char* copy = new char[n + 1]();
    std::memcpy(copy, s, n);
    return copy;
}

// Removes leading spaces only, and in place: the returned pointer is the one passed in, so an
// allocated string can still be released through it. The ranges overlap, hence memmove, and the +
// 1 brings the terminator along.
char* XP_API_STRTRIM(char* s)
{
    if (!s)
        return s;
    std::size_t lead = 0;
    while (s[lead] == ' ')
        ++lead;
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
    // The length is measured up to the terminator, so that byte survives and the string keeps its
    // length.
    if (s)
        XP_API_STRNSET(s, c, static_cast<int>(std::strlen(s)));
}

void XP_API_TOLOWER(const char* src, char* dst)
{
    if (!src || !dst)
        return;
    // The test comes after the copy, so the terminator is copied too and dst needs strlen(src) + 1
    // bytes. Only A to Z change, which leaves multi-byte UTF-8 intact.
    do {
        const char c = *src;
        *dst++ = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    } while (*src++);
}

// Copies field n, counted from 0, and returns its offset in src: "a,bc,d" with n = 1 and a comma
// gives "bc" and 2. A missing or empty field gives -1 and an empty dst.
int XP_API_PARSE_DATA(const char* src, char* dst, std::size_t dstSize, int n, char sep)
{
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
        // A field too long for dst is cut, and the returned offset does not show it.
        const std::size_t kept = length < dstSize - 1 ? length : dstSize - 1;
        std::memcpy(dst, p, kept);
        dst[kept] = '\0';
    }
    return length ? static_cast<int>(p - src) : -1;
}

// Returns 0 in every case, so a missing field shows only as an empty dst.
int getValue(const char* src, char* dst, std::size_t dstSize, int n, char sep)
{
    XP_API_PARSE_DATA(src, dst, dstSize, n, sep);
    return 0;
}

// Follows the same field rule as XP_API_PARSE_DATA but allocates the text. Once out is given, *out
// is set on each path, to an empty string on failure, so the caller can always release it with
// delete[].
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

CXPFileTable::~CXPFileTable()
{
    for (int h = 1; h <= kFileSlots; ++h)
        XP_API_FILE_CLOSE(*this, h);
}

// Takes the lowest free slot and returns its number plus one. Bad arguments, a full table, a path
// too long and a failed open all give 0.
int XP_API_FILE_OPEN(CXPFileTable& files, const char* name, const char* mode)
{
    if (!name || !mode)
        return 0;
    int slot = 0;
    while (slot < kFileSlots && files.l_file_list[slot])
        ++slot;
    if (slot == kFileSlots)
        return 0;
    const char* root = GetApplicationPath();
    const std::size_t rootLength = std::strlen(root), nameLength = std::strlen(name);
    if (rootLength + nameLength > kMaxPath) {
        GV_LOG_WARN("[XP_API] a file path of %zu characters is longer than %zu", rootLength + nameLength, kMaxPath);
        return 0;
    }
    // The two parts are joined as they stand, with no separator put between them.
    const std::string path = std::string(root) + name;
    FILE* file = OpenRegularStdio(path.c_str(), mode);
    if (!file)
        return 0;
    files.l_file_list[slot] = file;
    return slot + 1;
}

// Returns whole items, not bytes: with 10 bytes left, a size of 4 and a count of 5 give 2.
int XP_API_FILE_READ(CXPFileTable& files, void* buf, int size, int count, int h)
{
    FILE* file = FileOf(files, h);
    if (!file || !buf || size <= 0 || count <= 0)
        return 0;
    return static_cast<int>(std::fread(buf, std::size_t(size), std::size_t(count), file));
}

int XP_API_FILE_WRITE(CXPFileTable& files, const void* buf, int size, int count, int h)
{
    FILE* file = FileOf(files, h);
    if (!file || !buf || size <= 0 || count <= 0)
        return 0;
    return static_cast<int>(std::fwrite(buf, std::size_t(size), std::size_t(count), file));
}

// Leaves the position at the start, so calling it midway through a read begins the file again. A
// length of 0 also stands for a bad handle or a file of 2147483647 bytes or more.
int XP_API_FILE_GET_LENGTH(CXPFileTable& files, int h)
{
    FILE* file = FileOf(files, h);
    if (!file || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    return length > 0 && length < 0x7fffffff ? static_cast<int>(length) : 0;
}

void XP_API_FILE_CLOSE(CXPFileTable& files, int h)
{
    if (FILE* file = FileOf(files, h)) {
        std::fclose(file);
        // Clearing the slot makes a second close harmless. It also frees the handle for the next
        // open, so an old copy of it may then name another file.
        files.l_file_list[h - 1] = nullptr;
    }
}

// The monotonic clock is not moved when the system time is set. Cut to 32 bits, the value wraps
// after about 49.7 days and can be negative, so only differences between two readings mean
// anything.
int GetMSTime()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    return static_cast<int>(static_cast<uint32_t>(ms));
}

int XP_API_GET_TIME()
{
    return GetMSTime();
}

int XP_API_GET_RANDOM(const char* text)
{
    // Setting the low bit keeps the state from being zero, which a xorshift generator never
    // leaves. Seconds 100 and 101 both give the seed 101, so the same text yields the same number
    // in both.
    uint32_t state = static_cast<uint32_t>(std::time(nullptr)) | 1u;
    int sum = 0;
    for (const char* p = text; p && *p; ++p)
        sum += static_cast<signed char>(*p);
    return sum + static_cast<int>(XorShift32(state) & 0x7fffffff);
}

namespace {

// Copies text into out, cut to the size, always terminated.
char* CopyBounded(const char* text, char* out, std::size_t outSize)
{
    if (!out || !outSize)
        return out;
    const std::size_t n = std::min(std::strlen(text), outSize - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return out;
}

} // namespace

// Digits are written from the end of the buffer backwards, so they need no reversing. A base
// outside 2..36 gives an empty string.
char* XP_API_ITOA(int value, char* out, std::size_t outSize, int base)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Base 2 of the lowest value needs 32 digits, a sign and the terminator.
    char text[34];
    std::size_t at = sizeof text;
    text[--at] = '\0';
    if (base >= 2 && base <= 36) {
        // The magnitude in unsigned arithmetic, so the lowest value has one too.
        uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        // The body runs at least once, so the value 0 yields "0".
        do {
            text[--at] = kDigits[magnitude % uint32_t(base)];
            magnitude /= uint32_t(base);
        } while (magnitude);
        if (value < 0)
            text[--at] = '-';
    }
    // A number that does not fit becomes an empty string, since cut digits would read as a
    // different number: 12345 into 4 bytes gives "", not "123".
    if (out && outSize && std::strlen(text + at) >= outSize)
        at = sizeof text - 1;
    return CopyBounded(text + at, out, outSize);
}

char* XP_API_FTOA(double x, char* out, std::size_t outSize)
{
    if (out && outSize)
        std::snprintf(out, outSize, "%f", x);
    return out;
}

char* XP_API_IP_INT2STR(uint32_t address, char* out, std::size_t outSize)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address & 0xffu, (address >> 8) & 0xffu, (address >> 16) & 0xffu,
                  address >> 24);
    return CopyBounded(text, out, outSize);
}

uint32_t XP_API_IP_STR2INT(const char* text, bool* ok)
{
    if (ok)
        *ok = false;
    if (!text)
        return 0;
    uint32_t address = 0;
    const char* p = text;
    for (int part = 0; part < 4; ++part) {
        if (part > 0 && *p++ != '.')
            return 0;
        int digits = 0;
        uint32_t number = 0;
        // Up to four digits are taken so that a fourth is seen and refused below, as in "0001".
        // Leading zeros within three digits stay decimal: "010" is 10.
        while (*p >= '0' && *p <= '9' && digits < 4) {
            number = number * 10 + uint32_t(*p++ - '0');
            ++digits;
        }
        if (digits == 0 || digits > 3 || number > 255)
            return 0;
        address |= number << (8 * part);
    }
    if (*p)
        return 0;
    if (ok)
        *ok = true;
    return address;
}

// A first of 1 searches from the front; other values find the last occurrence.
const char* XP_API_STRCHR(const char* s, int c, int first)
{
    if (!s)
        return nullptr;
    return first == 1 ? std::strchr(s, c) : std::strrchr(s, c);
}

// Returns the text just behind the k-th occurrence: for "a/b/c", '/' and k = 2 that is "c". It is
// an empty string when the match was the last character.
const char* XP_API_STRCHRFIND(const char* s, int c, int k)
{
    if (!s || k < 1)
        return nullptr;
    const char* p = s;
    for (int found = 0; found < k; ++found) {
        p = std::strchr(p, c);
        if (!p)
            return nullptr;
        ++p;
    }
    return p;
}

void* XP_API_MALLOC(int size)
{
    return size > 0 ? std::malloc(std::size_t(size)) : nullptr;
}

void XP_API_FREE(void* p)
{
    std::free(p);
}

int XP_API_GetNationality(int nationality)
{
    return nationality;
}

// Converts exactly the given number of units and does not stop at a zero one. Returns the bytes
// written, without the terminator.
int ConvertUnicodeToUTF8_Old(const uint16_t* src, int units, char* dst, std::size_t dstSize)
{
    if (!dst || !dstSize)
        return 0;
    std::size_t at = 0;
    for (int i = 0; src && i < units; ++i) {
        const uint32_t u = src[i];
        unsigned char bytes[3];
        std::size_t n = 0;
        if (u < 0x80) {
            bytes[n++] = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            bytes[n++] = static_cast<unsigned char>(0xC0 | (u >> 6));
            bytes[n++] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else {
            // For example 0x20AC becomes the bytes E2 82 AC.
            bytes[n++] = static_cast<unsigned char>(0xE0 | (u >> 12));
            bytes[n++] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            bytes[n++] = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
        // A character goes in whole or not at all, so a full buffer never ends in a broken
        // sequence.
        if (at + n > dstSize - 1)
            break;
        std::memcpy(dst + at, bytes, n);
        at += n;
    }
    dst[at] = '\0';
    return static_cast<int>(at);
}

int ConvertUnicodeToUTF8(const uint16_t* src, char* dst, std::size_t dstSize)
{
    int units = 0;
    while (src && src[units])
        ++units;
    return ConvertUnicodeToUTF8_Old(src, units, dst, dstSize);
}

// Stops at length, at a zero byte, at a full buffer or at the first sequence it cannot convert,
// and returns the units written so far. The target is terminated in each case.
int UTF8ToUnicode_Old(const char* src, int length, uint16_t* dst, std::size_t dstUnits)
{
    if (!dst || !dstUnits)
        return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    std::size_t out = 0;
    int i = 0;
    // The bound is tested before the byte is read, so a sequence cut off by length does not read
    // past it.
    auto continuation = [&](int at) { return at < length && (s[at] & 0xC0) == 0x80; };
    // One unit stays reserved for the terminator. Two-byte leads start at C2 because C0 and C1
    // could only encode what fits in one byte; the A0 limit after E0 excludes over-long forms in
    // the same way.
    while (s && i < length && s[i] && out < dstUnits - 1) {
        const unsigned lead = s[i];
        uint32_t unit = 0;
        if (lead < 0x80) {
            unit = lead;
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
            unit = ((lead & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2) &&
                   (lead != 0xE0 || s[i + 1] >= 0xA0)) {
            unit = ((lead & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            i += 3;
        } else {
            // A stray continuation byte, an over-long or cut sequence, or a character no single
            // unit holds: the text ends here.
            break;
        }
        dst[out++] = static_cast<uint16_t>(unit);
    }
    dst[out] = 0;
    return static_cast<int>(out);
}

int ConvertUTF8ToUnicode(const char* src, uint16_t* dst, std::size_t dstUnits)
{
    const std::size_t length = src ? std::strlen(src) : 0;
    return UTF8ToUnicode_Old(src, length > 0x7fffffff ? 0x7fffffff : static_cast<int>(length), dst, dstUnits);
}

char* RevFromServerForName(const char* name)
{
    return XP_API_STRNEW(name);
}

// The name is copied unchanged, but into a zeroed block of 3n + 1 bytes, so the caller can let it
// grow in place to three times its length.
char* SendToServerForName(const char* name)
{
    if (!name)
        return nullptr;
    const std::size_t n = std::strlen(name);
    char* copy = new char[3 * n + 1]();
    std::memcpy(copy, name, n);
    return copy;
}
