#pragma once
// The base of every client of the online web service. A request is a text of key/value fields
// separated by "|", encoded (SSEncDec) and sent as the single form field b with the service
// version as v, by GET or POST. The owner calls Update once per frame; the component polls its
// HTTP client, applies the time-out, reads the reply's header ("f" or "g", function, "r", "s" or
// "e") and reports the outcome to the observer that sent the request (the one registered when it
// went out; nobody once that observer is gone): OnRequestSuccess, OnRequestFailure,
// OnRequestTimeout or OnNetworkError. One request at a time: a request sent while another still
// runs is refused with CVL_ERR_BUSY and the running one goes on.
#include "link/service/ServiceFunctions.h"
#include "link/service/VXPlayerSocket.h"
#include "link/service/VXPlayerObserver.h"

#include <cstddef>
#include <memory>
#include <string>

class CVXPlayerHttp;

class CVXPlayerComponent {
public:
    CVXPlayerComponent() {}
    virtual ~CVXPlayerComponent() {}
    virtual void Update() = 0;

    // The observer whose requests go out from now on (null: none). A request already sent still
    // reports to its own sender.
    void RegisterObserver(CVXPlayerObserver* observer) { m_pObserver = observer; }
    CVXPlayerObserver* GetObserver() const { return m_pObserver; }
    // The observer the last request reports to: its sender while it lives, else null.
    CVXPlayerObserver* GetSender() const { return m_sender.expired() ? nullptr : m_pSender; }
    // The request in flight is no one's any more: its outcome is reported to nobody.
    void ForgetSender()
    {
        m_pSender = nullptr;
        m_sender.reset();
    }
    void SetCVGI(unsigned int id) { m_nGameId = id; }
    unsigned int GetCVGI() const { return m_nGameId; }
    // Keeps a copy; null forgets the id.
    void SetUID(const char* uid);
    // null when there is none.
    const char* GetUID() const { return m_bHasUID ? m_strUID.c_str() : nullptr; }

protected:
    // The user id as requests send it ("" when there is none).
    const char* UIDText() const { return m_strUID.c_str(); }
    // A request goes out: the registered observer is its sender.
    void RememberSender()
    {
        m_pSender = m_pObserver;
        m_sender = m_pObserver ? m_pObserver->Liveness() : std::weak_ptr<const char>();
    }

    CVXPlayerObserver* m_pObserver = nullptr;
    CVXPlayerObserver* m_pSender = nullptr;
    std::weak_ptr<const char> m_sender;
    unsigned int m_nGameId = 0;
    std::string m_strUID;
    bool m_bHasUID = false;
};

// Sends through a component on behalf of another observer than the one registered with it: the
// requests sent while it lives report to that sender, and the registered observer is back when it
// goes.
class CVXPlayerSendAs {
public:
    CVXPlayerSendAs(CVXPlayerComponent& component, CVXPlayerObserver* sender)
        : m_component(component), m_pRegistered(component.GetObserver())
    {
        component.RegisterObserver(sender);
    }
    ~CVXPlayerSendAs() { m_component.RegisterObserver(m_pRegistered); }
    CVXPlayerSendAs(const CVXPlayerSendAs&) = delete;
    CVXPlayerSendAs& operator=(const CVXPlayerSendAs&) = delete;

private:
    CVXPlayerComponent& m_component;
    CVXPlayerObserver* m_pRegistered;
};

class CVXPlayerWebComponent : public CVXPlayerComponent {
public:
    // Requests are built in 2048-byte buffers: at most this many characters.
    static constexpr std::size_t kMaxRequest = 2047;
    static constexpr int kTimeoutMs = 18000;
    // The longest reply field the parser copies in one piece.
    static constexpr std::size_t kMaxToken = 2047;

    // layer: the socket layer its requests go through and whose clock times them out.
    explicit CVXPlayerWebComponent(CVXPlayerSocketFactory& layer);
    ~CVXPlayerWebComponent() override;

    void Update() override;
    // 1 when the request was sent; 0 when it was refused (the observer has been told).
    virtual int SendByGet(const char* request);
    virtual int SendByPost(const char* request);
    virtual void Cancel();
    virtual void OnUpdateParse();
    virtual void OnUpdateSuccess(int id);
    virtual void OnUpdateFailure(int id);
    virtual void LoadConfig();

    // Reply reading for the clients' parsers: the next field up to "|" (or the end), cut to the
    // buffer; the position moves past that "|".
    void StartResponseParser(char* text, int length);
    char* GetNextResponseToken(char* buf, std::size_t size);
    int GetNextResponseIntToken();
    bool IsNextResponseIntToken(int n);
    bool IsNextResponseStringToken(const char* text);
    // What is left of the reply after the fields read so far.
    char* GetResponseRest() const { return m_pParse; }
    int GetResponseRestLength() const;
    // n for kind "f", n + 500 for "g", -1 otherwise.
    static int GetFunctionID(const char* kind, int n);

    bool IsBusy() const { return m_bEnabled; }
    bool HasURL() const { return !m_strURL.empty(); }
    const char* GetURL() const { return m_strURL.c_str(); }
    const char* GetVersion() const { return m_strVersion.c_str(); }
    CVXPlayerHttp* GetHttp() const { return m_pHttp; }
    CVXPlayerSocketFactory& GetSocketLayer() const { return m_layer; }
    int GetFunction() const { return m_nFunction; }

protected:
    // Appends a formatted piece to a request; false once the request would exceed kMaxRequest.
    static bool Append(std::string& request, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Tells the observer that a request was refused before sending.
    void Refuse(int function, int code = CVL_ERR_ARGUMENTS);
    // Sends a built request, or refuses it (-100) when it did not fit.
    int SendChecked(int function, bool fits, const std::string& request, bool post = false);
    // Replaces the HTTP client (the download client talks to its own host).
    void ResetHttp(const char* host, const char* path, bool secure);
    // The component's time limit for a running request.
    virtual int GetTimeoutMs() const { return kTimeoutMs; }
    // Starts a request through the HTTP client: common to GET and POST.
    int Begin(const char* request, bool post, const char* url);

    CVXPlayerSocketFactory& m_layer;
    std::string m_strHost;
    std::string m_strPath;
    std::string m_strVersion;
    std::string m_strURL;
    bool m_bSecure = false;
    CVXPlayerHttp* m_pHttp = nullptr;
    char* m_pParse = nullptr;
    char* m_pParseEnd = nullptr;
    int m_nReplyLength = 0;
    bool m_bEnabled = false;
    int m_nStartTime = 0;
    int m_nFunction = -1;
    // The request went nowhere (no endpoint configured): it fails at the next update.
    bool m_bNoEndpoint = false;
};
