/*
 * Maps one team's players between formation-grid cells and screen pixels and lets a finger move
 * them. A position is the player's base spot plus a tuned offset stored in the player himself, so
 * a drop changes the live team at once, and GoBack depends on the snapshots taken in OnEnter.
 * DragTokens records the held player and the finger's place, which DrawItems reads to draw the
 * lifted token. The derived page reuses mapping, drag and drawing, but looks its side and team up
 * again at every touch update and draw instead of keeping those found on entry.
 */
#include "screens/menu/StrategyTuningMenus.h"

#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShapes.h"
#include "engine/MenuStyle.h"

#include <algorithm>
#include <cstdio>

GV_MENU_SCREEN(MENU_STRATEGY_TUNING, CStrategyTuningMenu);
GV_MENU_SCREEN(MENU_TRANSFER_STRATEGY_TUNING, CTransferStrategyTuningMenu);

using namespace MenuStyle;
using namespace StrategyPages;

namespace {

constexpr int kTuningStrategyTitle = 1665, kTuningEditorTitle = 1255;
// Both counts are odd, so the 16 and 10 added to a base spot put spot (0, 0) in the exact middle
// cell: 33 / 2 = 16 and 21 / 2 = 10.
constexpr int kColumns = 33, kRows = 21;
// The pitch of the mapping when the source has none.
constexpr int kPitch[4] = {56, 38, 316, 190};

} // namespace

CStrategyTuningMenu::CStrategyTuningMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nHeldPlayer(-1)
    , m_pTeam(nullptr)
    , m_nSide(0)
{
}

// Tokens, drops and grass take their box from here, so they stay aligned when the layout changes.
// CellAt divides by the width and height, which must not be zero.
void CStrategyTuningMenu::PitchBox(int& x, int& y, int& w, int& h) const
{
    const MenuLayoutEntry* e = GetLayout("pitch");
    x = e ? e->x : kPitch[0];
    y = e ? e->y : kPitch[1];
    w = e ? e->w : kPitch[2];
    h = e ? e->h : kPitch[3];
}

// Multiplies before dividing, to keep whole-pixel precision. With the fallback box, base column 0
// and offset 2 give cell 18, drawn at 18 * 316 / 33 + 56 = 228. Without a team, or with an index
// outside 0 to 10, the result is (0, 0).
void CStrategyTuningMenu::TokenAt(int player, int& x, int& y) const
{
    x = y = 0;
    if (!m_pTeam || player < 0 || player > 10)
        return;
    int px, py, pw, ph;
    PitchBox(px, py, pw, ph);
    CPlayer* p = m_pTeam->GetPlayer(player);
    const int cx = p->m_BaseSpot.column + 16 + p->m_iTuneOffset[0];
    const int cy = p->m_BaseSpot.row + 10 + p->m_iTuneOffset[1];
    x = cx * pw / kColumns + px;
    y = cy * ph / kRows + py;
}

// With the fallback box, a release at x = 300 gives 33 * (300 - 56 - 4) / 316 = column 25. A
// release beyond an edge lands in the border cell, so a drop cannot leave the grid.
void CStrategyTuningMenu::CellAt(int x, int y, int& column, int& row) const
{
    int px, py, pw, ph;
    PitchBox(px, py, pw, ph);
    // The inverse of the token mapping, taken at the hit box's corner.
    column = std::clamp(kColumns * (x - px - 4) / pw, 0, kColumns - 1);
    row = std::clamp(kRows * (y - py - 4) / ph, 0, kRows - 1);
}

void CStrategyTuningMenu::OnEnter()
{
    m_nItemCount = 2;
    m_nCurrentItem = -1;
    m_bCountDownRunning = m_pMPManager && m_pMPManager->GetNetworkMode() != NETWORK_NONE;
    if (m_bCountDownRunning) {
        m_nCountDownX = 217;
        m_nCountDownY = 255;
    }
    m_bNextShown = !InPlayerCareer();
    m_nSide = LocalSide(m_pFactory);
    m_pTeam = SideTeam(m_pGame, m_nSide);
    m_nHeldPlayer = -1;
    // Back on the committed formation after a scroll cleared the positions: the accepted ones.
    const int committed = CommittedFormation(m_pGame, m_nSide);
    // Has to precede the two saves below: they would otherwise snapshot the cleared positions, and
    // GoBack would bring those back.
    if (g_nCurEditFormationID == committed && g_nCurEditFormationID != g_nLastEditFormationID)
        RestoreOffsets(m_pTeam, m_AcceptedOffsets);
    // Both snapshots start equal. GoNext renews the accepted one, which has to survive in this
    // object until a later OnEnter may need it.
    SaveOffsets(m_pTeam, m_EntryOffsets);
    SaveOffsets(m_pTeam, m_AcceptedOffsets);
    g_nPageMarker = -1;
}

// A member who doesn't lead the team still gets the base class's touch handling, but cannot move a
// token.
void CStrategyTuningMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    if (!IsTeamLeader(m_pMPManager) || !m_pTeam)
        return;
    if (CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr)
        DragTokens(touchpad);
}

// Runs once per touch update and keeps the finger's place even when nothing is held, since
// DrawItems needs it as soon as a token is lifted.
void CStrategyTuningMenu::DragTokens(CTouchpad* touchpad)
{
    const _TouchPoint p = touchpad->GetPosition();
    m_nFingerX = p.x;
    m_nFingerY = p.y;
    // The press has to be new: a finger already down that slides onto a token picks up nothing,
    // and a held token is never swapped for another.
    if (touchpad->IsPressed() && m_nHeldPlayer < 0 && !touchpad->WasPressed()) {
        for (int i = 1; i <= 10; ++i) {
            int x, y;
            TokenAt(i, x, y);
            // The box is half open, covering 30 pixels from left to left + 29. Where tokens
            // overlap, the lowest index wins because the search stops at the first hit. Index 0,
            // the goalkeeper, is not tested.
            const int left = int16_t(x + 4), top = int16_t(y + 4);
            if (p.x >= left && p.x < left + kHitBox && p.y >= top && p.y < top + kHitBox) {
                m_nHeldPlayer = i;
                m_nDownX = p.x;
                m_nDownY = p.y;
                break;
            }
        }
    }
    if (touchpad->IsUp() && m_nHeldPlayer > 0) {
        int column, row;
        CellAt(p.x, p.y, column, row);
        CPlayer* player = m_pTeam->GetPlayer(m_nHeldPlayer);
        // Solves TokenAt's sum for the offset: base column 3 dropped on column 25 stores 25 - 3 -
        // 16 = 6, and TokenAt later gets 3 + 16 + 6 = 25 again.
        player->m_iTuneOffset[0] = column - player->m_BaseSpot.column - 16;
        player->m_iTuneOffset[1] = row - player->m_BaseSpot.row - 10;
        m_nHeldPlayer = -1;
    }
}

void CStrategyTuningMenu::OnItemMoveDown()
{
    // Copied and cleared first, so no selection is left behind on the page. Item 1 is this page's
    // own tab and leads nowhere.
    const int item = m_nCurrentItem;
    m_nCurrentItem = -1;
    UpdateDataFromMPManager(m_pMPManager, m_pGame, m_nSide);
    if (item == 0)
        m_pFactory->ChangeMenu(MENU_STRATEGY, 0, 0);
    else if (item == 2)
        m_pFactory->ChangeMenu(MENU_STRATEGY_TACTICS, 0, 0);
}

void CStrategyTuningMenu::OnItemPageDown()
{
    // The marker is set before the menu change so that it is in place for the page that follows;
    // OnEnter here puts it back to -1.
    g_nPageMarker = 11;
    m_nCurrentItem = 0;
    m_pFactory->ChangeMenu(MENU_STRATEGY, 0, 0);
}

void CStrategyTuningMenu::GoNext()
{
    UpdateDataFromMPManager(m_pMPManager, m_pGame, m_nSide);
    // In the player career nothing is committed and the page stays open, in line with the hidden
    // Next button.
    if (InPlayerCareer())
        return;
    // The mask keeps the index at 0 or 1, the two sides of the match record.
    if (CDevice* device = Device(m_pGame))
        device->m_NewMatchInfo.formation[m_nSide & 1] = int16_t(g_nHandOverFormation);
    if (m_pTeam)
        m_pTeam->SetTeamMentality(ValidMentality(g_nHandOverMentality));
    // From here on the dragged positions are the accepted ones.
    SaveOffsets(m_pTeam, m_AcceptedOffsets);
    m_pFactory->ChangeMenu(m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH ? MENU_PAUSE : MENU_START_MATCH, 0, 0);
}

void CStrategyTuningMenu::GoBack()
{
    if (LeaveMultiPlayerOnBack(this, m_pMPManager, m_pGame, m_pFactory))
        return;
    // The tuned positions are put back before the session update and the menu change, so both find
    // the restored team.
    if (g_nCurEditFormationID == CommittedFormation(m_pGame, m_nSide))
        RestoreOffsets(m_pTeam, m_EntryOffsets);
    else
        RestoreOffsets(m_pTeam, m_AcceptedOffsets);
    UpdateDataFromMPManager(m_pMPManager, m_pGame, m_nSide);
    m_pFactory->ChangeMenu(m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH ? MENU_PAUSE : MENU_START_MATCH, 0, 0);
}

void CStrategyTuningMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTuningStrategyTitle); }

namespace {

// The dark disc goes first and is one pixel larger in radius, which leaves a rim round the
// coloured one. The label holds three digits and the terminator; the callers pass 1 to 11.
void DrawToken(CGraphics* g, int x, int y, int role, int number, bool held)
{
    // The token's centre is the middle of its hit box.
    const int cx = x + 4 + CStrategyTuningMenu::kHitBox / 2, cy = y + 4 + CStrategyTuningMenu::kHitBox / 2;
    g->SetARGBColor(0xFF0B1A33);
    MenuShapes::FillDisc(g, cx, cy, held ? 12 : 10);
    g->SetARGBColor(held ? kGold : RoleColour(role));
    MenuShapes::FillDisc(g, cx, cy, held ? 11 : 9);
    char label[4];
    std::snprintf(label, sizeof label, "%d", number);
    Text(g, AppFont(FONT_SMALL), label, cx, cy, CGraphics::HCENTER | CGraphics::VCENTER, 0xFF0B1A33);
}

} // namespace

void CStrategyTuningMenu::FollowSession()
{
    // Not while the other device holds the session paused before the match.
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    // DrawItems tests the same condition for its waiting screen; change the two together.
    if (m_pMPManager && ai && ai->IsPaused() && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH)
        return;
    if (m_pTeam)
        UpdateDataFromMPManager(m_pMPManager, m_pGame, m_nSide);
}

void CStrategyTuningMenu::DrawItems(CGraphics* g)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (m_pMPManager && ai && ai->IsPaused() && m_pGame->GetCurrenGameState() != CGameState::GS_MATCH) {
        m_bNextShown = false;
        DrawWaiting(g, true);
        return;
    }
    // Repeated at each draw, so a member who loses the lead also loses the button.
    if (!IsTeamLeader(m_pMPManager))
        m_bNextShown = false;
    DrawTabs(this, g, 1);
    int px, py, pw, ph;
    // With the fallback box the grass is 316 * 32 / 33 + 30 = 336 pixels wide and 190 * 20 / 21 +
    // 30 = 210 high.
    PitchBox(px, py, pw, ph);
    // The grass reaches from the first cell's token to the last one's.
    DrawPitch(g, px + 4, py + 4, pw * (kColumns - 1) / kColumns + kHitBox, ph * (kRows - 1) / kRows + kHitBox);
    if (!m_pTeam)
        return;
    for (int i = 0; i <= 10; ++i) {
        if (i == m_nHeldPlayer || m_pTeam->GetRedCard(i))
            continue;
        int x, y;
        TokenAt(i, x, y);
        DrawToken(g, x, y, i == 0 ? 0 : m_pTeam->GetPlayer(i)->m_iFormationRole, i + 1, false);
    }
    // Drawn after the others, so the lifted token lies on top of them.
    if (m_nHeldPlayer > 0) {
        // The terms add up to finger - 19, and DrawToken adds 4 + 15 to find the centre, so the
        // disc sits under the finger until the clamp holds it near the pitch.
        const int x = std::clamp(m_nFingerX - 5 - 4 - kHitBox / 2 + 5, px - 10, px + pw);
        const int y = std::clamp(m_nFingerY - 5 - 4 - kHitBox / 2 + 5, py - 6, py + ph);
        DrawToken(g, x, y, m_pTeam->GetPlayer(m_nHeldPlayer)->m_iFormationRole, m_nHeldPlayer + 1, true);
    }
}

// ---------------------------------------------------------------------------------------------
// The editor's copy (menu 72)

void CTransferStrategyTuningMenu::OnEnter()
{
    // Side and team are not looked up here; UpdateTouchpad and DrawItems do that before they use
    // them.
    m_nItemCount = 2;
    m_nCurrentItem = -1;
    m_nHeldPlayer = -1;
}

// The lookup comes before the base call and the drag, so both work on the current team. Unlike the
// base page, there is no leader test.
void CTransferStrategyTuningMenu::UpdateTouchpad()
{
    m_nSide = LocalSide(m_pFactory);
    m_pTeam = SideTeam(m_pGame, m_nSide);
    CMenu::UpdateTouchpad();
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (touchpad && m_pTeam)
        DragTokens(touchpad);
}

void CTransferStrategyTuningMenu::OnItemMoveDown()
{
    const int item = m_nCurrentItem;
    m_nCurrentItem = -1;
    if (item == 0)
        m_pFactory->ChangeMenu(MENU_TRANSFER_STRATEGY, 0, 0);
    else if (item == 2)
        m_pFactory->ChangeMenu(MENU_STRATEGY_TACTICS, 0, 0);
}

// Takes formation and mentality from the factory's strategy fields, not from the handed-over
// globals the base page uses. The row is clamped because it serves as a formation number.
void CTransferStrategyTuningMenu::GoNext()
{
    const int side = LocalSide(m_pFactory);
    const int formation = std::clamp(m_pFactory->m_nStrategyRow, 0, kFormations - 1);
    if (CDevice* device = Device(m_pGame))
        device->m_NewMatchInfo.formation[side] = int16_t(formation);
    CTeam* team = SideTeam(m_pGame, side);
    if (team)
        team->SetTeamMentality(ValidMentality(m_pFactory->m_nStrategyMentality));
    // During a match the team has to load the formation itself before play resumes; otherwise the
    // match record and the mentality are all that is set here.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH) {
        if (team)
            team->LoadFormationInfo(formation);
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
    } else {
        m_pFactory->ChangeMenu(MENU_TRANSFER_EDITOR, 0, 0);
    }
}

void CTransferStrategyTuningMenu::GoBack()
{
    // Outside a match no menu is changed here; the operation number is left in the factory.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH)
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
    else
        m_pFactory->m_nEditorOperation = 4;
}

void CTransferStrategyTuningMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTuningEditorTitle); }

void CTransferStrategyTuningMenu::DrawItems(CGraphics* g)
{
    m_nSide = LocalSide(m_pFactory);
    m_pTeam = SideTeam(m_pGame, m_nSide);
    CStrategyTuningMenu::DrawItems(g);
}
