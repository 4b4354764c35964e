#pragma once
// The download client: fetches a whole file from the service's download endpoint (the "DUdizDWURL"
// key of oconf.bar), with progress. Its replies carry no function header ("s|" then the file's
// bytes, or "e|" and a code) and its data is binary, so the length comes from the reply length.
// The database-update screens use it for the version record "db_ver" and the pack "res_db"; the
// access key they pass travels only inside the request and is never printed or logged.
#include "link/service/VXPlayerWebComponent.h"

class CVXPlayerDownload : public CVXPlayerWebComponent {
public:
    static constexpr int kDownloadTimeoutMs = 180000;
    // The largest file the client accepts.
    static constexpr int kMaxFile = 8 * 1024 * 1024;

    explicit CVXPlayerDownload(CVXPlayerSocketFactory& layer);
    ~CVXPlayerDownload() override;

    // Function 5. Refused (-100, result 0) when id is not positive or u or p is missing.
    int SendDownloadFile(int id, const char* u, const char* p);
    // received / expected x 100, truncated; 0 before any byte has arrived.
    int CalcProgress(float expected) const;
    int GetReceived() const { return m_nReceived; }
    void SetReceived(int n) { m_nReceived = n; }

    void Update() override;
    int SendByGet(const char* request) override;
    void OnUpdateParse() override;
    void LoadConfig() override;

protected:
    int GetTimeoutMs() const override { return kDownloadTimeoutMs; }

private:
    int m_nReceived = 0;
    std::string m_strDownloadHost;
    std::string m_strDownloadPath;
    std::string m_strDownloadURL;
};
