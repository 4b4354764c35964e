#pragma once
// The online player-profile component: the logged-in user's state and profile on the online
// service. The application object creates it with the online service and deletes it when the
// player leaves. Interim: idle, recording only what the application object asks of it, until the
// online client issue replaces it.

class CVXPlayerObserver;

class COnlineUtility {
public:
    COnlineUtility() {}
    virtual ~COnlineUtility() {}
    void Update() {}
    // Attaches the observer of the component's replies; null detaches.
    void RegisterObserver(CVXPlayerObserver* observer) { m_pObserver = observer; }
    CVXPlayerObserver* GetObserver() const { return m_pObserver; }
    // Reports the user's state to the service (3: looking for an online match).
    void sendSetUserState(int state) { m_nUserState = state; }
    int GetUserState() const { return m_nUserState; }

private:
    CVXPlayerObserver* m_pObserver = nullptr;
    int m_nUserState = 0;
};
