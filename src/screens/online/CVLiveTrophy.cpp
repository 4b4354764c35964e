// The online service's local trophy file, kept by CCVLive without an instance.
#include "screens/online/CVLive.h"

#include "app/GameApp.h"
#include "engine/RawFile.h"
#include "platform/Log.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char kHeader[] = "_Trophy_Header_";
// The length leaves out the literal's terminating NUL: the four account bytes follow directly at
// 15, then one byte per trophy from 19.
constexpr int kHeaderSize = 15;
constexpr int kAccountOffset = 15;
constexpr int kTrophyOffset = 19;

} // namespace

int CCVLive::NotifyTrophy(int index, const char* folder)
{
    if (index < 0 || index >= kTrophyBytes)
        return 0;
    if (!folder) {
        IGameApp* app = GameApp();
        folder = app ? app->GetApplicationPath() : "";
    }
    const std::string dir = std::string(folder) + "CVLive_Data";
    ::mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/gvb_trophy.sav";
    uint8_t buffer[kTrophyFileSize] = {};
    CRawFile file;
    if (file.Open(path.c_str(), FILE_OPEN_READ)) {
        file.Read(buffer, kTrophyFileSize);
        file.Close();
    }
    // A file that could not be opened leaves the buffer all zero, so it fails this test just as a
    // foreign header does. Either way the image starts over with account -1 and no trophy set.
    if (std::memcmp(buffer, kHeader, kHeaderSize) != 0) {
        std::memset(buffer, 0, sizeof buffer);
        std::memcpy(buffer, kHeader, kHeaderSize);
        const int32_t unbound = -1;
        std::memcpy(buffer + kAccountOffset, &unbound, sizeof unbound);
    }
    // The other bytes go back as they were read, which keeps the account and earlier trophies.
    // Index 3, for example, sets byte 22.
    buffer[kTrophyOffset + index] = 1;
    if (!CRawFile::ReplaceFile(path.c_str(), buffer, kTrophyFileSize)) {
        GV_LOG_WARN("[CCVLive] %s could not be written: trophy %d not kept for the online service", path.c_str(), index);
        return 0;
    }
    return 1;
}
