/*
 * Fetches one file as a single request whose text names the file, and hands the bytes to the
 * observer as pointer and length. The constructor loads the URL, points the HTTP client at its
 * host and then sets the size limit, in that order. Update tracks the received count that
 * CalcProgress turns into a percentage, and OnUpdateParse splits the finished reply by its first
 * two bytes.
 */
#include "link/service/VXPlayerDownload.h"

#include "link/service/OnlineConfig.h"
#include "link/service/VXPlayerHttp.h"
#include "platform/Log.h"

#include <cstring>

CVXPlayerDownload::CVXPlayerDownload(CVXPlayerSocketFactory& layer)
    : CVXPlayerWebComponent(layer)
{
    CVXPlayerDownload::LoadConfig();
    bool secure = false;
    CVXPlayerHttp::SplitURL(m_strDownloadURL.c_str(), m_strDownloadHost, m_strDownloadPath, secure);
    ResetHttp(m_strDownloadHost.c_str(), m_strPath.c_str(), secure);
    // Must follow ResetHttp, because the limit is stored in the socket of the current HTTP object.
    m_pHttp->SetMaxResponseLength(kMaxFile);
}

CVXPlayerDownload::~CVXPlayerDownload() {}

void CVXPlayerDownload::LoadConfig()
{
    std::string value;
    if (GetOnlineConfigValue("DUdizDWURL", value)) {
        std::string host, path;
        bool secure = false;
        // The split is a trial run: host and path are dropped, and a bad value leaves
        // m_strDownloadURL as it was.
        if (CVXPlayerHttp::SplitURL(value.c_str(), host, path, secure))
            m_strDownloadURL = value;
        else
            GV_LOG_WARN("[oconf.bar] DUdizDWURL is not a full http or https URL");
    }
}

int CVXPlayerDownload::SendDownloadFile(int id, const char* u, const char* p)
{
    if (id <= 0 || !u || !p) {
        Refuse(FN_DOWNLOAD_FILE);
        return 0;
    }
    std::string request;
    const bool fits = Append(request, "f|%d|i|%d|u|%s|p|%s|", FN_DOWNLOAD_FILE, id, u, p);
    return SendChecked(FN_DOWNLOAD_FILE, fits, request);
}

int CVXPlayerDownload::SendByGet(const char* request)
{
    return Begin(request, false, m_strDownloadURL.c_str());
}

int CVXPlayerDownload::CalcProgress(float expected) const
{
    if (m_nReceived <= 0 || expected <= 0.0f)
        return 0;
    // 512 bytes of an expected 2048 give 25; the result is not capped, so 3000 of 2000 give 150.
    return static_cast<int>(static_cast<float>(m_nReceived) / expected * 100.0f);
}

void CVXPlayerDownload::Update()
{
    if (m_bEnabled && m_pHttp)
        m_nReceived = m_pHttp->GetResponseLen();
    CVXPlayerWebComponent::Update();
    // The base update may end the request and reset the length, so the count is raised here but
    // not lowered: 5000 before and 0 after stays 5000.
    if (m_pHttp && m_pHttp->GetResponseLen() > m_nReceived)
        m_nReceived = m_pHttp->GetResponseLen();
}

void CVXPlayerDownload::OnUpdateParse()
{
    char* reply = m_pHttp->GetResponse();
    const int length = m_pHttp->GetResponseLen();
    if (!reply || length <= 0) {
        if (CVXPlayerObserver* sender = GetSender())
            sender->OnNetworkError();
        return;
    }
    StartResponseParser(reply, length);
    if (length >= 2 && reply[0] == 's' && reply[1] == '|') {
        // File data may hold zero bytes and bars, so it bypasses the token parser; a reply of 1002
        // bytes yields 1000.
        if (CVXPlayerObserver* sender = GetSender())
            sender->OnRequestSuccess(FN_DOWNLOAD_FILE, reply + 2, length - 2);
        return;
    }
    if (length >= 2 && reply[0] == 'e' && reply[1] == '|') {
        // Restarts the parser behind "e|" so that the base handler begins at the code.
        StartResponseParser(reply + 2, length - 2);
        CVXPlayerWebComponent::OnUpdateFailure(FN_DOWNLOAD_FILE);
    }
}
