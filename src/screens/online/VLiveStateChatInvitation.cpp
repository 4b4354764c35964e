// The invitation screen of the chat (CVLiveStateChat.h says what it is for).
#include "screens/online/VLiveStateChat.h"

#include "engine/Graphics.h"
#include "link/service/VXPlayerChat.h"
#include "link/service/VXPlayerLogin.h"
#include "platform/Log.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLive.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveWidgets.h"

#include <cstdio>
#include <cstring>

namespace {

// The box's text: the lead-in, the inviter and the reason together.
constexpr int kTextSize = 128;
// The user answers a partner's match invitation.
constexpr int kAnswerInvitation = 2;

// At most max bytes of a text, cut where a character begins.
std::string Cut(const char* text, std::size_t max)
{
    if (!text)
        return std::string();
    // One byte past max is looked at, so that n > max tells a text that is too long from one that
    // just fits. With max 3 and the four bytes of "abé", text[3] is a continuation byte, the loop
    // steps back to the lead byte at 2 and the result is "ab".
    std::size_t n = strnlen(text, max + 1);
    if (n > max) {
        n = max;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    return std::string(text, n);
}

// The same cut for a formatted text in a buffer of its own.
void CutAtCharacter(char* text)
{
    // Walks back over the continuation bytes to the last lead byte and drops that character when
    // fewer bytes are there than the lead byte announces. A text ending in 0xE2 0x82 has two of
    // three bytes and is cut at 0xE2; a complete last character stays.
    std::size_t n = std::strlen(text);
    std::size_t start = n;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0x80)) {
        const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (n - (start - 1) < need)
            text[start - 1] = '\0';
    }
}

// The start of the room's name alone tells a match invitation from a chat one. A name shorter than
// the prefix compares unequal and so counts as a chat.
bool IsGameInvitation(const std::string& room)
{
    return room.compare(0, std::strlen(CVLiveStateChatInvitation::kGamePrefix), CVLiveStateChatInvitation::kGamePrefix) == 0;
}

} // namespace

CVLiveStateChatInvitation::CVLiveStateChatInvitation(CVLiveScreenHandler* host, CVLiveState* returnTo)
    : CVLiveScreen(host, false)
    , m_pReturnTo(returnTo)
{
    // Two buttons of its own instead of the bar.
    delete m_pMenu;
    m_pMenu = nullptr;
    m_pButtons = new Menu(0, 0);
    if (MenuItem* no = m_pButtons->AddMenuItem(this, ITEM_REFUSE, GetString(TEXT_NO), {136, 190, 79, 32})) {
        no->SetPic(CVLiveScreenHandler::SPRITE_MENU, 60, 0, 9);
        no->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 161, 0, 9);
    }
    if (MenuItem* yes = m_pButtons->AddMenuItem(this, ITEM_ACCEPT, GetString(TEXT_YES), {263, 190, 79, 32})) {
        yes->SetPic(CVLiveScreenHandler::SPRITE_MENU, 61, 0, 9);
        yes->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, 162, 0, 9);
    }
    MessageBox();
}

CVLiveStateChatInvitation::~CVLiveStateChatInvitation()
{
    // The stack owns its InvitorInfo records, so those still waiting are freed here; with m_nTop
    // at -1 the loop does nothing.
    delete m_pButtons;
    for (int i = 0; i <= m_nTop; ++i)
        delete m_pQueue[i];
    ClearHostPending();
}

// Leaves the host's slot alone when another screen holds it, as happens after Accept has passed
// the waiting invitations on to a new screen.
void CVLiveStateChatInvitation::ClearHostPending()
{
    CCVLive* host = dynamic_cast<CCVLive*>(m_pHost);
    if (host && host->GetPendingInvitation() == this)
        host->ClearPendingInvitation();
}

CVLiveState* CVLiveStateChatInvitation::Make(CCVLive* host, CVLiveState* returnTo)
{
    return new CVLiveStateChatInvitation(host, returnTo);
}

void CVLiveStateChatInvitation::Add(CVLiveState* invitation, const char* room, const char* inviter, const char* reason)
{
    if (auto* screen = dynamic_cast<CVLiveStateChatInvitation*>(invitation)) {
        if (!screen->PushInvitation(room, inviter, reason))
            GV_LOG_INFO("[CVLiveStateChatInvitation] %d invitations wait already: a further one is dropped", kQueueSize);
    }
}

// The queue works as a stack: the newest invitation is shown first and the older ones reappear as
// it is popped. When it is full nothing is stored and false is returned.
bool CVLiveStateChatInvitation::PushInvitation(const char* room, const char* inviter, const char* reason)
{
    if (m_nTop + 1 >= kQueueSize)
        return false;
    InvitorInfo* info = new InvitorInfo();
    info->room = Cut(room, kRoomMax);
    info->inviter = Cut(inviter, kInviterMax);
    info->reason = Cut(reason, kReasonMax);
    m_pQueue[++m_nTop] = info;
    ShowTop();
    GV_LOG_INFO("[CVLiveStateChatInvitation] %d waiting", Count());
    return true;
}

// Frees the invitation on show, so a pointer from Top() and the strings in it are dead afterwards;
// Accept copies the room and the inviter for this reason.
void CVLiveStateChatInvitation::PopInvitation()
{
    if (m_nTop < 0)
        return;
    delete m_pQueue[m_nTop];
    m_pQueue[m_nTop--] = nullptr;
    ShowTop();
}

// Rewrites the box after each change of the stack; the number in the title counts the shown
// invitation too, so two waiting give "(2)". An empty stack leaves the box as it was. Both
// snprintf calls may stop in the middle of a character, which CutAtCharacter then removes.
void CVLiveStateChatInvitation::ShowTop()
{
    const InvitorInfo* top = Top();
    if (!top)
        return;
    char title[kTextSize];
    std::snprintf(title, sizeof title, "%s(%d)",
                  GetString(IsGameInvitation(top->room) ? TEXT_GAME_INVITATION : TEXT_CHAT_INVITATION), Count());
    CutAtCharacter(title);
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%s%s\n%s", GetString(TEXT_INVITED_BY), top->inviter.c_str(), top->reason.c_str());
    CutAtCharacter(text);
    MessageBox()->SetTitle(title);
    MessageBox()->SetText(text);
}

// Closes only while this screen is on top. With a chat above it the screen stays, and SwitchState
// tries again later.
void CVLiveStateChatInvitation::CloseWhenEmpty()
{
    if (m_nTop < 0 && m_pHandler && m_pHandler->GetCurState() == this)
        m_pHandler->PopCVLiveState(true);
}

// A match invitation ends the session and goes on in LoggedOut. A chat invitation opens a chat
// screen if there is none, is turned down if the chat has no room left, and otherwise joins the
// open chat.
void CVLiveStateChatInvitation::Accept()
{
    const InvitorInfo* top = Top();
    if (!top)
        return;
    const std::string room = top->room, inviter = top->inviter;
    if (IsGameInvitation(room)) {
        // The match is made by the online multiplayer hub, which logs in afresh: the service's
        // session ends first. The invitation stays until the logout is answered.
        CancelRequest();
        RegisterOnlineObject();
        m_strPartner = inviter;
        m_bLoggingOut = true;
        m_session.m_cv_login->SendLogout();
        return;
    }
    const char* own = CVLiveStateChat::OwnName(m_session);
    auto* chat = dynamic_cast<CVLiveStateChat*>(m_pHandler->GetChatState());
    if (!chat) {
        CVXPlayerChatRoom* joined = m_session.m_cv_chat->AcceptRoomInvitation(room.c_str(), own);
        PopInvitation();
        CVLiveStateChat* screen = new CVLiveStateChat(m_pHost, joined);
        if (m_nTop < 0) {
            // This screen stays beneath the chat and closes when it is on top again.
            if (!m_pHandler->PushCVLiveState(screen))
                delete screen;
            ClearHostPending();
            return;
        }
        // The invitations still waiting go on above the chat, in a screen of their own.
        // Drawn over the chat it now stands on.
        CVLiveStateChatInvitation* rest = new CVLiveStateChatInvitation(m_pHost, screen);
        // Each record changes owner: the slots are nulled and m_nTop is set to -1, so that just
        // one of the two destructors frees it.
        for (int i = 0; i <= m_nTop; ++i) {
            rest->m_pQueue[i] = m_pQueue[i];
            m_pQueue[i] = nullptr;
        }
        rest->m_nTop = m_nTop;
        m_nTop = -1;
        rest->ShowTop();
        // The chat goes first and the waiting invitations second, which leaves the invitations on
        // top. If the chat cannot be pushed, deleting rest also frees the records moved into it.
        if (!m_pHandler->PushCVLiveState(screen)) {
            delete screen;
            delete rest;
            return;
        }
        CCVLive* host = dynamic_cast<CCVLive*>(m_pHost);
        // The pending slot follows the stack, since this screen holds no invitations any more.
        if (host && host->GetPendingInvitation() == this)
            host->SetPendingInvitation(rest);
        if (!m_pHandler->PushCVLiveState(rest)) {
            if (host && host->GetPendingInvitation() == rest)
                host->ClearPendingInvitation();
            delete rest;
            return;
        }
        rest->CancelRequest();
        rest->RegisterOnlineObject();
        return;
    }
    // The refusal is sent at once, but the invitation stays on the stack while the notice is
    // shown; EndNotice pops it.
    if (chat->RoomCount() >= CVLiveStateChat::kMaxRooms) {
        m_session.m_cv_chat->RejectRoomInvitation(room.c_str(), inviter.c_str(), own);
        MessageBox()->SetTitle(GetString(TEXT_QUESTION));
        MessageBox()->SetText(GetString(TEXT_TOO_MANY_ROOMS));
        m_bNotice = true;
        return;
    }
    // A room the user is already in is not joined twice; its invitation is just dropped.
    if (!chat->IsInRoom(room.c_str()))
        chat->AddChatRoom(m_session.m_cv_chat->AcceptRoomInvitation(room.c_str(), own));
    PopInvitation();
    CloseWhenEmpty();
}

void CVLiveStateChatInvitation::Refuse()
{
    const InvitorInfo* top = Top();
    if (!top)
        return;
    // The refusal must go out before the pop, because it reads the strings of the top record.
    m_session.m_cv_chat->RejectRoomInvitation(top->room.c_str(), top->inviter.c_str(), CVLiveStateChat::OwnName(m_session));
    PopInvitation();
    CloseWhenEmpty();
}

// Reached when the logout succeeded and also when a request failed during it, so the match starts
// either way.
void CVLiveStateChatInvitation::LoggedOut()
{
    m_bLoggingOut = false;
    PopInvitation();
    const std::string partner = m_strPartner;
    m_strPartner.clear();
    // The game answers the invitation as the invited partner: the online multiplayer hub looks
    // for the partner's room. The online screens are left for it.
    GV_LOG_INFO("[CVLiveStateChatInvitation] the match invitation is answered: the game takes over");
    m_session.AutoStartGame(kAnswerInvitation, partner.c_str());
    CloseWhenEmpty();
    if (m_pHandler)
        m_pHandler->TerminateGame();
}

void CVLiveStateChatInvitation::OnMenuItemClicked(int id)
{
    // No second answer is taken while the logout runs or the notice covers the buttons.
    if (m_bLoggingOut || m_bNotice)
        return;
    if (id == ITEM_ACCEPT)
        Accept();
    else if (id == ITEM_REFUSE)
        Refuse();
}

void CVLiveStateChatInvitation::OnRequestSuccess(int function, char* data, int length)
{
    if (function == FN_LOGOUT && m_bLoggingOut) {
        LoggedOut();
        return;
    }
    CVLiveScreen::OnRequestSuccess(function, data, length);
}

void CVLiveStateChatInvitation::OnRequestFailure(int function, int code)
{
    // The function is not looked at: a failure of another request also ends the wait, so the
    // loading picture cannot stay for good.
    if (m_bLoggingOut) {
        LoggedOut();
        return;
    }
    if (function == FN_LOGOUT)
        return;
    CVLiveScreen::OnRequestFailure(function, code);
}

void CVLiveStateChatInvitation::SwitchState()
{
    GV_LOG_INFO("[CVLiveStateChatInvitation] back on top with %d", Count());
    CloseWhenEmpty();
}

void CVLiveStateChatInvitation::UpdateAnimation()
{
    CVLiveScreen::UpdateAnimation();
    m_pButtons->Update();
}

void CVLiveStateChatInvitation::EndNotice()
{
    m_bNotice = false;
    PopInvitation();
    CloseWhenEmpty();
}

bool CVLiveStateChatInvitation::HandleEvent(const _event& e)
{
    if (m_bNotice) {
        if (e.phase != 1)
            return false;
        EndNotice();
        return true;
    }
    if (m_bLoggingOut)
        return false;
    return m_pButtons->HandleEvent(e);
}

bool CVLiveStateChatInvitation::HandleKey(int key)
{
    // Return accepts only while no button has the focus; with one focused the key goes to the
    // menu. Escape refuses, or ends the notice.
    const bool enter = key == GvKey::Return || key == GvKey::KeypadEnter;
    if (m_bNotice) {
        if (!enter && key != GvKey::Escape)
            return false;
        EndNotice();
        return true;
    }
    if (m_bLoggingOut)
        return false;
    if (key == GvKey::Escape) {
        OnMenuItemClicked(ITEM_REFUSE);
        return true;
    }
    if (enter && m_pButtons->GetFocus() < 0) {
        OnMenuItemClicked(ITEM_ACCEPT);
        return true;
    }
    return m_pButtons->HandleKey(key);
}

void CVLiveStateChatInvitation::Paint()
{
    CGraphics* g = m_pHost ? m_pHost->GetGraphics() : nullptr;
    if (!g)
        return;
    // The screen beneath is painted first and then dimmed. The test against this keeps Paint from
    // calling itself without end.
    if (auto* below = dynamic_cast<CVLiveScreen*>(m_pReturnTo); below && below != this)
        below->Paint();
    g->ResetClip();
    g->SetARGBColor(kDimColour);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(0xffffffffu);
    if (m_bLoggingOut) {
        PaintLoading();
        return;
    }
    MessageBox()->Repaint(m_pHost, m_bNotice);
    if (!m_bNotice)
        m_pButtons->Repaint(m_pHost);
}
