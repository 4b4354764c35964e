#pragma once
// The thin portable layer the online client and the online screens reach the C library through:
// byte-string helpers, the field splitter every reply parser uses, an eight-slot file table
// rooted in the application folder, the millisecond clock every online time-out is measured
// against, and a random helper. Main thread only; the socket workers never touch the file table.
//
// Texts are 8-bit byte strings ending in NUL throughout.
#include <cstddef>
#include <cstdint>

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

// Files of the application folder. Handles are slot + 1; 0 means no file.
int XP_API_FILE_OPEN(const char* name, const char* mode);
int XP_API_FILE_READ(void* buf, int size, int count, int h);
int XP_API_FILE_WRITE(const void* buf, int size, int count, int h);
// The file's length; the position is left at the start.
int XP_API_FILE_GET_LENGTH(int h);
void XP_API_FILE_CLOSE(int h);

// Milliseconds of a clock that only runs forward, as a wrapping signed 32-bit count.
int XP_API_GET_TIME();
int GetMSTime();
// Moves the online clock forward by ms on top of the real one (tests step through time-outs).
void XP_API_SetClockOffset(int ms);
// now - then in wrap-around arithmetic: a wrap of the count never stops a time-out.
inline int XP_API_ELAPSED(int now, int then)
{
    return static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}
// The sum of the text's bytes (signed) plus one draw of the online client's own generator,
// seeded from the calendar time. It leaves the game's generators alone.
int XP_API_GET_RANDOM(const char* text);

// Debug output of the online client: prints nothing.
inline void XP_DEBUG_INIT() {}
inline void XP_DEBUG_FINALIZE() {}
template <typename... A> inline void XP_DEBUG_OUT(const char*, A...) {}
