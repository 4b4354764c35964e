#include "screens/menu/multiplayer/MPMenus.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "engine/Graphics.h"
#include "engine/Keypad.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_MP_PLAYER_LIST, CMPPlayerListMenu);

namespace {

constexpr int kTextPlayerListHeading = 1777;
constexpr int kTextPlayerListTitle = 1781;
constexpr int kTextHome = 182;
constexpr int kTextAway = 183;
constexpr int kTextPlayerListLocal = 1784;
constexpr int kTextHelp = 1263;
constexpr int kTextPopupTitle = 1362;
constexpr int kTextPopupBody = 1785;
constexpr int kTextCancel = 1071;
// How far a name moves from the middle towards its side.
constexpr int kSideShift = 116;
const char* const kRowBox[2] = {"row0", "row1"};

} // namespace

CMPPlayerListMenu::CMPPlayerListMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_nItemCount = kItems;
    m_bNextShown = true;
    m_bBackShown = true;
}

void CMPPlayerListMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nItemCount = kItems;
    m_nTouchVariant = 0;
    m_bNextShown = true;
    m_bBackShown = true;
    m_nLastSide = -1;
    m_bMoveSoundFree = 1;
    m_nMoveSounds = 0;
    m_nFrame = 0;
    m_bWaiting = 0;
    m_pCurState = nullptr;
    m_nCurAID = 0;
    for (PlayerRow& r : m_Rows)
        r = PlayerRow{};
}

CMPM3State_SelectSide* CMPPlayerListMenu::SideState() const
{
    if (!m_pMPManager || !m_pMPManager->IsCurrentMPState(MPM3_STATE_SELECTSIDE))
        return nullptr;
    return static_cast<CMPM3State_SelectSide*>(m_pMPManager->GetCurMPState());
}

bool CMPPlayerListMenu::OwnSideConfirmed() const
{
    const CMPM3State_SelectSide* s = SideState();
    return s && s->IsOwnConfirmed() && s->GetOwnSide() != -1;
}

void CMPPlayerListMenu::SetPlayerName(const char* name, int row)
{
    if (row < 0 || row > 1)
        return;
    std::snprintf(m_Rows[row].name, sizeof m_Rows[row].name, "%.*s", kNameLength, name ? name : "");
}

void CMPPlayerListMenu::SetPlayerSide(int side, int row)
{
    if (row >= 0 && row <= 1)
        m_Rows[row].side = side;
}

void CMPPlayerListMenu::DrawClientReady(int row, int ready)
{
    if (row >= 0 && row <= 1)
        m_Rows[row].ready = ready;
}

void CMPPlayerListMenu::HandleKeyPress()
{
    CMPM3State_SelectSide* s = SideState();
    CAIManager* ai = m_pMPManager ? m_pMPManager->GetAIManager() : nullptr;
    if (!s || (ai && ai->IsPaused()))
        return;
    const int aid = s->GetAIDForAI();
    int side = -1;
    if (m_nCurrentItem == aid)
        side = 0;
    else if (m_nCurrentItem == aid + 5)
        side = 1;
    if (side < 0)
        return;
    s->SetTeamID(side);
    if (side != m_nLastSide) {
        m_nLastSide = side;
        m_bMoveSoundFree = 1;
    }
}

void CMPPlayerListMenu::UpdatePlayerSideInfo()
{
    if (!m_pMPManager)
        return;
    CAIManager* ai = m_pMPManager->GetAIManager();
    if (CMPM3State_SelectSide* s = SideState()) {
        if (m_bWaiting) {
            m_bWaiting = 0;
            m_bNextShown = true;
        }
        if (ai && ai->IsPaused()) {
            m_bBackShown = true;
            m_bNextShown = false;
        }
        for (int aid = 0; aid < 2; ++aid) {
            MPPlayerInfo* info = m_pMPManager->GetPlayerInfoByAID(aid);
            if (info && info->valid) {
                SetPlayerName(info->name, aid);
                SetPlayerSide(info->team + 1, aid);
            } else {
                // The child left: off the screen and out of the agreement.
                m_Rows[aid] = PlayerRow{};
                m_pMPManager->ResetPlayerInfo(aid);
            }
        }
        // A device that left is no longer counted as confirmed; the state keeps what the peer
        // last said, so the rows read it only for valid players.
        for (int aid = 0; aid < 2; ++aid) {
            MPPlayerInfo* info = m_pMPManager->GetSlot(aid);
            DrawClientReady(aid, info && info->valid ? s->IsConfirmed(aid) : 0);
        }
        // This device's own row knows its confirmation at once.
        DrawClientReady(s->GetAID() & 1, s->IsOwnConfirmed());
        m_nCurAID = s->GetAID();
        m_pCurState = s;
        // The host confirms the agreement once every player present is ready.
        if (m_pMPManager->IsHost()) {
            bool all = m_Rows[0].ready != 0;
            MPPlayerInfo* child = m_pMPManager->GetSlot(1);
            if (child && child->valid && !m_Rows[1].ready)
                all = false;
            if (all && m_pMPManager->GetValidPlayerCount() > 1)
                s->SetConfirmed(1);
        }
        return;
    }
    m_pCurState = nullptr;
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_SELECTTEAM)) {
        m_pFactory->ChangeMenu(MENU_MP_TEAM_SELECTION, 0, 0);
        return;
    }
    for (PlayerRow& r : m_Rows)
        r = PlayerRow{};
    m_bWaiting = 1;
    m_bNextShown = false;
}

void CMPPlayerListMenu::UpdateTouchpad()
{
    const int before = m_nCurrentItem;
    CMenu::UpdateTouchpad();
    CAIManager* ai = m_pMPManager ? m_pMPManager->GetAIManager() : nullptr;
    if (ai && ai->IsPaused())
        return;
    // A pick on one's own row plays the move sound once per side change.
    CMPM3State_SelectSide* s = SideState();
    if (s && m_nCurrentItem != before && !OwnSideConfirmed()) {
        const int aid = s->GetAIDForAI();
        if ((m_nCurrentItem == aid || m_nCurrentItem == aid + 5) && m_bMoveSoundFree) {
            const int side = m_nCurrentItem == aid ? 0 : 1;
            if (side != m_nLastSide) {
                PlaySound(SFX_BROWSE);
                ++m_nMoveSounds;
                m_bMoveSoundFree = 0;
            }
        }
    }
}

void CMPPlayerListMenu::UpdateKeypad()
{
    // Waiting confirmed, the popup's one button cancels and leaves the room. Return acts on it
    // only once an arrow has put the frame there, so a second press of the key that confirmed
    // does not undo the agreement; Escape cancels at once.
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    if (keypad && m_nTouchVariant == 1 && m_nFocusVariant == 1 && GetFocusArea() < 0 &&
        keypad->IsKeyPressed(KEY_CONFIRM))
        return;
    CMenu::UpdateKeypad();
}

bool CMPPlayerListMenu::OnKeyHorizontal(int dx)
{
    // Left and right move one's name only with the focus on a row; on the command buttons they
    // move the focus, so that next is within reach.
    CMPM3State_SelectSide* s = SideState();
    if (!s || OwnSideConfirmed() || FocusedPickRow() < 0)
        return false;
    const int aid = s->GetAIDForAI();
    const int side = dx < 0 ? 0 : 1;
    m_nCurrentItem = side == 0 ? aid : aid + 5;
    // The frame follows the name to its side of one's own row.
    if (const _TouchList* list = GetCurrentTouchList())
        for (int i = 0; i < list->count && i < _TouchList::kMaxAreas; ++i)
            if (list->areas[i].action == ACTION_PICK && list->areas[i].param == m_nCurrentItem)
                SetFocusArea(i);
    if (side != m_nLastSide) {
        PlaySound(SFX_BROWSE);
        ++m_nMoveSounds;
    }
    return true;
}

void CMPPlayerListMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    CMPM3State_SelectSide* s = SideState();
    if (!s)
        return;
    // The side in force may be one the player only pointed at this frame.
    HandleKeyPress();
    const int own = s->GetAID() & 1;
    if (m_pMPManager->IsHost()) {
        if (m_Rows[own].ready) {
            if (m_pMPManager->GetValidPlayerCount() > 1)
                s->SetConfirmed(1);
            // Alone in the room a second press does nothing.
            else
                return;
        } else {
            s->SetConfirmed(1);
        }
        if (SideState() && s->GetOwnSide() != -1) {
            m_nCurrentItem = 1;
            m_bNextShown = false;
        }
    } else {
        s->SetConfirmed(1);
        if (s->GetOwnSide() != -1)
            m_bNextShown = false;
        m_nCurrentItem = 1;
    }
    if (SideState() && OwnSideConfirmed()) {
        m_nTouchVariant = 1;
        ResetFocus();
        SetFocusArea(-1);
    }
}

void CMPPlayerListMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    CMultiPlayerManager3* mp = m_pMPManager;
    m_pMPManager = nullptr;
    m_pCurState = nullptr;
    switch (mp ? mp->GetNetworkMode() : int(NETWORK_NONE)) {
    case NETWORK_BLUETOOTH:
        if (mp && mp->IsHost()) {
            m_pGame->ReleaseMultiPlayerManager();
            m_pFactory->SetFactoryMode(FACTORY_MODE_MP_HOST_LEFT);
            m_pFactory->ChangeMenu(MENU_MP, 0, 0);
        } else {
            m_pGame->ReleaseMultiPlayerManager();
            m_pGame->InitializeMultiPlayerManager();
            if (CMultiPlayerManager3* fresh = m_pGame->GetMultiPlayerManager())
                fresh->StartBluetooth(false);
            m_pFactory->ChangeMenu(MENU_MP_GROUP_LIST, 0, 0);
        }
        break;
    case NETWORK_RELAY:
        m_pGame->ReleaseMultiPlayerManager();
        m_pFactory->ChangeMenu(MENU_MP, 0, 0);
        break;
    default:
        // The local network, or a session that never connected: a fresh search.
        if (mp)
            if (CAIManager* ai = mp->GetAIManager())
                if (ai->IsPaused())
                    ai->SetPaused(0, ai->GetPausingDevice());
        m_pGame->ReleaseMultiPlayerManager();
        m_pGame->InitializeMultiPlayerManager();
        m_pFactory->ChangeMenu(MENU_MP_GROUP_LIST, 0, 0);
        break;
    }
}

void CMPPlayerListMenu::DrawBG(CGraphics* g)
{
    HandleKeyPress();
    UpdatePlayerSideInfo();
    // The popup's cancel button is the only area while this device waits confirmed.
    const int variant = OwnSideConfirmed() ? 1 : 0;
    if (variant != m_nTouchVariant) {
        m_nTouchVariant = variant;
        ResetFocus();
        // The popup opens without the frame on its cancel (see UpdateKeypad).
        if (variant == 1)
            SetFocusArea(-1);
    }
    // The popup's cancel button is the way back (the back button's own place stays empty).
    if (variant == 1) {
        m_bNextShown = false;
        m_bBackShown = true;
    }
    ++m_nFrame;
    CMenu::DrawBG(g);
}

void CMPPlayerListMenu::DrawCommandBar(CGraphics* g)
{
    if (m_nTouchVariant != 1)
        CMenu::DrawCommandBar(g);
}

void CMPPlayerListMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextPlayerListTitle); }

void CMPPlayerListMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    CAIManager* ai = m_pMPManager ? m_pMPManager->GetAIManager() : nullptr;
    if (m_bWaiting || !m_pMPManager || (ai && ai->IsPaused())) {
        DrawWaiting(g, true);
        return;
    }
    Text(g, Font(FONT_LABEL), kTextPlayerListHeading, 12, 54, CGraphics::LEFT | CGraphics::VCENTER, kText);
    Text(g, Font(FONT_SMALL), kTextPlayerListLocal, kScreenW - kMargin, kTitleBarH / 2, CGraphics::RIGHT | CGraphics::VCENTER,
         kTextSecondary);
    // The header: home on the left, away on the right.
    if (const MenuLayoutEntry* h = GetLayout("header")) {
        FillRounded(g, h->x, h->y, h->w, h->h, 4, kTeal);
        Text(g, Font(FONT_BUTTON), kTextHome, h->x + h->w / 4, h->y + h->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             kText);
        Text(g, Font(FONT_BUTTON), kTextAway, h->x + 3 * h->w / 4, h->y + h->h / 2,
             CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    const int own = m_nCurAID & 1;
    for (int aid = 0; aid < 2; ++aid) {
        const MenuLayoutEntry* e = GetLayout(kRowBox[aid]);
        if (!e)
            continue;
        Row(g, e->x, e->y, e->w, e->h, false);
        // The divide between the sides.
        g->SetARGBColor(kPanelBorder);
        g->FillRect(e->x + e->w / 2, e->y + 4, 1, e->h - 8);
        const PlayerRow& r = m_Rows[aid];
        if (!r.name[0])
            continue;
        const int cx = e->x + e->w / 2 + (r.side == 1 ? -kSideShift : r.side == 2 ? kSideShift : 0);
        const int pw = 150, ph = e->h - 8;
        const bool mine = aid == own;
        FillRounded(g, cx - pw / 2, e->y + 4, pw, ph, 4, mine ? kRowSelected : kPanel);
        StrokeRounded(g, cx - pw / 2, e->y + 4, pw, ph, 4, mine ? 2 : 1, mine ? kGold : kPanelBorder);
        Text(g, Font(FONT_BODY), r.name, cx, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        if (r.ready) {
            // A green tick at the plate's right end.
            FillRounded(g, cx + pw / 2 - 22, e->y + e->h / 2 - 8, 16, 16, 5, kGreen);
            g->SetARGBColor(kText);
            g->FillTriangle(cx + pw / 2 - 19, e->y + e->h / 2, cx + pw / 2 - 15, e->y + e->h / 2 + 4,
                            cx + pw / 2 - 15, e->y + e->h / 2 + 1);
            g->FillTriangle(cx + pw / 2 - 15, e->y + e->h / 2 + 4, cx + pw / 2 - 9, e->y + e->h / 2 - 4,
                            cx + pw / 2 - 15, e->y + e->h / 2 + 1);
        } else if (mine) {
            // Arrows that breathe towards the sides the name may move to.
            const int pulse = (m_nFrame / 4) % 4;
            g->SetARGBColor(kGold);
            const int cy = e->y + e->h / 2;
            if (r.side != 1)
                g->FillTriangle(cx - pw / 2 - 6 - pulse, cy, cx - pw / 2 + 2 - pulse, cy - 7, cx - pw / 2 + 2 - pulse, cy + 7);
            if (r.side != 2)
                g->FillTriangle(cx + pw / 2 + 6 + pulse, cy, cx + pw / 2 - 2 + pulse, cy - 7, cx + pw / 2 - 2 + pulse, cy + 7);
        }
    }
    g->SetARGBColor(0xFFFFFFFF);
    if (const MenuLayoutEntry* h = GetLayout("help"))
        Page(g, Font(FONT_SMALL), StringInGame::GetText(kTextHelp), h->x, h->y, h->w, CGraphics::LEFT, 2,
             kTextSecondary);

    if (OwnSideConfirmed()) {
        // Over everything: waiting for the other player, with the way out.
        g->SetARGBColor(0xA0000000);
        g->FillRect(0, 0, kScreenW, kScreenH);
        g->SetARGBColor(0xFFFFFFFF);
        const MenuLayoutEntry* p = GetLayout("popup");
        if (!p)
            return;
        Panel(g, *p);
        Text(g, Font(FONT_TITLE), kTextPopupTitle, p->x + p->w / 2, p->y + 22, CGraphics::HCENTER | CGraphics::VCENTER,
             kGold);
        Page(g, Font(FONT_BODY), StringInGame::GetText(kTextPopupBody), p->x + p->w / 2, p->y + 48, p->w - 40,
             CGraphics::HCENTER, 3, kText);
        const int area = FindArea("cancel");
        if (const MenuLayoutEntry* c = GetAreaLayout(area)) {
            const bool pressed = (area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area))) || m_nClickEffect >= 0;
            AccentButton(g, c->x, c->y, c->w, c->h, kRed, pressed);
            FitLabel(g, Font(FONT_BUTTON), Font(FONT_SMALL), StringInGame::GetText(kTextCancel), c->x + c->w / 2,
                     c->y + c->h / 2, c->w - 8, true, kText);
        }
    }
}
