/*
 * Gives the match set-up screens their behaviour inside a multiplayer session, plus small helpers
 * for reaching the match objects and for drawing. The session manager pointer decides much of it:
 * while it is set, SessionWaitHolds tells whether the screen must wait, and drawing, focus and the
 * back key follow from that. LeaveSession clears the pointer, after which the screen acts as one
 * outside a session. The helpers in the namespace keep no state of their own.
 */
#include "screens/menu/MatchSetup.h"

#include "screens/ScreensApp.h"
#include "competition/Tournament.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/TouchTable.h"
#include "engine/Touchpad.h"
#include "screens/menu/Menu.h"
#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "match/AIManager.h"
#include "screens/menu/FactoryModes.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuShared.h"
#include "screens/menu/multiplayer/MPSession.h"

#include <cmath>
#include <cstdio>

// Needs m_pMPManager to be set. The clock starts only if the session runs on a network.
CMPM3State_MatchSetting* CMatchSetupMenu::EnterSettingSession()
{
    m_bCountDownRunning = m_pMPManager->GetNetworkMode() != NETWORK_NONE;
    m_nCountDownX = 217;
    m_nCountDownY = 255;
    m_bBackShown = false;
    if (!m_pMPManager->IsCurrentMPState(MPM3_STATE_MATCHSETTING))
        return nullptr;
    // The cast relies on the state test just above; in another state the object would be of a
    // different type.
    return static_cast<CMPM3State_MatchSetting*>(m_pMPManager->GetCurMPState());
}

bool CMatchSetupMenu::MultiplayerPaused() const
{
    CAIManager* ai = m_pMPManager ? m_pMPManager->GetAIManager() : nullptr;
    return ai && ai->IsPaused();
}

bool CMatchSetupMenu::SessionWaitHolds() const
{
    // Without a network a clock that has run out does not hold the screen; only a pause does.
    return m_pMPManager && (MultiplayerPaused() ||
                            (m_pMPManager->GetNetworkMode() != NETWORK_NONE && m_bCountDownReached));
}

bool CMatchSetupMenu::DrawPausedSession(CGraphics* g)
{
    if (!SessionWaitHolds())
        return false;
    ShowSessionPause();
    // DrawWaiting prints m_nWaitingText, so a text set for another wait is put back to the default
    // first.
    m_nWaitingText = kDefaultWaitingText;
    DrawWaiting(g, true);
    return true;
}

bool CMatchSetupMenu::LeaveSession()
{
    if (!m_pMPManager)
        return false;
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    const int next = MPSession::Leave(m_pGame, Lobby(), MENU_MAIN);
    // The pointer is cleared once the session has been left and before the menu changes, so that
    // later checks in this screen no longer see a session.
    m_pMPManager = nullptr;
    m_pFactory->ChangeMenu(next, 0, 0);
    return true;
}

void CMatchSetupMenu::OnKeyBack()
{
    // In a session these screens run against the clock with their way back hidden: Escape does
    // not leave behind the player's back (while the session is paused the way back shows and
    // answers).
    if (m_pMPManager && !m_bBackShown)
        return;
    CMenu::OnKeyBack();
}

void CMatchSetupMenu::UpdateCountDownReach()
{
    if (m_nClickEffect >= 0 && m_nPressedButton == BUTTON_BACK)
        return;
    CMenu::UpdateCountDownReach();
}

bool CMatchSetupMenu::IsAreaFocusable(int area) const
{
    // During a match this limit is lifted and the base class's rules apply. The index is checked
    // against the list here because the area is read before CMenu::IsAreaFocusable makes its own
    // checks.
    if (SessionWaitHolds() && m_pGame && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH) {
        const _TouchList* list = GetCurrentTouchList();
        if (!list || area < 0 || area >= list->count || area >= _TouchList::kMaxAreas ||
            list->areas[area].action != ACTION_BACK)
            return false;
    }
    return CMenu::IsAreaFocusable(area);
}

namespace MatchSetup {

CAIManager* AI(IGameApp* game) { return game ? game->GetAIManager() : nullptr; }
CDevice* Device(IGameApp* game) { return AI(game) ? AI(game)->GetDevice() : nullptr; }
CTeamManager* Teams(IGameApp* game) { return AI(game) ? AI(game)->GetTeamManager() : nullptr; }

bool InCompetition(IGameApp* game)
{
    CTournament* t = game ? game->GetTournament() : nullptr;
    return t && t->IsInTournament();
}

void AimArrowTap(CMenu* menu, IGameApp* game)
{
    CTouchpad* touch = game ? game->GetTouchpad() : nullptr;
    const _TouchList* list = menu ? menu->GetCurrentTouchList() : nullptr;
    if (!touch || !list || !touch->IsUp())
        return;
    const _TouchPoint p = touch->GetPosition();
    for (int i = 0; i < list->count && i < _TouchList::kMaxAreas; ++i) {
        const _TouchArea& a = list->areas[i];
        // A param of 255 names no row, so such an arrow leaves the current item alone. For the
        // others RunTouchArea would refuse the arrow while another row is current.
        if ((a.action == CMenu::ACTION_LEFT || a.action == CMenu::ACTION_RIGHT) && a.param != 255 && a.Contains(p.x, p.y))
            menu->SetCurrentItem(a.param);
    }
}

void FillDisc(CGraphics* g, int cx, int cy, int r)
{
    for (int dy = -r; dy <= r; ++dy) {
        // Half the width of the row at height dy, rounded to the nearest pixel. With r = 5 and dy
        // = 3 the root of 16 gives 4, a row 9 pixels wide centred on cx.
        const int half = int(std::sqrt(double(r * r - dy * dy)) + 0.5);
        g->FillRect(cx - half, cy + dy, 2 * half + 1, 1);
    }
}

void Ring(CGraphics* g, int cx, int cy, int r)
{
    constexpr int kSegments = 20;
    int px = cx + r, py = cy;
    for (int i = 1; i <= kSegments; ++i) {
        // Each segment spans 18 degrees; the twentieth ends at the starting point, which closes
        // the outline.
        const double a = 6.283185307179586 * i / kSegments;
        const int x = cx + int(std::lround(r * std::cos(a))), y = cy + int(std::lround(r * std::sin(a)));
        g->DrawLine(px, py, x, y);
        px = x;
        py = y;
    }
}

void ScaledRegion(CGraphics* g, CImage* image, int sx, int sy, int w, int h, int t, int x, int y, int dw, int dh)
{
    // Corner order: top left, bottom left, top right, bottom right.
    int quad[8] = {x, y, x, y + dh, x + dw, y, x + dw, y + dh};
    g->DrawRegionWithVertex(image, sx, sy, w, h, t, x, y, 0, quad);
}

} // namespace MatchSetup
