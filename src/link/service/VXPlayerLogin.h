#pragma once
// The login client of the online service: function 15 logs in and returns the user id and a
// login stamp, 16 keeps the login alive every 90 seconds, 17 logs out. The online screens make
// one shared instance and pump it every frame; the lobby controller logs out through it. The
// login carries the password, so it goes as a form POST: never in a URL, a log or a file.
#include "link/service/VXPlayerWebComponent.h"

class CVXPlayerLogin : public CVXPlayerWebComponent {
public:
    static constexpr int kKeepAliveMs = 90000;

    explicit CVXPlayerLogin(CVXPlayerSocketFactory& layer) : CVXPlayerWebComponent(layer) {}
    ~CVXPlayerLogin() override;

    // Function 15. Refused (-100) when user or password is null.
    int SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d, const char* l);
    int SendKeepAlive();
    // Clears the login before the request goes out.
    int SendLogout();
    int SendGetAPNSInfo();

    // A keep-alive is due while logged in: none sent yet, or the last more than 90 s ago.
    bool ShouldSendKeepAlive() const;
    // Sends one when due (once the component is free: a running request is never replaced).
    void KeepAlive();
    void Update() override;
    void OnUpdateSuccess(int id) override;

    int GetTimeStamp() const { return m_nTimeStamp; }
    bool IsLoggedIn() const { return m_bLoggedIn; }
    // The session is known to be over (a lost connection, a failed chain): no keep-alive follows.
    void SetLoggedIn(bool on) { m_bLoggedIn = on; }
    const char* GetUserName() const { return m_szUserName; }

private:
    int m_nTimeStamp = 0;
    bool m_bLoggedIn = false;
    bool m_bKeepAliveSent = false;
    int m_nLastKeepAlive = 0;
    char m_szUserName[16] = {};
};
