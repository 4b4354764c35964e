// The remembered account ("gvb_profile.sav"), kept by CCVLive without an instance: written whole
// through the online folder's atomic writes; a damaged one is set aside and named in the log, and
// the game goes on as if it were missing.
#include "screens/online/CVLive.h"

#include "screens/ScreensApp.h"
#include "link/service/OnlineFiles.h"
#include "link/service/ProtectedStore.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kProfileName[] = "gvb_profile.sav";
constexpr char kProfileHeader[] = "_CVLive_Profile_Head_V_0.0.0.1";
constexpr int kFlagOffset = 31;
constexpr int kUserOffset = 32;
constexpr int kPasswordOffset = 48;
constexpr int kStampOffset = 64;
constexpr int kProfileSize = 64;
// The profile with its optional stamp is the largest the file gets.
constexpr long kProfileMax = kProfileSize + 4;

std::string Field(const char* bytes, int size)
{
    return std::string(bytes, strnlen(bytes, size_t(size)));
}

void CopyCut(char* dst, int size, const std::string& text)
{
    const size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
}

// Writes the profile; the password field is always zeros.
bool WriteProfile(bool remember, const std::string& user, int stamp)
{
    char file[kProfileSize + 4] = {};
    std::memcpy(file, kProfileHeader, sizeof kProfileHeader);
    file[kFlagOffset] = remember ? 1 : 0;
    std::memcpy(file + kUserOffset, user.data(), std::min(user.size(), size_t(CCVLive::kProfileFieldSize)));
    int length = kProfileSize;
    if (stamp > 0) {
        std::memcpy(file + kStampOffset, &stamp, sizeof stamp);
        length += 4;
    }
    return WriteOnlineFile(kProfileName, file, length);
}

} // namespace

// ---- the remembered account ------------------------------------------------------------------

int CCVLive::SaveUserInfo(const ProtectedStore& store, bool remember, const char* user, const char* password,
                          int stamp)
{
    const std::string name = user ? Field(user, kProfileFieldSize) : std::string();
    if (!name.empty()) {
        if (!remember)
            store.Remove(name);
        else if (password && *password)
            store.Put(name, Field(password, kProfileFieldSize));
    }
    return WriteProfile(remember, name, stamp) ? 1 : 0;
}

int CCVLive::ReadUserInfo(const ProtectedStore& store, char* user, int userSize, char* password, int passwordSize,
                          int* stamp)
{
    if (!user || !password || userSize <= 0 || passwordSize <= 0)
        return 0;
    std::vector<char> file;
    if (!ReadOnlineFile(kProfileName, file, kProfileMax))
        return 0;
    if (file.size() <= size_t(kProfileHeaderSize) || std::memcmp(file.data(), kProfileHeader, sizeof kProfileHeader)) {
        SetAsideOnlineFile(kProfileName, file.size() <= size_t(kProfileHeaderSize) ? "too short" : "bad header");
        return 0;
    }
    // A short file reads as zeros past its end.
    file.resize(std::max(file.size(), size_t(kProfileSize)), 0);
    std::memset(user, 0, size_t(userSize));
    std::memset(password, 0, size_t(passwordSize));
    const bool remember = file[kFlagOffset] == 1;
    const std::string name = Field(file.data() + kUserOffset, kProfileFieldSize);
    std::string clear = Field(file.data() + kPasswordOffset, kProfileFieldSize);
    if (stamp) {
        *stamp = 0;
        if (file.size() > size_t(kStampOffset) + 3)
            std::memcpy(stamp, file.data() + kStampOffset, sizeof *stamp);
    }
    CopyCut(user, userSize, name);
    if (!clear.empty()) {
        // An older file kept the password in the clear: it moves into protected storage (when
        // it was remembered at all) and leaves the file.
        if (remember && !name.empty() && !store.Put(name, clear))
            GV_LOG_WARN("[CCVLive] the remembered password could not be moved to protected storage; it must be typed again");
        if (!WriteProfile(remember, name, stamp ? *stamp : 0))
            GV_LOG_WARN("[CCVLive] %s%s still holds a password in the clear", OnlineDataFolder().c_str(), kProfileName);
        std::fill(file.begin(), file.end(), 0);
    }
    if (remember) {
        std::string sealed;
        if (store.Get(name, sealed))
            CopyCut(password, passwordSize, sealed);
        std::fill(sealed.begin(), sealed.end(), '\0');
    }
    std::fill(clear.begin(), clear.end(), '\0');
    return 1;
}

bool CCVLive::ReadRememberFlag()
{
    std::vector<char> file;
    if (!ReadOnlineFile(kProfileName, file, kProfileMax) || file.size() <= size_t(kFlagOffset) ||
        std::memcmp(file.data(), kProfileHeader, sizeof kProfileHeader))
        return false;
    return file[kFlagOffset] == 1;
}
