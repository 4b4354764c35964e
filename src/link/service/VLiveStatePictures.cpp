// The pictures of the online data folder. Apart from the rest of the base: a picture becomes a
// texture, and what runs without a screen (the lobby controller in the match server) must not
// bring the graphics library in with the base.
#include "link/service/VLiveState.h"

#include "engine/GLImage.h"
#include "link/service/OnlineFiles.h"
#include "link/service/VXPlayerSocket.h"
#include "platform/Log.h"

#include <string>
#include <vector>

namespace {

// A cached picture is a reply of the web service, which is never larger than this.
constexpr long kMaxPicture = CVXPlayerSocket::kDefaultMaxResponse;

std::string PictureName(const char* name)
{
    return std::string(name) + ".png";
}

} // namespace

CGLImage* CVLiveState::LoadPicFromLocal(const char* name)
{
    if (!name || !*name)
        return new CGLImage();
    const std::string file = PictureName(name);
    std::vector<char> bytes;
    if (!IsSafeOnlineFileName(name) || !ReadOnlineFile(file.c_str(), bytes, kMaxPicture))
        return nullptr;
    CGLImage* picture = new CGLImage(bytes.data(), static_cast<int>(bytes.size()));
    if (picture->IsNull()) {
        // A damaged copy would stand in for the picture for ever: it goes, and the next look
        // fetches it again.
        GV_LOG_WARN("[CVLiveState] %s%s is not a picture the game reads: removed", OnlineDataFolder().c_str(), file.c_str());
        RemoveOnlineFile(file.c_str());
    }
    return picture;
}

bool CVLiveState::SavePicToLocal(const char* name, const char* data, int length)
{
    if (!name || !IsSafeOnlineFileName(name))
        return false;
    return SaveFileToLocal(PictureName(name).c_str(), data, length);
}
