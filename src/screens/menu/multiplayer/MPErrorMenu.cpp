/*
 * Tells the player why a multiplayer session ended and leads on to a fitting screen. On entry it
 * questions the live session and only then releases it, so the order inside OnEnter matters. A
 * caller that already knows the cause leaves it through Show, and that cause wins over whatever
 * the session says. The kind settled on entry only selects the message drawn, while GoNext works
 * out the next menu on its own.
 */
#include "screens/menu/multiplayer/MPSession.h"
#include "screens/menu/multiplayer/MPMenus.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"

#include "link/service/ProfileManager.h"
#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "screens/ScreensApp.h"
#include "engine/Graphics.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

GV_MENU_SCREEN(MENU_MP_ERROR, CMPErrorMenu);

namespace {

constexpr int kTextErrorTitle = 1780;
constexpr int kTextLan = 1265;
constexpr int kTextBluetooth = 1783;
constexpr int kTextOnline = 1259;
constexpr int kTextPlayerLeft = 2110;
constexpr int kTextServerLost = 2112;
constexpr int kBankMatch = 9;

} // namespace

CMPErrorMenu::CMPErrorMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bBackShown = false;
    m_bNextShown = true;
    m_nItemCount = 1;
}

void CMPErrorMenu::OnEnter()
{
    m_nModeAtEntry = m_pFactory->GetFactoryMode();
    // A ranked online match ends here as far as the player's record goes.
    if (Lobby().m_nMatchState == ONLINE_MATCH_RANKED && m_pMPManager)
        if (CProfileManager* profiles = Lobby().GetProfileManager())
            profiles->AddEnd();
    m_nCurrentItem = 0;
    m_bBackShown = false;
    m_bNextShown = true;
    // The session is over: its sockets close now, whatever the player does next (its link type
    // and whether the other player left tell the error first).
    const int mode = NetworkMode();
    // Whatever is wanted from the session is read here, ahead of the release below. Without a
    // session all three flags are false and the cause has to come from elsewhere.
    const CMultiPlayerManager3* session = m_pGame->GetMultiPlayerManager();
    const bool left = session && session->HasPeerLeft();
    const bool unconfirmed = session && session->HasPeerNotConfirmed();
    const bool serverLost = session && session->IsMatchServerLost();
    // The exit is rewritten only while a session exists, so a second entry without one keeps the
    // exit worked out on the first.
    if (session)
        m_nExitMenu = MPSession::ExitMenu(m_pGame, MENU_MAIN);
    if (m_pMPManager || m_pGame->GetMultiPlayerManager())
        m_pGame->ReleaseMultiPlayerManager();
    m_pMPManager = nullptr;
    if (CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr) {
        sound->Stop();
        sound->StopBankSound(kBankMatch);
    }
    // A cause told, or read from the session, holds until the screen is left: the menu state
    // that follows a match enters the screen again, without the session.
    if (m_nShownKind != 0) {
        // Takes over the cause left by Show and empties its slot, so a later entry does not take
        // it for a new one.
        m_nToldKind = m_nShownKind;
        m_nShownKind = 0;
    }
    // The session's flags count only when no cause is held and the online process has not failed.
    // The first match wins: a peer that left and a lost server together read as a player who left.
    if (m_nToldKind == 0 && Lobby().m_nProcessState != COnlineState::PROCESS_FAILED) {
        if (left)
            m_nToldKind = KIND_PLAYER_LEFT;
        else if (unconfirmed)
            m_nToldKind = KIND_NO_CHOICE;
        else if (serverLost)
            m_nToldKind = KIND_SERVER_LOST;
    }
    if (m_nToldKind != 0)
        m_nKind = m_nToldKind;
    else if (Lobby().m_nProcessState == COnlineState::PROCESS_FAILED)
        m_nKind = KIND_ONLINE;
    else if (mode == NETWORK_BLUETOOTH)
        m_nKind = KIND_BLUETOOTH;
    else
        m_nKind = KIND_LAN;
    GV_LOG_INFO("[CMPErrorMenu] the multiplayer connection ended (kind %d)", m_nKind);
}

void CMPErrorMenu::Show(CMenuFactory* factory, int kind)
{
    if (!factory)
        return;
    // The cause is stored before the menu change because OnEnter consumes it.
    if (auto* screen = dynamic_cast<CMPErrorMenu*>(factory->GetMenu(MENU_MP_ERROR)))
        screen->m_nShownKind = kind;
    factory->ChangeMenu(MENU_MP_ERROR, 0, 0);
}

void CMPErrorMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    m_pGame->UnInitializeCorvaneLive(0);
    if (m_pGame->GetMultiPlayerManager())
        m_pGame->ReleaseMultiPlayerManager();
    m_pMPManager = nullptr;
    // Read before the lines below reset what the answer depends on: m_nExitMenu goes back to -1
    // there.
    const int next = GetExitMenu();
    CMPIPAddrMenu::SetMatchByAddress(false);
    m_nExitMenu = -1;
    m_pFactory->ChangeMenu(next, 0, 0);
}

int CMPErrorMenu::GetExitMenu() const
{
    // A lobby match's notice leaves the online service: the title then.
    if (m_nExitMenu == MENU_MP_GROUP_LIST || m_nExitMenu == MENU_MP)
        return m_nExitMenu;
    // Any other stored exit, -1 included, is passed over and the address screen's rule decides.
    return CMPIPAddrMenu::ExitMenu(MENU_MAIN);
}

void CMPErrorMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextErrorTitle); }

void CMPErrorMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (const MenuLayoutEntry* p = GetLayout("panel"))
        Panel(g, *p);
    const MenuLayoutEntry* m = GetLayout("message");
    if (!m)
        return;
    // A red warning mark above the message.
    const int cx = m->x + m->w / 2;
    // The badge spans 28 pixels, 14 on each side of cx. The bar and the dot are 4 wide, hence both
    // start at cx - 2.
    FillRounded(g, cx - 14, m->y + 2, 28, 28, 8, kRed);
    g->SetARGBColor(kText);
    g->FillRect(cx - 2, m->y + 7, 4, 12);
    g->FillRect(cx - 2, m->y + 22, 4, 4);
    g->SetARGBColor(0xFFFFFFFF);
    // Stays -1 for a kind with no text, and then the panel and the mark are drawn without a
    // message.
    int text = -1;
    if (m_nKind == KIND_LAN)
        text = kTextLan;
    else if (m_nKind == KIND_BLUETOOTH)
        text = kTextBluetooth;
    else if (m_nKind == KIND_ONLINE)
        text = kTextOnline;
    else if (m_nKind == KIND_PLAYER_LEFT)
        text = kTextPlayerLeft;
    else if (m_nKind == KIND_NO_CHOICE)
        text = MPSession::kTextNoChoice;
    else if (m_nKind == KIND_SERVER_LOST)
        text = kTextServerLost;
    else if (m_nKind == KIND_PLACE_LOST)
        text = MPSession::kTextPlaceLost;
    if (text >= 0)
        Page(g, Font(FONT_BODY), StringInGame::GetText(text), cx, m->y + 44, m->w - 16, CGraphics::HCENTER, 3, kText);
}
