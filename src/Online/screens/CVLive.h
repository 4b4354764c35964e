#pragma once
// The host of the online service's screens: while it shows, it takes over the frame from the
// game state. The application object creates it when the player enters the online service and
// deletes it when he leaves. Interim: never shown until the online screens issue replaces it.

class CCVLive {
public:
    // The four pointers and the flag are the embedding options of the online screens; the game
    // passes none and false.
    CCVLive(void*, void*, void*, int onlineLanguage, void*, bool) : m_nLanguage(onlineLanguage) {}
    virtual ~CCVLive() {}
    void Initialize() {}
    void Update() {}
    void Paint() {}
    int GetLanguage() const { return m_nLanguage; }
    bool IsExitRequested() const { return m_bExitRequest != 0; }
    // Interim: the screens ask to leave the online service.
    void RequestExit() { m_bExitRequest = 1; }

private:
    int m_nLanguage;
    unsigned char m_bExitRequest = 0;
};
