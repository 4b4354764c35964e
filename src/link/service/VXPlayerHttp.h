#pragma once
// One HTTP/1.1 request at a time to one host, over a polled CVXPlayerSocket: a GET with the
// service's query, a GET of a whole URL, a form POST and a multipart file upload. The owner (a
// web component) calls UpdateRequest once per frame and reads the body when the request is no
// longer in progress. Every request is built with its length checked: one that would not fit is
// refused (the socket then reports an error) instead of being cut.
#include "link/service/VXPlayerSocket.h"

#include <string>
#include <vector>

class CVXPlayerHttp : public CVXPlayerSocketObserver {
public:
    // The GET request line and headers must fit in this many bytes (with the terminator).
    static constexpr int kGetRequestSize = 1024;

    // layer: the socket layer its socket comes from; host, version and path are copied; secure
    // makes it speak TLS on port 443.
    CVXPlayerHttp(CVXPlayerSocketFactory& layer, const char* host, const char* version, const char* path,
                  bool secure = false);
    virtual ~CVXPlayerHttp();

    // GET url?query&v=version. false (and nothing sent) when an argument is missing or the
    // request is too long.
    bool sendByGet(const char* url, const char* query);
    // GET of a whole http or https URL, on that URL's host for this request only.
    bool sendByGet(const char* url);
    // Form POST of body&v=version to url.
    bool sendByPost(const char* url, const char* body);
    // Multipart POST of length bytes of data as the file filename, to url?query&v=version.
    // length becomes the length of the whole request.
    bool sendVideoByPost(const char* url, const char* query, const char* data, int& length, const char* filename);

    void UpdateRequest();
    int IsInProgress();
    int IsErrorOccurred();
    char* GetResponse() { return m_Response.empty() ? nullptr : m_Response.data(); }
    int GetResponseLen() const { return m_nResponseLen; }
    void Cancel();
    // Percentage of the request sent (0 for requests of 10000 bytes or less).
    int GetSendProgress() const { return m_pSocket ? m_pSocket->GetSendProgress() : 0; }
    CVXPlayerSocket* GetSocket() const { return m_pSocket; }
    void SetMaxResponseLength(int bytes);
    // Overwrites the request buffers: a request may have carried a password.
    void WipeRequest();

    // The host (with its port when the URL gives one), the path and whether a URL is https, split
    // as the service URLs are written (scheme://host[:port]/path). false when the URL has no host,
    // the host is too long or not a host and port SplitHostPort takes.
    static bool SplitURL(const char* url, std::string& host, std::string& path, bool& secure);

    // CVXPlayerSocketObserver
    const char* GetRequestData() override;
    void SetResponseLen(int length) override { m_nResponseLen = length; }
    int GetRequestLength() override;
    void SetResponseData(char* data, int length) override;

private:
    void Refuse(const char* what);
    void Begin();

    CVXPlayerSocket* m_pSocket;
    char m_GetRequest[kGetRequestSize] = {};
    std::vector<char> m_Response;
    int m_nResponseLen = 0;
    std::string m_strHost;
    std::string m_strVersion;
    std::string m_strPath;
    std::vector<char> m_PostRequest;
    bool m_bPost = false;
};
