#pragma once
// The online service's own folder "CVLive_Data" in the application folder: the remembered
// account, the trophy file and the screens' cache files (avatars, icons, accepted terms). The
// folder is made private to the user (0700); files are opened relative to it without following
// links, and written whole through a temporary file and a rename, so a crash never leaves half a
// file. Names come from the service and the player, so every name is checked first.
#include <string>
#include <vector>

// Longest file name kept in the folder (the longest the screens build is an avatar id + ".png").
constexpr int kOnlineFileNameMax = 96;

// Every operation works in the folder under root, an application folder ending in "/" (null:
// the running game's).
// The folder's path, ending in "/".
std::string OnlineDataFolder(const char* root = nullptr);
// Makes the folder (mode 0700, by a direct call, never a shell) when it does not exist; false
// when it cannot be made or something else stands in its place.
bool MakeOnlineDataFolder(const char* root = nullptr);
// A plain file name: not empty, at most kOnlineFileNameMax characters, no path separator, no
// control character, and neither "." nor "..".
bool IsSafeOnlineFileName(const char* name);
// The whole file; false when the name is refused, the file is missing or is a link.
bool ReadOnlineFile(const char* name, std::vector<char>& data, const char* root = nullptr);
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
