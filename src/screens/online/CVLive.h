#pragma once
// The host of the online service's screens: while it shows, it takes over the frame from the
// game state. The application object creates it when the player enters the online service and
// deletes it when he leaves. Interim: until the online screens exist it has nothing to show, so it
// asks to leave at its first frame and the player stays on the screen that opened it.

#include "platform/Log.h"

class CCVLive {
public:
    // The four pointers and the flag are the embedding options of the online screens; the game
    // passes none and false.
    CCVLive(void*, void*, void*, int onlineLanguage, void*, bool) : m_nLanguage(onlineLanguage) {}
    virtual ~CCVLive() {}
    void Initialize() {}
    void Update() {}
    // Nothing to draw yet: the first frame it should draw, it says so and asks to leave, and the
    // application takes the request at its next update.
    void Paint()
    {
        if (!m_bExitRequest)
            GV_LOG_WARN("[CCVLive] the online service's screens are not part of this game yet; staying offline");
        RequestExit();
    }
    int GetLanguage() const { return m_nLanguage; }
    bool IsExitRequested() const { return m_bExitRequest != 0; }
    // Interim: the screens ask to leave the online service.
    void RequestExit() { m_bExitRequest = 1; }

    // The trophy file "gvb_trophy.sav" in the online data folder (1024 bytes: a 15-byte header,
    // the bound account, one byte per trophy): the achievements won offline wait there to be
    // awarded online. Marks trophy index 0..1004 as won; 1, or 0 when the index is out of range
    // or the file cannot be written (nothing is stored then). folder: the application folder
    // ending in "/", or null for the running game's.
    static int NotifyTrophy(int index, const char* folder = nullptr);
    static constexpr int kTrophyFileSize = 1024;
    static constexpr int kTrophyBytes = 1005;

private:
    int m_nLanguage;
    unsigned char m_bExitRequest = 0;
};
