/*
 * Keeps trophies won offline in one small file until the online service has awarded them.
 * NotifyTrophy sets a byte per trophy, BindTrophyAccount ties the file to an account,
 * UploadTrophyData sends what is set, and ClearTrophies resets the bytes that were taken. Each
 * call reads the whole file afresh, and a call that changes it writes it back whole, so nothing is
 * held in memory between calls.
 */
#include "link/service/TrophyFile.h"

#include "app/GameApp.h"
#include "link/service/OnlineFiles.h"
#include "link/service/TrophyList.h"
#include "link/service/VXPlayerUser.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr char kTrophyName[] = "gvb_trophy.sav";
constexpr char kTrophyHeader[] = "_Trophy_Header_";
constexpr int kTrophyHeaderSize = 15;
constexpr int kAccountOffset = 15;
// The fields are packed: header in bytes 0 to 14, account in 15 to 18, trophies in 19 to 1023,
// which leaves 1024 - 19 = 1005 trophy bytes.
constexpr int kTrophyOffset = 19;

// The trophy file when it is sound; a damaged one is set aside. false: none usable.
bool ReadTrophyFile(std::vector<char>& file, const char* root)
{
    if (!ReadOnlineFile(kTrophyName, file, CTrophyFile::kTrophyFileSize, root))
        return false;
    // The size is tested first, so the comparison never reads past the end of a short file.
    if (file.size() == size_t(CTrophyFile::kTrophyFileSize) && !std::memcmp(file.data(), kTrophyHeader, kTrophyHeaderSize))
        return true;
    SetAsideOnlineFile(kTrophyName, file.size() == size_t(CTrophyFile::kTrophyFileSize) ? "bad header" : "wrong size", root);
    file.clear();
    return false;
}

void NewTrophyFile(std::vector<char>& file)
{
    file.assign(size_t(CTrophyFile::kTrophyFileSize), 0);
    std::memcpy(file.data(), kTrophyHeader, kTrophyHeaderSize);
    const int32_t unbound = -1;
    std::memcpy(file.data() + kAccountOffset, &unbound, sizeof unbound);
}

int32_t Account(const std::vector<char>& file)
{
    int32_t account = -1;
    // Offset 15 is not aligned for an int32_t, so the value is copied out instead of read through
    // a cast pointer.
    std::memcpy(&account, file.data() + kAccountOffset, sizeof account);
    return account;
}

} // namespace

int CTrophyFile::ReadTrophyAccount()
{
    std::vector<char> file;
    return ReadTrophyFile(file, nullptr) ? Account(file) : -1;
}

int CTrophyFile::BindTrophyAccount(int account)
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

unsigned char* CTrophyFile::LoadTrophyData(int account)
{
    std::vector<char> file;
    if (!ReadTrophyFile(file, nullptr) || Account(file) != account)
        return nullptr;
    unsigned char* data = new unsigned char[kTrophyBytes];
    std::memcpy(data, file.data() + kTrophyOffset, kTrophyBytes);
    return data;
}

int CTrophyFile::NotifyTrophy(int index, const char* folder)
{
    if (index < 0 || index >= kTrophyBytes)
        return 0;
    if (!folder) {
        IGameApp* app = GameApp();
        folder = app ? app->GetApplicationPath() : nullptr;
    }
    std::vector<char> file;
    // A missing or damaged file is replaced by an unbound one, so the win is still recorded.
    if (!ReadTrophyFile(file, folder))
        NewTrophyFile(file);
    file[size_t(kTrophyOffset + index)] = 1;
    if (!WriteOnlineFile(kTrophyName, file.data(), int(file.size()), folder)) {
        GV_LOG_WARN("[CCVLive] trophy %d not kept for the online service", index);
        return 0;
    }
    return 1;
}

int CTrophyFile::ClearTrophies(int account, const std::vector<int>& indexes)
{
    std::vector<char> file;
    if (!ReadTrophyFile(file, nullptr) || Account(file) != account)
        return 0;
    for (int index : indexes) {
        // Index 0 is byte 19 and index 1004 is byte 1023; any other index would touch the account
        // or leave the buffer, so it is skipped.
        if (index >= 0 && index < kTrophyBytes)
            file[size_t(kTrophyOffset + index)] = 0;
    }
    return WriteOnlineFile(kTrophyName, file.data(), int(file.size())) ? 1 : 0;
}

int CTrophyFile::UploadTrophyData(CVXPlayerUser& user, TrophyInfo* list, int count, std::vector<int>* indexes)
{
    if (indexes)
        indexes->clear();
    int result = -1;
    if (unsigned char* won = LoadTrophyData(user.getUserNumber())) {
        std::vector<int> ids;
        std::vector<int> sent;
        int points = 0;
        // Records and trophy bytes share the index k, and the two limits keep k inside both
        // arrays. With bytes 0 and 2 set and 10 and 30 points there, the result is 40 and the
        // indexes are 0 and 2.
        for (int k = 0; k < count && k < kTrophyBytes; ++k) {
            if (won[k]) {
                ids.push_back(list[k].id);
                sent.push_back(k);
                points += list[k].points;
            }
        }
        if (!ids.empty() && user.sendAwardTrophy(ids.data(), static_cast<int>(ids.size()))) {
            result = points;
            if (indexes)
                *indexes = sent;
        }
        delete[] won;
    }
    // The list is freed whether or not anything was sent; the bytes in the file stay set until
    // ClearTrophies.
    delete[] list;
    return result;
}
