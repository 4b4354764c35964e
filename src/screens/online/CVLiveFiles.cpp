// The online service's two local files, kept by CCVLive without an instance: the remembered
// account ("gvb_profile.sav") and the trophies won offline ("gvb_trophy.sav"). Both are written
// whole through the online folder's atomic writes; a damaged one is set aside and named in the
// log, and the game goes on as if it were missing.
#include "screens/online/CVLive.h"

#include "app/GameApp.h"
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

constexpr char kTrophyName[] = "gvb_trophy.sav";
constexpr char kTrophyHeader[] = "_Trophy_Header_";
constexpr int kTrophyHeaderSize = 15;
constexpr int kAccountOffset = 15;
constexpr int kTrophyOffset = 19;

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

// The trophy file when it is sound; a damaged one is set aside. false: none usable.
bool ReadTrophyFile(std::vector<char>& file, const char* root)
{
    if (!ReadOnlineFile(kTrophyName, file, root))
        return false;
    if (file.size() == size_t(CCVLive::kTrophyFileSize) && !std::memcmp(file.data(), kTrophyHeader, kTrophyHeaderSize))
        return true;
    SetAsideOnlineFile(kTrophyName, file.size() == size_t(CCVLive::kTrophyFileSize) ? "bad header" : "wrong size", root);
    file.clear();
    return false;
}

void NewTrophyFile(std::vector<char>& file)
{
    file.assign(size_t(CCVLive::kTrophyFileSize), 0);
    std::memcpy(file.data(), kTrophyHeader, kTrophyHeaderSize);
    const int32_t unbound = -1;
    std::memcpy(file.data() + kAccountOffset, &unbound, sizeof unbound);
}

int32_t Account(const std::vector<char>& file)
{
    int32_t account = -1;
    std::memcpy(&account, file.data() + kAccountOffset, sizeof account);
    return account;
}

} // namespace

// ---- the remembered account ------------------------------------------------------------------

int CCVLive::SaveUserInfo(bool remember, const char* user, const char* password, int stamp)
{
    const std::string name = user ? Field(user, kProfileFieldSize) : std::string();
    const ProtectedStore store = ProtectedStore::Default();
    if (!name.empty()) {
        if (!remember)
            store.Remove(name);
        else if (password && *password)
            store.Put(name, Field(password, kProfileFieldSize));
    }
    return WriteProfile(remember, name, stamp) ? 1 : 0;
}

int CCVLive::ReadUserInfo(char* user, int userSize, char* password, int passwordSize, int* stamp)
{
    if (!user || !password || userSize <= 0 || passwordSize <= 0)
        return 0;
    std::vector<char> file;
    if (!ReadOnlineFile(kProfileName, file))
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
    const ProtectedStore store = ProtectedStore::Default();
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
    if (!ReadOnlineFile(kProfileName, file) || file.size() <= size_t(kFlagOffset) ||
        std::memcmp(file.data(), kProfileHeader, sizeof kProfileHeader))
        return false;
    return file[kFlagOffset] == 1;
}

// ---- the trophies won offline ----------------------------------------------------------------

int CCVLive::ReadTrophyAccount()
{
    std::vector<char> file;
    return ReadTrophyFile(file, nullptr) ? Account(file) : -1;
}

int CCVLive::BindTrophyAccount(int account)
{
    std::vector<char> file;
    if (!ReadTrophyFile(file, nullptr))
        NewTrophyFile(file);
    const int32_t old = Account(file);
    if (old != -1 && old != account) {
        // What waits there was won for the other account: never this one's to claim.
        std::fill(file.begin() + kTrophyOffset, file.end(), 0);
    }
    const int32_t bound = account;
    std::memcpy(file.data() + kAccountOffset, &bound, sizeof bound);
    return WriteOnlineFile(kTrophyName, file.data(), int(file.size())) ? 1 : 0;
}

unsigned char* CCVLive::LoadTrophyData(int account)
{
    std::vector<char> file;
    if (!ReadTrophyFile(file, nullptr) || Account(file) != account)
        return nullptr;
    unsigned char* data = new unsigned char[kTrophyBytes];
    std::memcpy(data, file.data() + kTrophyOffset, kTrophyBytes);
    return data;
}

int CCVLive::NotifyTrophy(int index, const char* folder)
{
    if (index < 0 || index >= kTrophyBytes)
        return 0;
    if (!folder) {
        IGameApp* app = GameApp();
        folder = app ? app->GetApplicationPath() : nullptr;
    }
    std::vector<char> file;
    if (!ReadTrophyFile(file, folder))
        NewTrophyFile(file);
    file[size_t(kTrophyOffset + index)] = 1;
    if (!WriteOnlineFile(kTrophyName, file.data(), int(file.size()), folder)) {
        GV_LOG_WARN("[CCVLive] trophy %d not kept for the online service", index);
        return 0;
    }
    return 1;
}

int CCVLive::ClearTrophies(int account, const std::vector<int>& indexes)
{
    std::vector<char> file;
    if (!ReadTrophyFile(file, nullptr) || Account(file) != account)
        return 0;
    for (int index : indexes) {
        if (index >= 0 && index < kTrophyBytes)
            file[size_t(kTrophyOffset + index)] = 0;
    }
    return WriteOnlineFile(kTrophyName, file.data(), int(file.size())) ? 1 : 0;
}
