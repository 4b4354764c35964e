/*
 * Turns a cursor over the rows of the eleven into the taker of the pending set piece. The row, the
 * player's m_iIndex and the place sent to the other device are one and the same number, so the
 * cursor must stay in 0 to kRows - 1 wherever it is used. Cursor moves go through NextFreeRow, and
 * the inherited touch handling is checked afterwards. GoNext either writes the taker into the team
 * manager's shared status or, on a device that is not the host, leaves only a request in the
 * session state; GoBack puts the entry row back first.
 */
#include "screens/menu/SelectKickPlayerMenu.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/SoundManager.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/MatchCamera.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "match/Device.h"
#include "screens/menu/MatchUnderMenu.h"
#include "view/GVCamera.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "screens/menu/PlayerPreviewPanel.h"
#include "platform/Log.h"

#include <algorithm>

GV_MENU_SCREEN(MENU_SELECT_KICK_PLAYER, CSelectKickPlayerMenu);

CSelectKickPlayerMenu::CSelectKickPlayerMenu(CMenuFactory* factory)
    : CFormationMenu(factory)
    , m_nSavedCursor(0)
    , m_pKickerOnEntry(nullptr)
{
}

CTeam* CSelectKickPlayerMenu::GetSetPieceTeam() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CTeam* restart = tm ? tm->GetRestartTeam() : nullptr;
    // With no match objects or no restart team yet, the user's own team stands in, so the result
    // is null only when Team() is.
    return restart ? restart : Team();
}

CPlayer* CSelectKickPlayerMenu::GetTaker() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CPlayer* taker = tm ? tm->m_ShareStatus.pRestartTaker : nullptr;
    // A taker who belongs to another team than the one resolved above counts as none, so his index
    // can't place the cursor in the wrong list.
    return taker && taker->m_pTeam == GetSetPieceTeam() ? taker : nullptr;
}

int CSelectKickPlayerMenu::NextFreeRow(int from, int step) const
{
    // A start outside the list ends the loop at once with -1, which is what the moves rely on at
    // the first and last row. The step must not be 0.
    for (int row = from; row >= 0 && row < kRows; row += step)
        if (!IsPlayerReded(row))
            return row;
    return -1;
}

void CSelectKickPlayerMenu::OnEnter()
{
    m_bBanMessage = false;
    m_eRefusal = REFUSE_NONE;
    m_nRefusalFrames = 0;
    m_nDialog = kListState;
    // The eleven in force: the players who are on the pitch now.
    SetupSide(false, false);
    m_nListTop = 0;
    m_pKickerOnEntry = GetTaker();
    if (CPlayer* taker = m_pKickerOnEntry) {
        m_nCursor = std::clamp(int(taker->m_iIndex), 0, kRows - 1);
        // Set only when there is a taker; without one the earlier value stays, 0 from the
        // constructor at first.
        m_nSavedCursor = m_nCursor;
    }
    m_nCursor = std::clamp(m_nCursor, 0, kRows - 1);
    // Coming back from the feed keeps the inherited list and button state; the cursor, dialog and
    // refusal fields above are set on both paths.
    if (m_pFactory->GetPreMenuID() != MENU_RSS_FEED) {
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        CDevice* device = ai ? ai->GetDevice() : nullptr;
        m_bDragging = false;
        m_bDragMoved = false;
        m_nFirstPick = -1;
        m_nPendingPick = -1;
        m_bPickPending = false;
        m_nNameScroll = 0;
        m_nCheatBlink = 0;
        m_bBackShown = true;
        m_bNextShown = !IsPlayerCareer();
        m_nNextButtonKind = 1;
        m_nTouchVariant = VARIANT_LIST;
        m_nFocusArea = -1;
        m_nItemCount = 2;
        m_nInfoPage = 1;
        m_bChanged = false;
        for (int& f : m_aPosFlags)
            f = 0;
        if (device)
            CTeamManager::GetPlyDetailPosFlagFromTeamFormation(
                m_aPosFlags, device->GetTeamFormationInfo(device->m_NewMatchInfo.formation[m_nSide]));
    }
    // Never on a player who has been sent off.
    if (IsPlayerReded(m_nCursor)) {
        // Searches down first, then up: with the last row sent off the first search gives -1 and
        // the second finds the row above.
        int row = NextFreeRow(m_nCursor, 1);
        if (row < 0)
            row = NextFreeRow(m_nCursor, -1);
        // Row 0 is the fallback when the whole eleven is off; GoNext still refuses it through
        // IsPlayerReded.
        m_nCursor = row < 0 ? 0 : row;
    }
    RebuildPlayer();
}

void CSelectKickPlayerMenu::OnItemMoveDown()
{
    const int row = NextFreeRow(m_nCursor + 1, 1);
    // The cursor doesn't wrap: with no free row below, it stays put.
    if (row >= 0)
        m_nCursor = row;
    ResetScrolls();
    RebuildPlayer();
}

void CSelectKickPlayerMenu::OnItemMoveUp()
{
    const int row = NextFreeRow(m_nCursor - 1, -1);
    if (row >= 0)
        m_nCursor = row;
    ResetScrolls();
    RebuildPlayer();
}

int CSelectKickPlayerMenu::IsPlayerYellowed(int pos) const
{
    CTeam* team = Team();
    if (!team || pos < 0 || pos >= kSquad)
        return 0;
    // Cards are stored by squad index, not by row, so the place goes through Order() first. Only a
    // count of exactly 1 reports as yellow.
    const int s = Order()[pos];
    return s >= 0 && s < kSquad && team->m_CardInfo[s].yellow == 1 ? 1 : 0;
}

void CSelectKickPlayerMenu::UpdateTouchpad()
{
    // A tap on a row of a player sent off leaves the cursor where it is.
    const int before = m_nCursor;
    CFormationMenu::UpdateTouchpad();
    if (m_nCursor != before && IsPlayerReded(m_nCursor)) {
        // The base class has already moved the cursor, so the player panel is rebuilt for the
        // restored row as well.
        m_nCursor = before;
        RebuildPlayer();
    }
}

void CSelectKickPlayerMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager || !m_pMPManager->IsCurrentMPState(MPM3_STATE_SUBMAIN) || !IsTeamLeader())
        return;
    auto* state = static_cast<CMPM3State_SubMain*>(m_pMPManager->GetCurMPState());
    // The request names the set-piece side and the place of the player on the cursor, + 1.
    const CTeam* team = GetSetPieceTeam();
    // 0 means no taker, which is why the row is sent with 1 added. Side 1 and row 4 give 1 * 11 +
    // 4 + 1 = 16, shifted left by 8 to 4096.
    int request = 0;
    if (team && m_nCursor >= 0 && m_nCursor < kRows && !IsPlayerReded(m_nCursor)) {
        const int side = team->m_iSide & 1;
        request = (side * 11 + m_nCursor + 1) << 8;
        // The chosen taker becomes the footballer this device controls, so the set piece's aim
        // and gauge reach it. Its own slot: the slot numbered by the side could be the other
        // player's.
        MPPlayerInfo* own = m_pMPManager->GetPlayerInfoByAID(-1);
        if (own && own->team == side)
            own->playerNumber = uint8_t(m_nCursor);
    }
    state->SetTakerRequest(request);
}

void CSelectKickPlayerMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (IsPlayerCareer())
        return;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CTeam* team = GetSetPieceTeam();
    if (!tm || !team || IsPlayerReded(m_nCursor))
        return;
    CPlayer* taker = team->GetPlayer(std::clamp(m_nCursor, 0, kRows - 1));
    // Must run before the host check below, because this request is all that a device other than
    // the host contributes.
    UpdateDataFromMPManager();
    // The other device's choice reaches the host as a request: the host changes the taker.
    if (m_pMPManager && !m_pMPManager->IsHost()) {
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        return;
    }
    tm->m_ShareStatus.pRestartTaker = taker;
    const int state = tm->GetMatchState();
    // A range test: it relies on the set-piece states lying together in the enum, from corner kick
    // to penalty.
    const bool setPiece = state >= MATCH_STATE_CORNERKICK && state <= MATCH_STATE_PENALTY;
    // Compared by place in the team; having had no taker on entry also counts as a change.
    const bool changed = !m_pKickerOnEntry || m_pKickerOnEntry->m_iIndex != taker->m_iIndex;
    GV_LOG_INFO("[CSelectKickPlayerMenu] taker: place %d%s", taker->m_iIndex, changed ? " (new)" : "");
    auto restartPlacement = [&]() {
        // Confirming the same taker, or being outside a set piece, leaves camera and placement as
        // they are.
        if (!setPiece || !changed)
            return;
        if (CGVCamera* camera = m_pGame->GetGVCamera())
            camera->PopCameraMode();
        tm->SetPlacementState(PLACEMENT_STATE_POSITIONING);
    };
    if (m_pMPManager) {
        if (m_pMPManager->IsHost())
            restartPlacement();
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        return;
    }
    // The match goes on at once: no other menu is shown.
    if (IMatchUnderMenu* match = IMatchUnderMenu::Of(m_pGame)) {
        if (CSoundManager* sound = m_pGame->GetSoundManager())
            sound->Stop();
        match->ResumeFromPause();
    } else {
        // Without a match menu to resume, the pause is lifted on the manager directly; ai can't be
        // null here, since tm came from it.
        ai->SetPaused(0, 0);
    }
    restartPlacement();
}

void CSelectKickPlayerMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // Restored before the session update, so the request names the entry row again and not the one
    // last browsed.
    m_nCursor = m_nSavedCursor;
    UpdateDataFromMPManager();
    m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
}

void CSelectKickPlayerMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kTitleText);
}

void CSelectKickPlayerMenu::DrawItems(CGraphics* g)
{
    // The eleven only: the bench has no business with a set piece.
    const int count = m_nSquadCount;
    // Lowered only while the base class draws, then put back, as the field holds the count of the
    // whole squad.
    m_nSquadCount = std::min(m_nSquadCount, kRows);
    CFormationMenu::DrawItems(g);
    m_nSquadCount = count;
}
