#pragma once
// The online service's own folder "CVLive_Data" in the application folder: the remembered
// account, the trophy file and the screens' cache files (avatars, icons, accepted terms). The
// folder is made private to the user (0700) and must be the user's own; it is opened itself
// without following a link, and its files relative to it, again refusing links and anything but
// regular files, and written whole through a temporary file and a rename, so a crash never leaves
// half a file. Names come from the service and the player, so every name is checked first.
#include <string>
#include <vector>

// Longest file name kept in the folder (the longest the screens build is an avatar id + ".png").
constexpr int kOnlineFileNameMax = 96;

// Every operation works in the folder under root, an application folder ending in "/" (null:
// the running game's).
// The folder's path, ending in "/".
std::string OnlineDataFolder(const char* root = nullptr);
// Makes the folder (mode 0700, by a direct call, never a shell) when it does not exist, and sets
// 0700 on it and 0600 on its files when it does; false when it cannot be made or something else
// stands in its place (a link, a file, another user's folder: named in the log).
bool MakeOnlineDataFolder(const char* root = nullptr);
// A plain file name: not empty, at most kOnlineFileNameMax characters, no path separator, no
// control character, and neither "." nor "..".
bool IsSafeOnlineFileName(const char* name);
// The whole file, at most limit bytes (the largest its format allows); false when the name is
// refused, the file is missing, a link or not a regular file (named in the log). A larger file
// is set aside (see SetAsideOnlineFile).
bool ReadOnlineFile(const char* name, std::vector<char>& data, long limit, const char* root = nullptr);
// The whole regular file behind an open descriptor, which is closed here; at most limit bytes
// (-1: no limit). false for a bad descriptor, another kind of file or one over the limit.
bool ReadOpenedFile(int fd, std::vector<char>& data, long limit);
// Replaces the file with length bytes (mode 0600); false when the name is refused or the write
// fails, and the old file stays then.
bool WriteOnlineFile(const char* name, const void* data, int length, const char* root = nullptr);
// Removes the file (nothing for a refused name).
void RemoveOnlineFile(const char* name, const char* root = nullptr);
// Moves a damaged file aside (name + ".bad", replacing an older one) and names it in the log.
void SetAsideOnlineFile(const char* name, const char* why, const char* root = nullptr);
