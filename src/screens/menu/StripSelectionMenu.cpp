/*
 * Keeps one kit choice per side, 0 or 1, and shows the two chosen kits as turning models. In a
 * local match the item handlers change the choice directly and GoNext writes it into the match
 * record. With a multiplayer manager present they send requests to the session's strip state
 * instead, and FollowSession copies the agreed kits back and into the match record. The four
 * textures belong to this object: OnEnter builds them, after the factory's team values have been
 * set, and OnExit or the destructor frees them.
 */
#include "screens/menu/StripSelectionMenu.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "screens/menu/MatchSetup.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

GV_MENU_SCREEN(MENU_STRIP_SELECTION, CStripSelectionMenu);

namespace {

constexpr int kStripTitleText = 1623;
constexpr int kFirstKitText = 182;
// The kits turn 40 units a frame, 20 after each of the two.
constexpr int kStripStep = 20;

} // namespace

// The index equals home kit + 2 * away kit, so entry 2 is the home side's first kit against the
// away side's second.
const int CStripSelectionMenu::kStripTypes[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// Home kit on the left, away kit on the right, two units ahead.
const int32_t CStripSelectionMenu::kStripPosition[2][3] = {{-38010, -39321, -131072}, {38010, -39321, -131072}};

// A null factory is tolerated while the preview is set up; the other methods use the factory
// without a test.
CStripSelectionMenu::CStripSelectionMenu(CMenuFactory* factory)
    : CMatchSetupMenu(factory)
    , m_Strip(factory ? factory->GetGame() : nullptr)
{
    m_bBackShown = true;
    m_bNextShown = true;
}

CStripSelectionMenu::~CStripSelectionMenu() { FreeKits(); }

int CStripSelectionMenu::Load()
{
    m_Strip.LoadMesh();
    return 1;
}

// Nulling the pointers lets OnExit, the destructor and a rebuild call this one after another
// without a double delete.
void CStripSelectionMenu::FreeKits()
{
    for (CM3DTexture2*& k : m_pKitTexture) {
        delete k;
        k = nullptr;
    }
}

bool CStripSelectionMenu::HasKits() const
{
    for (CM3DTexture2* k : m_pKitTexture)
        if (!k)
            return false;
    return true;
}

// The old sheets are freed first, so entering twice leaks nothing. For k = 3, k < 2 fails and k &
// 1 is 1: the away side's second kit. A negative team id leaves its two slots null, which makes
// HasKits false.
void CStripSelectionMenu::BuildStripTexture()
{
    FreeKits();
    const int home = m_pFactory->GetTeamValue(0).teamId, away = m_pFactory->GetTeamValue(1).teamId;
    for (int k = 0; k < 4; ++k) {
        const int team = k < 2 ? home : away;
        if (team >= 0)
            m_pKitTexture[k] = CStripPreview::BuildStripTexture(team, k & 1);
    }
}

void CStripSelectionMenu::OnEnter()
{
    SetupBackground();
    BuildStripTexture();
    // The textures are rebuilt before this return because OnExit freed them; the kit choice and
    // the buttons stay as they were.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    // The same team on both sides starts in its two different kits.
    if (m_pFactory->GetPreMenuID() != MENU_STRATEGY) {
        // Equal team ids select entry 2, so the sides start in kits 0 and 1; different teams both
        // start in kit 0. Coming back from the strategy page skips this and keeps the player's
        // choice.
        m_nKitCombination = m_pFactory->GetTeamValue(0).teamId == m_pFactory->GetTeamValue(1).teamId ? 2 : 0;
        m_nHomeKit = kStripTypes[m_nKitCombination][0];
        m_nAwayKit = kStripTypes[m_nKitCombination][1];
    }
    m_bBackShown = m_bNextShown = true;
    if (m_pMPManager) {
        m_bCountDownRunning = m_pMPManager->GetNetworkMode() != NETWORK_NONE;
        m_nCountDownX = 217;
        m_nCountDownY = 255;
        m_bBackShown = false;
        CMPM3State_SelectStrip* s = StripState();
        // Next needs both the strip state and the lead; a member without the lead can only watch.
        m_bNextShown = s && s->IsTeamLeader();
    }
    m_pFactory->ResetScrollOffsets();
}

// The state test has to precede the cast, since the manager's current state may be of another
// type. Callers must handle null, which also stands for a session that has moved on.
CMPM3State_SelectStrip* CStripSelectionMenu::StripState() const
{
    if (!m_pMPManager || !m_pMPManager->IsCurrentMPState(MPM3_STATE_SELECTSTRIP))
        return nullptr;
    return static_cast<CMPM3State_SelectStrip*>(m_pMPManager->GetCurMPState());
}

void CStripSelectionMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager)
        return;
    if (CMPM3State_SelectStrip* s = StripState()) {
        // Masked to 0 or 1 because these values later pick a texture slot.
        m_nHomeKit = s->GetKit(0) & 1;
        m_nAwayKit = s->GetKit(1) & 1;
        if (CDevice* d = MatchSetup::Device(m_pGame)) {
            d->m_NewMatchInfo.kit[0] = int16_t(m_nHomeKit);
            d->m_NewMatchInfo.kit[1] = int16_t(m_nAwayKit);
        }
        return;
    }
    // Reached when the strip state is over. States other than this one leave the page open.
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_SUBMAIN))
        m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
}

void CStripSelectionMenu::OnExit() { FreeKits(); }

void CStripSelectionMenu::OnItemMoveUp()
{
    if (m_pMPManager) {
        // A side's leader changes its own side's kit through the session.
        CMPM3State_SelectStrip* s = StripState();
        // Side 0 belongs to this handler and side 1 to OnItemMoveDown. A leader may also change
        // the opposing side's kit while no player has joined it.
        if (s && s->IsTeamLeader() && (s->GetTeamID() == 0 || !s->HadPlayerInOpTeam()))
            s->SwitchStripType(1);
        return;
    }
    // Flips between 0 and 1.
    m_nHomeKit ^= 1;
}

void CStripSelectionMenu::OnItemMoveDown()
{
    if (m_pMPManager) {
        CMPM3State_SelectStrip* s = StripState();
        if (s && s->IsTeamLeader() && (s->GetTeamID() == 1 || !s->HadPlayerInOpTeam()))
            s->SwitchStripType(0);
        return;
    }
    m_nAwayKit ^= 1;
}

void CStripSelectionMenu::OnItemMoveRight()
{
    if (m_pMPManager) {
        if (CMPM3State_SelectStrip* s = StripState())
            if (s->IsTeamLeader())
                s->SwitchStripType(0);
        return;
    }
    // Steps through the four pairs, so the home kit changes at each step and the away kit at every
    // second one.
    m_nKitCombination = (m_nKitCombination + 1) % 4;
    m_nHomeKit = kStripTypes[m_nKitCombination][0];
    m_nAwayKit = kStripTypes[m_nKitCombination][1];
}

void CStripSelectionMenu::OnItemMoveLeft()
{
    if (m_pMPManager) {
        if (CMPM3State_SelectStrip* s = StripState())
            if (s->IsTeamLeader())
                s->SwitchStripType(1);
        return;
    }
    // Adding 3 is a step back modulo 4 that never goes negative: from 0 it reaches 3, both second
    // kits.
    m_nKitCombination = (m_nKitCombination + 3) % 4;
    m_nHomeKit = kStripTypes[m_nKitCombination][0];
    m_nAwayKit = kStripTypes[m_nKitCombination][1];
}

void CStripSelectionMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_pMPManager) {
        CMPM3State_SelectStrip* s = StripState();
        if (!s || !s->IsTeamLeader())
            return;
        // The button doubles as a first-press flag: the formation offsets are cleared once, while
        // a repeated press merely confirms again.
        if (m_bNextShown)
            m_pFactory->ClearPlayerFormationOffset();
        m_bNextShown = false;
        s->SetConfirmed();
        return;
    }
    // The local path writes the kits itself; in a session UpdateDataFromMPManager has already done
    // so.
    m_pFactory->ClearPlayerFormationOffset();
    if (CDevice* d = MatchSetup::Device(m_pGame)) {
        d->m_NewMatchInfo.kit[0] = int16_t(m_nHomeKit);
        d->m_NewMatchInfo.kit[1] = int16_t(m_nAwayKit);
    }
    // A shoot-out skips the start page and switches the game state directly.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_SHOOT_OUT) {
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MATCH);
        return;
    }
    m_pFactory->ChangeMenu(MENU_START_MATCH, 0, 0);
}

void CStripSelectionMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    // The session's way out: a fresh search for rooms.
    if (LeaveSession())
        return;
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_SHOOT_OUT) {
        m_pFactory->ChangeMenu(MENU_TEAM_SELECTION, 0, 0);
        return;
    }
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Stands when no tournament is running; inside one, the tournament type picks the page to
    // return to.
    int target = MENU_SETTING;
    if (t && t->IsInTournament()) {
        switch (t->GetCurTourType()) {
        case 16: target = MENU_MASTER_LEAGUE; break;
        case 17: target = MENU_BECOME_LEGEND; break;
        case 15: target = MENU_GV_LEAGUE_MAIN; break;
        default: target = MENU_CUP_LEAGUE_MAIN; break;
        }
    }
    m_pFactory->ChangeMenu(target, 0, 0);
}

void CStripSelectionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kStripTitleText); }

void CStripSelectionMenu::DrawSide(CGraphics* g, const char* name, int side)
{
    using namespace MenuStyle;
    const int area = FindArea(name);
    const MenuLayoutEntry* e = GetAreaLayout(area);
    if (!e)
        return;
    // The range test guards the shift, because shifting a 32-bit value by a negative count or by
    // 32 and more is undefined.
    const bool held = area >= 0 && area < 32 && (m_nTouchHighlight & (1u << area));
    Row(g, e->x, e->y, e->w, e->h, held);
    const TeamValue& v = m_pFactory->GetTeamValue(side);
    m_pFactory->DrawFlag(g, v.teamId, e->x + 10, e->y + 10);
    const char* team = v.teamId >= 0 ? CDataBase::GetTeamName(v.teamId) : "";
    FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), team ? team : "", e->x + 64, e->y + 26, e->w - 72, false, kText);
    // The kit itself turns between the name and the arrows (Draw3D).
    const int kit = side == 0 ? m_nHomeKit : m_nAwayKit;
    // Which kit, between the arrows that change it.
    const int y = e->y + e->h - 22;
    Text(g, Font(FONT_BUTTON), kFirstKitText + kit, e->x + e->w / 2, y, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    g->SetARGBColor(kTeal);
    g->FillTriangle(e->x + 24, y, e->x + 36, y - 8, e->x + 36, y + 8);
    g->FillTriangle(e->x + e->w - 24, y, e->x + e->w - 36, y - 8, e->x + e->w - 36, y + 8);
    // White again, so that later drawing is not tinted teal.
    g->SetARGBColor(0xFFFFFFFF);
}

void CStripSelectionMenu::FollowSession()
{
    // Not while the other device holds the session paused.
    if (m_pMPManager && MultiplayerPaused())
        return;
    UpdateDataFromMPManager();
}

void CStripSelectionMenu::DrawItems(CGraphics* g)
{
    if (DrawPausedSession(g))
        return;
    DrawSide(g, "home", 0);
    DrawSide(g, "away", 1);
}

// Advances the angle after drawing, so the order of the two calls matters. From 100 the home kit
// is drawn at 100 and the away kit at 4096 - 120 = 3976, and the angle ends at 140. The mask wraps
// it at 4096, one full turn.
void CStripSelectionMenu::RenderStrip(CGraphics* g, int shirt)
{
    CM3DTexture2* texture = shirt == 0 ? m_pKitTexture[m_nHomeKit & 1] : m_pKitTexture[2 + (m_nAwayKit & 1)];
    // The two kits turn in opposite senses.
    const int angle = shirt == 0 ? m_nStripAngle : 4096 - m_nStripAngle;
    m_Strip.Render(g, texture, kStripPosition[shirt], kStripScale, angle);
    m_nStripAngle = (m_nStripAngle + kStripStep) & 4095;
}

void CStripSelectionMenu::Draw3D()
{
    // Without graphics nothing is drawn and the angle stands still.
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    if (!g)
        return;
    RenderStrip(g, 0);
    RenderStrip(g, 1);
}
