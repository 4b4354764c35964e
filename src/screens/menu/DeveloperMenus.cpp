/*
 * Runs two panels that sit over a match in progress: one forces a match situation, a score or a
 * display switch at a single press, the other toggles the player-speed adjustment. The first takes
 * the pressed cell, reaches the ball and both teams through the game's AI manager, changes the
 * match state or the shared clock and goals, and ends in ResumeMatch. Both panels check m_pGame
 * for null before using it. To give the match back, both move the game state from under-menu to
 * running and then lift the AI manager's pause.
 */
#include "screens/menu/DeveloperMenus.h"

#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/menu/MatchUnderMenu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

GV_MENU_SCREEN(MENU_DEBUG, CDebugMenu);
GV_MENU_SCREEN(MENU_CHEAT, CCheatMenu);

namespace {

// Indexed by Cell, so the order must follow that enum. The longest title, "Penalty Shootout",
// takes 17 bytes with its terminator; a new one must fit in 20.
const char kDebugCheatTitle[CCheatMenu::kCells][20] = {
    "Throw-in",      "Goal Kick",     "Corner Kick",   "Free Kick", "Penalty Kick", "Penalty Shootout", "Half Match",
    "Kick Off",      "Red Card",      "Yellow Card",   "Injury",    "Do Foul",      "1:0 to 90 min",    "0:1 to 90 min",
    "0:0 to 90 min", "Interface",     "FPS",           "Team A",    "Team B",       "All Trainings",    "Exit",
};

// Match logic units: the goal lines and touchlines, and a goal kick's spot.
constexpr int kGoalLineX = 135168;
constexpr int kTouchLineZ = 86016;
constexpr int kGoalKickX = 120064, kGoalKickZ = 45568;
// The clock at 90 minutes, and the match states the cells set.
constexpr int kClockAt90 = 1080000;
constexpr int kStateKickOff = 3, kStateThrowIn = 4, kStateGoalKick = 5, kStateCorner = 6, kStateFreeKick = 8,
              kStatePenalty = 9, kStatePeriodEnd = 10, kStateCard = 11;
constexpr int kShootOutPeriod = 5;
constexpr int kCardedPlace = 10;

} // namespace

// ---------------------------------------------------------------------------------------------

CCheatMenu::CCheatMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    SetMenuSFXFlag(0);
    // The panel makes no click sounds.
    for (int& s : m_nSounds)
        s = 0;
    m_bNextShown = false;
    m_bBackShown = false;
    m_bTickerShown = false;
}

const char* CCheatMenu::GetCellTitle(int cell) { return cell >= 0 && cell < kCells ? kDebugCheatTitle[cell] : ""; }

void CCheatMenu::OnEnter()
{
    // With -1 nothing is selected, so a confirm before a cell is picked falls out of OnItemPressed
    // at its range check.
    m_nCurrentItem = -1;
    m_nItemCount = kCells;
    m_nTeam = 0;
}

// Only a state that is still under-menu is set to running, so a match that has moved on to another
// state keeps it. The pause is lifted separately, whatever the state.
void CCheatMenu::ResumeMatch()
{
    CGameState* state = m_pGame ? m_pGame->GetCurrenState() : nullptr;
    if (state && state->GetState() == CGameState::STATE_UNDER_MENU)
        state->SetState(CGameState::STATE_RUNNING);
    if (CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr)
        ai->SetPaused(0, 0);
}

// Takes the Exit cell, which has no case in either switch of OnItemPressed, so the one effect left
// is the ResumeMatch at its end.
void CCheatMenu::OnKeyBack()
{
    m_nCurrentItem = CELL_EXIT;
    OnItemPressed();
}

void CCheatMenu::OnItemPressed()
{
    const int cell = m_nCurrentItem;
    if (cell < 0 || cell >= kCells)
        return;
    // A team choice returns before ResumeMatch: the panel stays up, and the cells pressed next act
    // for that team.
    if (cell == CELL_TEAM_A || cell == CELL_TEAM_B) {
        m_nTeam = cell == CELL_TEAM_A ? 0 : 1;
        return;
    }
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (tm) {
        CTeam* team = tm->GetTeam(m_nTeam);
        CTeam* other = tm->GetTeam(1 - m_nTeam);
        const CFootBall* ball = ai->GetFootBall();
        const int bx = ball ? ball->m_Position.x : 0, bz = ball ? ball->m_Position.z : 0;
        // Team 0 counts as playing towards positive x: its corner is at x = +135168 and its goal
        // kick at -120064. Team 1 gets both mirrored.
        const int sign = m_nTeam == 0 ? 1 : -1;
        // The card goes to player 10 of the team not chosen. The card state is set for the chosen
        // team, at the spot where the carded player stands.
        auto card = [&](bool red) {
            other->m_iCardPlayerIndex = kCardedPlace;
            if (red)
                other->SetRedCard(kCardedPlace);
            else
                other->SetYellowCard(kCardedPlace);
            const M3DXVector3& p = other->GetPlayer(kCardedPlace)->m_Status.position;
            tm->SetMatchState(kStateCard, team, p.x, p.z);
        };
        // Sets up the last moment of period 2: added time is cleared and the clock is put one step
        // short of 1080000, so a single further step reaches the 90-minute mark. Without a device
        // the clock is put on the mark itself.
        auto score = [&](int mine, int theirs) {
            tm->m_ShareStatus.period = 2;
            team->m_iGoals = mine;
            other->m_iGoals = theirs;
            tm->m_ShareStatus.addedTimeLength = 0;
            tm->m_ShareStatus.addedTimeFlag = 0;
            tm->m_ShareStatus.addedTimeCounter = 0;
            tm->m_ShareStatus.clock = kClockAt90 - (device ? device->GetClockStep() : 0);
        };
        switch (cell) {
        case CELL_THROW_IN:
            // The side follows the ball: z above 0 takes the touchline at +86016, 0 or below the
            // one at -86016. A missing ball counts as z = 0.
            tm->SetMatchState(kStateThrowIn, team, bx, bz > 0 ? kTouchLineZ : -kTouchLineZ);
            break;
        case CELL_GOAL_KICK:
            tm->SetMatchState(kStateGoalKick, team, -sign * kGoalKickX, kGoalKickZ);
            break;
        case CELL_CORNER:
            tm->SetMatchState(kStateCorner, team, sign * kGoalLineX, bz > 0 ? kTouchLineZ : -kTouchLineZ);
            break;
        case CELL_FREE_KICK:
            // Pressed again while a free kick is already on, the cell moves it to placement state
            // 3 instead of setting the free kick anew.
            if (tm->GetMatchState() == kStateFreeKick)
                tm->SetPlacementState(3);
            else
                tm->SetMatchState(kStateFreeKick, team, bx, bz);
            break;
        case CELL_PENALTY:
            tm->SetMatchState(kStatePenalty, team, -1, -1);
            break;
        case CELL_SHOOTOUT:
            // The period is written first, so that it already holds 5 when the penalty state is
            // set. Team 0 is passed whichever team is chosen.
            tm->m_ShareStatus.period = kShootOutPeriod;
            tm->SetMatchState(kStatePenalty, tm->GetTeam(0), -1, -1);
            break;
        case CELL_HALF_MATCH:
            tm->SetMatchState(kStatePeriodEnd, team, 0, 0);
            break;
        case CELL_KICK_OFF:
            tm->SetMatchState(kStateKickOff, team, 0, 0);
            break;
        case CELL_RED_CARD:
            card(true);
            break;
        case CELL_YELLOW_CARD:
            card(false);
            break;
        case CELL_INJURY:
            if (CPlayer* owner = tm->m_ShareStatus.pBallOwner)
                owner->CheckInjury(100);
            card(true);
            break;
        case CELL_DO_FOUL: {
            CPlayer* p = team->GetPlayer(kCardedPlace);
            p->DoFoul(2, p);
            break;
        }
        case CELL_WIN:
            score(1, 0);
            break;
        case CELL_LOSE:
            score(0, 1);
            break;
        case CELL_DRAW:
            score(0, 0);
            break;
        default:
            break;
        }
    }
    // These cells do not need the team manager, so they stand outside the block above and work
    // without one.
    switch (cell) {
    case CELL_INTERFACE:
        g_bShowInterface = !g_bShowInterface;
        break;
    case CELL_FPS:
        if (m_pGame)
            m_pGame->ShowFps();
        break;
    case CELL_ALL_TRAININGS:
        if (IMatchUnderMenu* match = IMatchUnderMenu::Of(m_pGame))
            match->CompleteAllTrainings();
        break;
    default:
        break;
    }
    ResumeMatch();
    // Cleared so that a repeated confirm does not fire the same cell again.
    m_nCurrentItem = -1;
}

void CCheatMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const _TouchList* list = GetCurrentTouchList();
    if (!list)
        return;
    CFont* font = Font(FONT_BODY);
    // Stops at the shorter of the layout's area list and the cell count. The title is looked up by
    // the area's param, and one out of range gives an empty text.
    for (int i = 0; i < list->count && i < kCells; ++i) {
        const _TouchArea& a = list->areas[i];
        const bool chosen = i == m_nCurrentItem || (a.param == CELL_TEAM_A + m_nTeam);
        FillRounded(g, a.x, a.y, a.w, a.h, 3, chosen ? 0xC0D9413A : 0xC016305A);
        StrokeRounded(g, a.x, a.y, a.w, a.h, 3, 1, 0xFF000000);
        Text(g, font, GetCellTitle(a.param), a.x + a.w / 2, a.y + a.h / 2, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
}

// ---------------------------------------------------------------------------------------------

CDebugMenu::CDebugMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    m_bNextShown = false;
    m_bBackShown = true;
    m_bTickerShown = false;
}

void CDebugMenu::OnEnter()
{
    // The one switch of the panel is its current item.
    m_nCurrentItem = kSpeedItem;
    m_nItemCount = 10;
    // Each entry starts with the adjustment off, whatever it was before.
    if (m_pGame)
        m_pGame->SetAdjustPlayerSpeed(false);
}

// The flag lives in the game and the menu keeps no copy, so DrawItems shows the value this toggle
// has just written.
void CDebugMenu::OnItemPressed()
{
    if (m_nCurrentItem == kSpeedItem && m_pGame)
        m_pGame->SetAdjustPlayerSpeed(!m_pGame->AdjustPlayerSpeed());
}

void CDebugMenu::GoBack()
{
    // The way out: the debug mode goes off and the frozen match runs again.
    if (!m_pGame)
        return;
    m_pGame->SetDebugMode(false);
    CGameState* state = m_pGame->GetCurrenState();
    if (state && state->GetState() == CGameState::STATE_UNDER_MENU)
        state->SetState(CGameState::STATE_RUNNING);
    if (CAIManager* ai = m_pGame->GetAIManager())
        ai->SetPaused(0, 0);
}

void CDebugMenu::DrawBG(CGraphics* g)
{
    // Half-transparent black dims the match behind the panel. The colour is then put back to
    // opaque white, so the dimming colour does not carry over into later drawing.
    g->SetARGBColor(0x80000000);
    g->FillRect(0, 0, MenuStyle::kScreenW, MenuStyle::kScreenH);
    g->SetARGBColor(0xFFFFFFFF);
    if (const MenuLayoutEntry* panel = GetLayout("panel"))
        MenuStyle::Panel(g, *panel);
}

void CDebugMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const MenuLayoutEntry* e = GetLayout("speed");
    if (!e)
        return;
    Row(g, e->x, e->y, e->w, e->h, m_nCurrentItem == kSpeedItem);
    // Without a game the switch reads as off.
    const bool on = m_pGame && m_pGame->AdjustPlayerSpeed();
    Text(g, Font(FONT_BUTTON), "Adjust Player Speed:", e->x + 12, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
         kText);
    Text(g, Font(FONT_BUTTON), on ? "on" : "off", e->x + e->w - 12, e->y + e->h / 2, CGraphics::RIGHT | CGraphics::VCENTER,
         on ? kGreen : kTextSecondary);
}
