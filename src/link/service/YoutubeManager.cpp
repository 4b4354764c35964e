/*
 * Runs a two-request upload as a small state machine that Update drives. UploadReplay compresses
 * the replay into m_pData and sends the information request; when Update finds that request
 * finished, it splits the reply into tokens and calls OnUpdateSuccess or OnUpdateFailure. A
 * success carrying a video id leads straight to SendVideoByPost, whose own reply comes back
 * through Update and sets the caller's flag. m_bEnabled marks a request awaiting its answer,
 * m_bBusy spans both requests, and m_bPosting marks the second one.
 */
#include "link/service/YoutubeManager.h"

#include "link/service/SSEncDec.h"
#include "link/service/VXPlayerHttp.h"
#include "link/service/XPApi.h"
#include "app/GameApp.h"
#include "platform/Log.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <zlib.h>

namespace {

// A video id names the uploaded file in the multipart header: only plain characters may pass.
bool IsPlainId(const char* id)
{
    // A null or empty id is refused here, so callers may pass m_pVideoId before one has been set.
    if (!id || !*id)
        return false;
    for (const char* c = id; *c; ++c) {
        const bool ok = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                        *c == '-' || *c == '_' || *c == '.';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

CYoutubeManager::CYoutubeManager(CVXPlayerSocketFactory& layer)
    : CVXPlayerWebComponent(layer)
    , m_pData(new unsigned char[kDataSize]())
{
}

CYoutubeManager::~CYoutubeManager()
{
    delete[] m_pVideoId;
    delete[] m_pData;
}

void CYoutubeManager::SetVideoId(const char* id)
{
    // The old copy is freed first, so id must not point into m_pVideoId; pointers handed out
    // earlier by GetVideoId end here too.
    delete[] m_pVideoId;
    m_pVideoId = XP_API_STRNEW(id);
}

// Ends the upload but leaves any running request alone, which is why the time-out path calls
// Cancel first. m_bFailed then stays set until ResetError or the next UploadReplay.
void CYoutubeManager::Fail(const char* why)
{
    GV_LOG_INFO("[CYoutubeManager] the upload failed: %s", why);
    m_bFailed = true;
    m_bBusy = false;
    m_bPosting = false;
}

void CYoutubeManager::UploadReplay(const char* user, const char* password, const char* text1, const char* text2,
                                   const void* replay, bool* done)
{
    // A call while busy changes nothing, so the running upload keeps its data and its done
    // pointer. That pointer is kept until the final answer and must stay valid until then.
    if (m_bBusy)
        return;
    m_nStatus = 0;
    m_bFailed = false;
    m_bBusy = true;
    m_bPosting = false;
    m_nProgress = 0;
    m_pDone = done;
    std::memset(m_pData, 0, kDataSize);
    m_nDataLength = 0;
    if (!replay) {
        Fail("no replay");
        return;
    }
    // compress reads length as the room in m_pData and overwrites it with the size used. The
    // replay must have kReplaySize readable bytes.
    uLongf length = kDataSize;
    const int z = compress(m_pData, &length, static_cast<const Bytef*>(replay), kReplaySize);
    if (z != Z_OK) {
        // A replay that does not fit is refused whole: a cut one would not play.
        Fail(z == Z_BUF_ERROR ? "the replay does not compress into 100000 bytes" : "the replay could not be compressed");
        return;
    }
    m_nDataLength = static_cast<int>(length);
    if (!sendAddVideoInfo(user, password, text1, text2))
        Fail("the video information was refused");
}

int CYoutubeManager::sendAddVideoInfo(const char* user, const char* password, const char* text1, const char* text2)
{
    if (!user || !password || !text1 || !text2)
        return 0;
    const IGameApp* app = GameApp();
    const char* uid = app ? app->GetCVLiveUID() : nullptr;
    SetUID(uid ? uid : "0");
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|gu|%s|gp|%s|l|%s|vc|%s|", FN_ADD_VIDEO_INFO, m_nGameId, UIDText(), user, password,
                             text1, text2);
    // The password travels only in a POST body.
    const int sent = SendChecked(FN_ADD_VIDEO_INFO, fits, r, true);
    // Overwrites the password in this request text before the string's memory is released.
    std::fill(r.begin(), r.end(), '\0');
    return sent;
}

int CYoutubeManager::sendCheckReplayVideoAvailable()
{
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|", FN_CHECK_VIDEO, m_nGameId, UIDText());
    return SendChecked(FN_CHECK_VIDEO, fits, r);
}

int CYoutubeManager::SendVideoByPost()
{
    if (!IsPlainId(m_pVideoId))
        return 0;
    std::string r;
    if (!Append(r, "f|%d|i|%u|u|%s|vid|%s|", FN_ADD_VIDEO_DATA, m_nGameId, UIDText(), m_pVideoId))
        return 0;
    std::unique_ptr<char[]> blob(SSEncDec_String2Blob(r.c_str()));
    const std::string query = std::string("b=") + blob.get();
    int length = m_nDataLength;
    if (!m_pHttp->sendVideoByPost(m_strURL.c_str(), query.c_str(), reinterpret_cast<const char*>(m_pData), length,
                                  m_pVideoId))
        return 0;
    // The upload's time limit still counts from the information request.
    RememberSender();
    m_bEnabled = true;
    m_bPosting = true;
    m_nFunction = FN_ADD_VIDEO_DATA;
    return 1;
}

void CYoutubeManager::Update()
{
    if (!m_bEnabled)
        return;
    m_pHttp->UpdateRequest();
    m_nProgress = m_pHttp->GetSendProgress();
    if (m_pHttp->IsInProgress()) {
        const int limit = m_bPosting ? kUploadTimeoutMs : kTimeoutMs;
        // Both requests count from the same start: if the information reply takes 5000 ms, the
        // data post has 175000 of its 180000 ms left.
        if (XP_API_ELAPSED(m_layer.GetTime(), m_nStartTime) > limit) {
            Cancel();
            Fail("no answer in time");
        }
        return;
    }
    // Cleared before the reply is handled, because OnUpdateSuccess may start the data post, which
    // sets it again; clearing it afterwards would leave that post unpumped.
    m_bEnabled = false;
    m_pHttp->WipeRequest();
    if (m_pHttp->IsErrorOccurred()) {
        Fail("the connection failed");
        return;
    }
    char* reply = m_pHttp->GetResponse();
    const int length = m_pHttp->GetResponseLen();
    StartResponseParser(reply, length);
    char kind[8], number[32], status[8], outcome[8];
    GetNextResponseToken(kind, sizeof kind);
    GetNextResponseToken(number, sizeof number);
    GetNextResponseToken(status, sizeof status);
    GetNextResponseToken(outcome, sizeof outcome);
    // A missing reply or an empty number token gives -1, which is refused below along with any
    // outcome other than s or e.
    const int id = reply && length > 0 && number[0] ? GetFunctionID(kind, std::atoi(number)) : -1;
    if (id < 0 || std::strcmp(status, "r") != 0 || (std::strcmp(outcome, "s") != 0 && std::strcmp(outcome, "e") != 0)) {
        Fail("the service's answer could not be read");
        return;
    }
    if (outcome[0] == 's')
        OnUpdateSuccess(id);
    else
        OnUpdateFailure(id);
}

void CYoutubeManager::OnUpdateSuccess(int id)
{
    if (id == FN_ADD_VIDEO_INFO) {
        char field[32];
        GetNextResponseToken(field, sizeof field);
        bool haveId = false;
        // The vid pair is optional and comes before u. With the tokens vid, clip_1, u, 77 the id
        // becomes clip_1 and the user id 77; without vid, the first token itself is tested for u.
        if (std::strcmp(field, "vid") == 0) {
            GetNextResponseToken(field, sizeof field);
            SetVideoId(field);
            haveId = IsPlainId(m_pVideoId);
            GetNextResponseToken(field, sizeof field);
        }
        if (std::strcmp(field, "u") == 0) {
            GetNextResponseToken(field, sizeof field);
            SetUID(field);
        }
        // Without a fresh id of its own the data would be posted under another video's name.
        if (!haveId) {
            Fail("the service gave the video no usable id");
            return;
        }
        if (m_nDataLength == 0) {
            m_bBusy = false;
            return;
        }
        if (!SendVideoByPost())
            Fail("the upload request could not be built");
    } else if (id == FN_ADD_VIDEO_DATA) {
        // Only this confirmation of the data post sets the caller's flag; accepted video
        // information alone does not.
        m_bBusy = false;
        m_bPosting = false;
        if (m_pDone)
            *m_pDone = true;
    }
}

void CYoutubeManager::OnUpdateFailure(int)
{
    m_bBusy = false;
    m_bPosting = false;
}
