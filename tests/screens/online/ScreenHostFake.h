#pragma once
// The one host for the online states' and screens' tests: the stack as the real host keeps it
// (popped states live until the next Update, the new top cancels, re-registers and may get
// SwitchState), the chat state found on the stack, and a record of the disconnection and
// invitation screens the base's watches queue. Built with drawing on, it also gives the screens
// a recording graphics object, frame sprites and glyph fonts (OnlineTestKit.h), so their painting
// can be read back; without it screens run their logic and draw nothing.
#include "screens/online/CVLiveFont.h"
#include "screens/online/OnlineTestKit.h"
#include "screens/online/VLiveScreen.h"
#include "link/service/OnlineSession.h"
#include "link/service/ProtectedStore.h"
#include "support/TestFiles.h"

#include "engine/Image.h"
#include "engine/Touchpad.h"

#include <functional>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace gvtest {

class ScreenHostFake : public CVLiveScreenHandler {
public:
    // Frames of the drawing host's sprites (frame f is module f of row kFrameRow).
    static constexpr int kFrames = 300;

    // drawing: fonts, sprites 1 and 3 and graphics that record what is drawn. session: the one
    // the states work in (null: the host's own, with the service open).
    explicit ScreenHostFake(bool drawing = false, COnlineSession* session = nullptr)
        : m_pSession(session)
    {
        if (!m_pSession) {
            m_ownSession = std::make_unique<COnlineSession>();
            // A remembered password never reaches the user's own storage.
            m_ownSession->SetProtectedStore(ProtectedStore(m_keys.Path() + "/keys", "machine-of-the-test", ::getuid()));
            m_ownSession->OpenService();
            m_pSession = m_ownSession.get();
        }
        if (!drawing)
            return;
        m_pGraphics = std::make_unique<onlinetest::RecordingGraphics>();
        m_pSprite.reset(onlinetest::MakeFrameSprite(&m_picture, kFrames));
        m_pFonts = std::make_unique<CCVLiveFont[]>(FONT_COUNT);
        for (int i = 0; i < FONT_COUNT; ++i)
            m_pFonts[i].SetSprite(onlinetest::MakeGlyphSprite([](int) { return 6; }, &m_picture), true);
    }
    ~ScreenHostFake()
    {
        Flush();
        while (!stack.empty()) {
            delete stack.back();
            stack.pop_back();
        }
    }

    // ---- the stack ----
    int PushCVLiveState(CVLiveState* s) override
    {
        if (stack.size() >= 19)
            return 0;
        stack.push_back(s);
        return 1;
    }
    int PopCVLiveState(bool switchState) override
    {
        if (stack.empty())
            return 0;
        popped.push_back(stack.back());
        stack.pop_back();
        if (!stack.empty()) {
            stack.back()->CancelRequest();
            stack.back()->RegisterOnlineObject();
            if (switchState)
                stack.back()->SwitchState();
        }
        return 1;
    }
    CVLiveState* GetCurState() override { return stack.empty() ? nullptr : stack.back(); }
    void TerminateGame() override { terminated = true; }
    COnlineSession& GetSession() override { return *m_pSession; }
    COnlineSession& Session() { return *m_pSession; }
    CVLiveState* GetChatState() override
    {
        for (CVLiveState* s : stack) {
            if (s->State() == CVLIVE_STATE_CHAT)
                return s;
        }
        return nullptr;
    }
    void QueueDisconnect(CVLiveState* returnTo) override
    {
        ++disconnects;
        disconnectReturn = returnTo;
    }
    void QueueInvitation(CVLiveState* returnTo, const char* room, const char* inviter, const char*) override
    {
        invitations.push_back(std::string(room) + " from " + inviter);
        invitationReturn = returnTo;
        if (onInvitation)
            onInvitation();
    }

    // ---- drawing ----
    void ClearScreen() override {}
    CCVLiveFont* GetFont(int index) override { return m_pFonts ? &m_pFonts[index] : nullptr; }
    CGraphics* GetGraphics() override { return m_pGraphics.get(); }
    ASprite* GetASprite(int index) override
    {
        return index == SPRITE_MENU || index == SPRITE_TEXTBOX ? m_pSprite.get() : nullptr;
    }
    void DrawButton(_TouchRect) override {}
    void DrawImage(CImage*, int, int, int) override {}

    // What the real host does at the start of its update: popped states go.
    void Flush()
    {
        for (CVLiveState* s : popped)
            delete s;
        popped.clear();
    }
    template <class T>
    T* Top() const
    {
        return stack.empty() ? nullptr : dynamic_cast<T*>(stack.back());
    }

    // The drawing host's record (empty without drawing).
    onlinetest::RecordingGraphics* Graphics() { return m_pGraphics.get(); }
    std::vector<int> Frames() const { return m_pGraphics ? m_pGraphics->Frames() : std::vector<int>{}; }
    std::string Text() const { return m_pGraphics ? m_pGraphics->Text() : std::string(); }
    CCVLiveFont& Font(int index) { return m_pFonts[index]; }
    void ClearDrawing()
    {
        if (m_pGraphics) {
            m_pGraphics->regions.clear();
            m_pGraphics->fills = 0;
        }
    }

    std::vector<CVLiveState*> stack;
    std::vector<CVLiveState*> popped;
    bool terminated = false;
    int disconnects = 0;
    CVLiveState* disconnectReturn = nullptr;
    std::vector<std::string> invitations;
    CVLiveState* invitationReturn = nullptr;
    // Run when an invitation is queued (the real host's invitation screen takes the observer
    // role while it is made).
    std::function<void()> onInvitation;

private:
    TempDir m_keys;
    std::unique_ptr<COnlineSession> m_ownSession;
    COnlineSession* m_pSession;
    CMutableImage m_picture{1, 1, 16};
    std::unique_ptr<onlinetest::RecordingGraphics> m_pGraphics;
    std::unique_ptr<ASprite> m_pSprite;
    std::unique_ptr<CCVLiveFont[]> m_pFonts;
};

} // namespace gvtest
