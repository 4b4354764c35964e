#pragma once
// Uploads a saved match highlight to the service, which turns it into a video on an outside
// video site for the account the user types in. It compresses the replay record, sends the video
// information (function 105, a form POST: it carries the video account's password, which is
// never kept) and, once the service gives the video its id, posts the compressed data as a
// multipart upload (106). The replay upload screen starts it and reads busy, failed and progress;
// the application creates the one instance at start-up and pumps it every frame.
#include "link/service/VXPlayerWebComponent.h"

class CYoutubeManager : public CVXPlayerWebComponent {
public:
    // The replay record of one highlight, compressed whole.
    static constexpr int kReplaySize = 237146;
    static constexpr int kDataSize = 100000;
    static constexpr int kUploadTimeoutMs = 180000;

    explicit CYoutubeManager(CVXPlayerSocketFactory& layer);
    ~CYoutubeManager() override;

    // Ignored while busy. The four texts of the upload screen and the replay record; done is
    // set to true when the service confirms the upload.
    void UploadReplay(const char* user, const char* password, const char* text1, const char* text2,
                      const void* replay, bool* done);
    void ResetError() { m_bFailed = false; }
    int sendCheckReplayVideoAvailable();

    void Update() override;
    void OnUpdateSuccess(int id) override;
    void OnUpdateFailure(int id) override;
    virtual int SendVideoByPost();

    bool IsBusy() const { return m_bBusy; }
    bool IsFailed() const { return m_bFailed; }
    int GetProgress() const { return m_nProgress; }
    const char* GetVideoId() const { return m_pVideoId; }
    int GetDataLength() const { return m_nDataLength; }

    int m_nProgress = 0;
    int m_nStatus = -1;
    bool m_bBusy = false;
    bool* m_pDone = nullptr;
    bool m_bFailed = false;

private:
    int sendAddVideoInfo(const char* user, const char* password, const char* text1, const char* text2);
    void Fail(const char* why);
    void SetVideoId(const char* id);

    char* m_pVideoId = nullptr;
    int m_nReserved = 0;
    unsigned char* m_pData;
    int m_nDataLength = 0;
    bool m_bPosting = false;
};
