#pragma once
// Opening a file the game reads or writes. Every file of the game passes through here, so that
// nothing put in a file's place can hold the game up: the open never waits (a FIFO without a
// writer, a device), and what is opened must be a regular file; anything else is refused and
// named in the log. The descriptor comes back in blocking mode, closed on exec.
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>

// flags: the open(2) access and creation flags (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, ...,
// with O_NOFOLLOW where a link must be refused too); mode: the mode of a file made here.
// The descriptor, or -1 with errno set (ENOENT stays silent: a missing file is the caller's
// business; a link refused by O_NOFOLLOW and every other kind of file are logged).
int OpenRegularFile(const char* path, int flags, mode_t mode = 0600);
// The same, relative to an open directory (openat(2)); path is named in the log as shown.
int OpenRegularFileAt(int dir, const char* name, int flags, mode_t mode, const char* shownAs);
// The size of the regular file at path; -1 when there is none, and when something else stands
// there (named in the log, as the opens above do).
int64_t RegularFileSize(const char* path);
// Why the file at path cannot be read, found without opening it and without a word in the log, for
// a caller that names the file and its fault itself: "" for a regular file this process may read;
// else "it is missing", "it is a FIFO, not a regular file" (a folder, a device, a socket, ...) or
// "it cannot be read (<system reason>)".
std::string WhyNotReadable(const char* path);
// A C file in an fopen mode ("r", "rb+", "w", "ab", ...) over a regular file only; files made get
// 0666 less the umask, as fopen gives them. Null for an unknown mode.
FILE* OpenRegularStdio(const char* path, const char* mode);
