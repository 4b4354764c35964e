#pragma once
// The thin portable layer the online client and the online screens reach the C library through:
// byte-string helpers, the field splitter every reply parser uses, eight-slot file tables
// rooted in the application folder, the millisecond clock every online time-out is measured
// against, and a random helper. Main thread only; the socket workers never touch a file table.
//
// Texts are 8-bit byte strings ending in NUL throughout.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

int XP_API_STRLEN_UNICODE(const char* s);
char* XP_API_STRCPY(char* d, const char* s);
char* XP_API_STRCAT(char* d, const char* s);
char* XP_API_STRNCPY(char* d, const char* s, int n);
const char* XP_API_STRSTR(const char* s, const char* p);
int XP_API_STRNCMP(const char* a, const char* b, int n);
int XP_API_STRCMP_UNICODE(const char* a, const char* b);
void* XP_API_MEMSET(void* p, int c, int n);
void* XP_API_MEMCPY(void* d, const void* s, int n);
// -1 when a or b is null; a case-insensitive comparison of the whole texts when n is negative,
// else of at most n characters.
int XP_API_STRICMP(const char* a, const char* b, int n);
// 0 for a null text.
int XP_API_ATOI(const char* s);
double XP_API_ATOF(const char* s);
// A new zero-filled array of length + 1 holding a copy of s (freed with delete[]); null for null.
char* XP_API_STRNEW(const char* s);
// Removes leading spaces in place and returns s; trailing ones stay.
char* XP_API_STRTRIM(char* s);
void XP_API_STRNSET(char* s, int c, int n);
void XP_API_STRSET(char* s, int c);
void XP_API_TOLOWER(const char* src, char* dst);

// Field n (from 0) of src, fields separated by sep, copied into dst and terminated; a field
// longer than dstSize - 1 is cut, so a hostile reply never writes past dst. Returns the index in
// src of the field's first character, or -1 when the field is empty or missing (dst empty).
int XP_API_PARSE_DATA(const char* src, char* dst, std::size_t dstSize, int n, char sep);
// The same copy; always 0.
int getValue(const char* src, char* dst, std::size_t dstSize, int n, char sep);
// A new zero-filled array holding field n (freed with delete[]; an empty array for a missing
// field); returns the field's start index or -1.
int XP_API_PARSE_DATA_NEW(const char* src, char** out, int n, char sep);

// Files of the application folder, in an eight-slot table its user owns: handles are slot + 1;
// 0 means no file. The files still open close with the table.
class CXPFileTable {
public:
    static constexpr int kFileSlots = 8;

    CXPFileTable() = default;
    ~CXPFileTable();
    CXPFileTable(const CXPFileTable&) = delete;
    CXPFileTable& operator=(const CXPFileTable&) = delete;

    std::FILE* l_file_list[kFileSlots] = {};
};

int XP_API_FILE_OPEN(CXPFileTable& files, const char* name, const char* mode);
int XP_API_FILE_READ(CXPFileTable& files, void* buf, int size, int count, int h);
int XP_API_FILE_WRITE(CXPFileTable& files, const void* buf, int size, int count, int h);
// The file's length; the position is left at the start.
int XP_API_FILE_GET_LENGTH(CXPFileTable& files, int h);
void XP_API_FILE_CLOSE(CXPFileTable& files, int h);

// Milliseconds of a clock that only runs forward, as a wrapping signed 32-bit count. The online
// code reads it through its socket layer's clock (CVXPlayerSocketFactory::GetTime), which tests
// move forward.
int XP_API_GET_TIME();
int GetMSTime();
// now - then in wrap-around arithmetic: a wrap of the count never stops a time-out.
inline int XP_API_ELAPSED(int now, int then)
{
    return static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}
// The sum of the text's bytes (signed) plus one draw of the online client's own generator,
// seeded from the calendar time. It leaves the game's generators alone.
int XP_API_GET_RANDOM(const char* text);

// The layer's number, address and character helpers (the online screens and the lobby may use
// them). Every one that writes text is bounded by its destination's size and always terminates
// it (nothing is written when the size is 0).

// value in base 2..36 with the digits 0-9 then A-Z, a leading minus sign for a negative value and
// a single 0 for zero; an empty text for another base or when the digits do not fit. Returns out.
char* XP_API_ITOA(int value, char* out, std::size_t outSize, int base);
// x as "%f" (cut to the size). Returns out.
char* XP_API_FTOA(double x, char* out, std::size_t outSize);
// An IPv4 address held with its first dotted part in the lowest byte, as "a.b.c.d".
char* XP_API_IP_INT2STR(uint32_t address, char* out, std::size_t outSize);
// The inverse: exactly four dotted decimal numbers of 0..255, nothing before or after. Any other
// text is refused: 0, with *ok false (when ok is given).
uint32_t XP_API_IP_STR2INT(const char* text, bool* ok = nullptr);
// The first occurrence of c when first is 1, else the last; null when there is none.
const char* XP_API_STRCHR(const char* s, int c, int first);
// The position just after the k-th occurrence of c (k from 1); null when there are fewer.
const char* XP_API_STRCHRFIND(const char* s, int c, int k);
// Plain C memory (null for a size of 0 or less); XP_API_FREE takes null.
void* XP_API_MALLOC(int size);
void XP_API_FREE(void* p);
int XP_API_GetNationality(int nationality);

// UTF-16 units (each on its own: 1, 2 or 3 bytes) to UTF-8, up to a 0 unit. A character that
// would not fit whole is left out with everything after it; three bytes per unit plus one
// always suffice. Returns the bytes written, terminator not counted.
int ConvertUnicodeToUTF8(const uint16_t* src, char* dst, std::size_t dstSize);
// The same for exactly units units (a 0 unit among them included).
int ConvertUnicodeToUTF8_Old(const uint16_t* src, int units, char* dst, std::size_t dstSize);
// UTF-8 of one- to three-byte sequences to UTF-16 units, up to the NUL; dstUnits counts the
// terminating 0 unit. A malformed sequence (a stray continuation byte, a cut or over-long
// sequence, a four-byte lead) ends the conversion there. Returns the units written.
int ConvertUTF8ToUnicode(const char* src, uint16_t* dst, std::size_t dstUnits);
// The same for at most length bytes of src.
int UTF8ToUnicode_Old(const char* src, int length, uint16_t* dst, std::size_t dstUnits);

// A name as received: a new copy in length + 1 bytes (delete[]; null for null).
char* RevFromServerForName(const char* name);
// A name to send: a new buffer of three times the length + 1 bytes holding the copy.
char* SendToServerForName(const char* name);

// The traffic logs "log_recv.txt" and "log_send.txt". They are opened only when the debug
// setting GV_TRAFFIC_LOG is 1, in the application folder, readable by the user alone; closed,
// they cost nothing. What is sent is logged with every secret of a request (passwords, the
// download key) masked; a request cut over several saves is held back until its field is whole.
// Whoever logs the traffic owns the logs and hands them to the functions below; the files close
// when it lets them go.
class CXPTrafficLogs {
public:
    struct Log {
        const char* name;
        std::FILE* file = nullptr;
        // Sent bytes held back while a b field may still be cut.
        std::string pending;
    };

    CXPTrafficLogs() = default;
    ~CXPTrafficLogs();
    CXPTrafficLogs(const CXPTrafficLogs&) = delete;
    CXPTrafficLogs& operator=(const CXPTrafficLogs&) = delete;

    Log l_recvLog {"log_recv.txt", nullptr, {}};
    Log l_sendLog {"log_send.txt", nullptr, {}};
};

void XP_DEBUG_OPEN_RECVDATA_LOG(CXPTrafficLogs& logs);
void XP_DEBUG_SAVE_RECVDATA_LOG(CXPTrafficLogs& logs, const void* data, int length);
void XP_DEBUG_CLOSE_RECVDATA_LOG(CXPTrafficLogs& logs);
void XP_DEBUG_OPEN_SENDDATA_LOG(CXPTrafficLogs& logs);
void XP_DEBUG_SAVE_SENDDATA_LOG(CXPTrafficLogs& logs, const void* data, int length);
void XP_DEBUG_CLOSE_SENDDATA_LOG(CXPTrafficLogs& logs);

// Debug output of the online client: prints nothing.
inline void XP_DEBUG_INIT() {}
inline void XP_DEBUG_FINALIZE() {}
template <typename... A> inline void XP_DEBUG_OUT(const char*, A...) {}
