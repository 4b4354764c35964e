/*
 * Lets the player browse teams by area and by place within the area, draws the browsed team's kit,
 * flag, panel and ratings chart, and hands the choice to whichever screen the factory mode calls
 * for. OnEnter turns the mode and the competition kind into a range of areas and, for some club
 * choices, a team matrix. The OnItemMove methods change the shared TeamValue or the matrix, then
 * call InitTeamInformation to reload what is drawn. GoNext and GoBack offer the mode to the
 * editor's handlers first, then use their own switch. While m_bMessage is set, a refusal replaces
 * the browser and blocks browsing until GoNext closes it.
 */
#include "screens/menu/CupTeamSelectionMenu.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/GVLeagueRuler.h"
#include "competition/IMatchRuler.h"
#include "competition/TeamGroup.h"
#include "competition/TeamMatrix.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "engine/m3d/M3DTexture2.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/TeamSelectionMenu.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

GV_MENU_SCREEN(MENU_CUP_TEAM_SELECTION, CCupTeamSelectionMenu);

const int32_t CCupTeamSelectionMenu::kStripPosition[2][3] = {{25200, -14500, -131072}, {-22282, -37814, -131072}};
const int32_t CCupTeamSelectionMenu::kStripScale[2] = {589824, 360448};

namespace {

constexpr int kCupTeamTitleText = 1428, kNationalityTitle = 1452;
// Shown when a refusal sets no text of its own, that is while m_nMessageText is 0.
constexpr int kCupTeamRefusedText = 1451;
// Goes into m_nTouchVariant while a message is up; 0 is the plain browser.
constexpr int kVariantMessage = 1;
// The panel and the chart, placed round the kit; the kit's turn per frame.
constexpr int kCupPanelX = 136, kCupPanelY = 100, kCupPanelW = 156, kCupPanelH = 96;
constexpr int kCupChartX = 372, kCupChartY = 148;
// Added on every draw to an angle that wraps at 4096, so one cycle takes about 205 draws.
constexpr int kCupStripTurn = 20;
// The carousel's flags lie this far apart; a drag takes the neighbour past 10 pixels and every
// further flag the next one; a swipe quicker than ten frames runs three teams on (150 pixels or
// more) at 9 pixels a frame, 4 on the last. The wheel steps every 45 pixels of drag and runs three
// areas on after a swipe of 80 pixels.
constexpr int kFlagPitch = 64;
// The drag uses the same pitch as the flags in DrawItems, so a step of the finger matches the
// distance between two flags.
constexpr DragFlingSpec kCarouselDrag = {0, 10, kFlagPitch, 10, 150, 3, 9, 4, 1};
constexpr DragFlingSpec kAreaWheel = {22, 0, 50, 10, 80, 3, 10, 5, 1};
// A finger that moved further than this was dragging: its release is no tap.
constexpr int kTapSlop = 10;

using MenuCommon::Wrap;

} // namespace

CCupTeamSelectionMenu::CCupTeamSelectionMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_Strip(factory ? factory->GetGame() : nullptr)
    , m_Carousel(kCarouselDrag)
    , m_Wheel(kAreaWheel)
{
    m_bBackShown = true;
    m_bNextShown = true;
    // -1 means that no range of areas is set yet; OnEnter tests for it to decide on the whole
    // wheel.
    m_nFirstArea = m_nAreaCount = m_nLastArea = -1;
    m_nStripTeam = -1;
}

// The matrix and the kit texture are owned raw pointers. OnExit and FreeStrip null them after
// deleting, so deleting them again here does nothing.
CCupTeamSelectionMenu::~CCupTeamSelectionMenu()
{
    delete m_pTeamMatrix;
    delete m_pStripTexture;
}

// Slot 2 of the factory holds the browsed team. It is a reference into the factory, so changes
// outlast this screen; GoNext copies into slots 0 and 1 where a later screen needs them there.
TeamValue& CCupTeamSelectionMenu::GetCurTeamValue() { return m_pFactory->GetTeamValue(2); }

// The unlock level must go into each count and lookup of teams alike, or an index could point at
// another team than the one counted. Without a tournament it is 0.
int CCupTeamSelectionMenu::Unlock() const
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    return t ? t->GetNewTeamUnlock() : 0;
}

// Searches the areas of the current range one team at a time. With the range still at -1 the loop
// does not start and the answer is false.
bool CCupTeamSelectionMenu::IsOwnTeam(int team) const
{
    const int unlock = Unlock();
    for (int area = m_nFirstArea; area >= 0 && area <= m_nLastArea; ++area)
        for (int i = 0; i < CTeamSelectionMenu::AreaCount(area, unlock); ++i) {
            // The lookup gets a copy, so the loop counter keeps its value whatever the call does
            // with its argument.
            int index = i;
            if (CTeamSelectionMenu::TeamOfAreaIndex(area, index, unlock) == team)
                return true;
        }
    return false;
}

// The matrix wins over the TeamValue when it has a current team. With a matrix, the TeamValue's
// own id may therefore differ from the team shown, and code that acts on the choice has to ask
// here.
int CCupTeamSelectionMenu::GetChosenTeam()
{
    if (m_pTeamMatrix && m_pTeamMatrix->GetCurTeam() >= 0)
        return m_pTeamMatrix->GetCurTeam();
    return GetCurTeamValue().teamId;
}

void CCupTeamSelectionMenu::UpdateTeamValueByArea(TeamValue& v)
{
    // The id counts the unlocked teams, so that the team shown is the team chosen.
    v.teamId = CTeamSelectionMenu::TeamOfAreaIndex(v.area, v.index, Unlock());
}

// Puts the index back to the area's default after a change of area, since the old index belongs to
// another list of teams. The argument is only tested for -1; the default comes from the area in
// the TeamValue.
void CCupTeamSelectionMenu::UpdateCurrentTeamSelection(int area)
{
    TeamValue& v = GetCurTeamValue();
    v.index = (area == -1 && m_bClubs) ? 0 : CTeamSelectionMenu::DefaultIndex(v.area);
}

// Every browsing step ends here. The id is refreshed first because GetChosenTeam falls back on it;
// then follow the record, the chart and the kit. With no valid team it returns early and leaves
// the previous record and kit in place.
void CCupTeamSelectionMenu::InitTeamInformation()
{
    TeamValue& v = GetCurTeamValue();
    UpdateTeamValueByArea(v);
    const int team = GetChosenTeam();
    if (team < 0)
        return;
    // Cleared first, so that nothing of the previous team's record survives where the load writes
    // nothing.
    std::memset(static_cast<void*>(&v.record), 0, sizeof(v.record));
    CDataBase::LoadTeamInfo(team, &v.record);
    const uint8_t* r = v.record.ratings;
    // The chart has its own order of axes: rating 6 comes first, and rating 3 fills both the fifth
    // and the eighth.
    int chart[8] = {r[6], r[1], r[5], r[4], r[3], r[2], r[7], r[3]};
    v.ratings.Init(chart);
    m_pFactory->ResetScrollOffsets();
    BuildStripTexture();
}

void CCupTeamSelectionMenu::BuildStripTexture()
{
    const int team = GetChosenTeam();
    // Building is skipped when the texture already belongs to this team. A null texture does not
    // count as built, so the next call tries again.
    if (team == m_nStripTeam && m_pStripTexture)
        return;
    delete m_pStripTexture;
    m_pStripTexture = team >= 0 ? CStripPreview::BuildStripTexture(team, 0) : nullptr;
    m_nStripTeam = team;
}

// Drops both the texture and the mesh. Resetting the team to -1 along with the pointer keeps the
// cache test in BuildStripTexture in step with what really exists.
void CCupTeamSelectionMenu::FreeStrip()
{
    delete m_pStripTexture;
    m_pStripTexture = nullptr;
    m_nStripTeam = -1;
    m_Strip.FreeMesh();
}

void CCupTeamSelectionMenu::OnEnter()
{
    m_Carousel.Reset();
    m_Wheel.Reset();
    SetupBackground();
    // The kit is rebuilt before the early return below, because OnExit has freed it and every way
    // into the screen needs it.
    FreeStrip();
    m_Strip.LoadMesh();
    BuildStripTexture();
    // Coming back from the feed skips the set-up, so the range of areas, the flags and the browsed
    // team stay as they were.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_bClubsOnly = m_bNationsOnly = 0;
    m_nCurrentItem = 0;
    m_nItemCount = 1;
    m_bMessage = 0;
    m_nMessageText = 0;
    m_nTouchVariant = 0;
    m_nPressedButton = BUTTON_NONE;
    m_nNextButtonKind = 1;
    m_bNextShown = m_bBackShown = true;
    m_nFirstArea = m_nAreaCount = m_nLastArea = -1;
    // A matrix from an earlier visit would override the TeamValue in GetChosenTeam, so it goes;
    // the modes that need one create it below.
    delete m_pTeamMatrix;
    m_pTeamMatrix = nullptr;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int kind = t ? t->GetCurTourType() : -1;
    const int mode = m_pFactory->GetFactoryMode();
    TeamValue& v = GetCurTeamValue();
    // Sets the range to the team pages of a competition kind and moves the browser to the first of
    // them. A start of 5 with a count of 9 gives a last area of 13.
    auto pages = [&](int type) {
        m_nFirstArea = GetCLTypeTeamPageStart(CL_TYPE(type));
        m_nAreaCount = GetCLTypeTeamPageCount(CL_TYPE(type));
        m_nLastArea = m_nFirstArea + m_nAreaCount - 1;
        v.area = m_nFirstArea;
    };
    // This is the range for the current competition. Some cases below set another one; training
    // leaves it at -1 and gets the whole wheel.
    if (mode != FACTORY_MODE_TRAINING && kind >= 0)
        pages(kind);
    switch (mode) {
    case FACTORY_MODE_NEW_COMPETITION:
        // The champions cup browses a matrix of its clubs, a national league browses its own
        // pages, and any other kind offers national teams only. The league test needs the league
        // kinds to stay consecutive in the enum.
        if (kind == CL_CHAMPIONS_CUP) {
            m_bClubsOnly = 1;
            m_bClubs = 1;
            m_pTeamMatrix = new CTeamMatrix(CL_CHAMPIONS_CUP);
        } else if (kind >= CL_LEAGUE_ENGLAND && kind <= CL_LEAGUE_BRAZIL) {
            m_bClubsOnly = 1;
            m_bClubs = 1;
        } else {
            m_bNationsOnly = 1;
            m_bClubs = 0;
        }
        break;
    case FACTORY_MODE_GV_LEAGUE:
        if (t && !t->IsInTournament())
            t->EnterTournament(CL_GV_LEAGUE);
        if (t) {
            // Read before anything is loaded or created, because afterwards there may be a current
            // tournament in any case. One that is already running is left alone.
            const bool wasCurrent = t->GetCurTournament() != nullptr;
            // Kept for GoNext, which only changes the team of a saved season instead of starting
            // the season again.
            m_bSavedSeason = t->HasSaved() ? 1 : 0;
            if (!wasCurrent) {
                // Loading is tried only if there is a save; a missing save and a failed load both
                // lead to a new tournament.
                if (!(m_bSavedSeason && t->LoadTournament()))
                    t->NewTournament();
            }
            if (IMatchRuler* ruler = t->GetCurTournament())
                ruler->SetAutoSave(true);
        }
        // The kind was read before EnterTournament could change it, so the pages are set here for
        // this league explicitly.
        pages(CL_GV_LEAGUE);
        m_bClubs = 1;
        m_bClubsOnly = 1;
        break;
    case FACTORY_MODE_ML_CAREER:
        m_pTeamMatrix = new CTeamMatrix(CL_MANAGER_CAREER);
        m_bClubs = 1;
        m_bClubsOnly = 1;
        break;
    // Buying has no matrix, so browsing works on the TeamValue, and GoNext reads the team from
    // there.
    case FACTORY_MODE_ML_BUY:
        m_bClubs = 1;
        m_bClubsOnly = 1;
        break;
    case FACTORY_MODE_BAL_CREATION:
        // Replaces the range of the current competition: the nationality is picked from the world
        // cup's pages.
        pages(CL_WORLD_CUP);
        m_bNationsOnly = 1;
        m_bClubs = 0;
        break;
    case FACTORY_MODE_BAL_TRANSFER:
        pages(CL_CHAMPIONS_CUP);
        m_bClubs = 1;
        m_bClubsOnly = 1;
        break;
    case FACTORY_MODE_EDITOR_MOVE_SOURCE:
    case FACTORY_MODE_EDITOR_MOVE_DEST:
    case FACTORY_MODE_EDITOR_RENAME_TEAM:
    case FACTORY_MODE_EDITOR_RENAME_ABBR:
        // The editor's transfers and renames are of clubs.
        m_bClubs = 1;
        m_bClubsOnly = 1;
        // Areas 0 to 4 hold national teams and 5 to 13 clubs. An area already among the clubs is
        // kept; a lower one moves to the first club area.
        if (v.area < 5)
            v.area = 5;
        break;
    case FACTORY_MODE_EDITOR_TEAM_RENAMED:
    case FACTORY_MODE_EDITOR_ABBR_RENAMED: {
        // After a rename: the renamed team, and only the way on.
        const int renamed =
            mode == FACTORY_MODE_EDITOR_TEAM_RENAMED ? m_pFactory->m_nRenameTeam : m_pFactory->m_nRenameAbbrTeam;
        // Fills in both area and index of the renamed team. The call to UpdateCurrentTeamSelection
        // further down is skipped in these modes, as it would replace the index with the area's
        // default.
        m_pFactory->GetAreaIndexByTeamID(renamed, v.area, v.index);
        m_bClubs = v.area >= 5;
        m_bClubsOnly = m_bClubs ? 1 : 0;
        m_bNationsOnly = m_bClubs ? 0 : 1;
        break;
    }
    case FACTORY_MODE_TRAINING:
    default:
        m_bClubs = 0;
        // Outside the editor browsing starts at the first national team area. Within the editor's
        // modes the area stays, and whether it is above 4 decides between clubs and national
        // teams. The test relies on the editor's modes being consecutive.
        if (mode < FACTORY_MODE_EDITOR || mode > FACTORY_MODE_EDITOR_ABBR_RENAMED) {
            v.area = 0;
            v.index = 0;
        } else if (v.area > 4) {
            m_bClubs = 1;
        }
        break;
    }
    if (m_nFirstArea < 0) {
        // Any team of its kind: the whole wheel.
        m_nFirstArea = m_bClubs ? 5 : 0;
        // Clubs get 5 + 9 - 1 = 13 as their last area, national teams 0 + 5 - 1 = 4, the same
        // bounds the page methods set. An area outside the range goes to its start.
        m_nAreaCount = m_bClubs ? 9 : 5;
        m_nLastArea = m_nFirstArea + m_nAreaCount - 1;
        if (v.area < m_nFirstArea || v.area > m_nLastArea)
            v.area = m_nFirstArea;
    }
    // After a rename the renamed team stays the browsed one.
    if (mode != FACTORY_MODE_EDITOR_TEAM_RENAMED && mode != FACTORY_MODE_EDITOR_ABBR_RENAMED)
        UpdateCurrentTeamSelection(v.area);
    InitTeamInformation();
    // Takes back the value set near the top: after a rename the only way is forward, and OnKeyBack
    // and GoBack both obey this flag.
    if (mode == FACTORY_MODE_EDITOR_TEAM_RENAMED || mode == FACTORY_MODE_EDITOR_ABBR_RENAMED)
        m_bBackShown = false;
    // Comes last, when the flags that IsAreaFocusable reads have their final values.
    ResetFocus();
}

// Only the kit and the matrix are released. The browsed area and index stay in the factory's
// TeamValue.
void CCupTeamSelectionMenu::OnExit()
{
    FreeStrip();
    delete m_pTeamMatrix;
    m_pTeamMatrix = nullptr;
}

// ---- the finger on the carousel and the wheel ---------------------------------------------------

void CCupTeamSelectionMenu::Update()
{
    CMenu::Update();
    // Carries on a fling after the finger has left, sending its steps through the same path as a
    // drag.
    StepCarousel(m_Carousel.Tick());
    // The wheel up: the next area; down: the one before.
    StepSideways(m_Wheel.Tick());
}

void CCupTeamSelectionMenu::UpdateTouchpad()
{
    CTouchpad* touch = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touch) {
        CMenu::UpdateTouchpad();
        return;
    }
    const _TouchPoint p = touch->GetPosition();
    // A finger that dragged is no tap on the arrow it lets go over.
    const bool dragging = m_Carousel.IsDragging() || m_Wheel.IsDragging();
    // Worked out before UpdateTouchTeamPage passes the release on and ends the drag. Either axis
    // is enough: a move of 10 pixels is still a tap, 11 is a drag.
    const bool dragged = dragging && (std::abs(p.x - m_nDownX) > kTapSlop || std::abs(p.y - m_nDownY) > kTapSlop);
    if (!(touch->IsUp() && dragged))
        CMenu::UpdateTouchpad();
    // Runs even when the base handling was skipped, since the drag still has to get its release.
    UpdateTouchTeamPage();
}

void CCupTeamSelectionMenu::UpdateTouchTeamPage()
{
    CTouchpad* touch = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* carousel = GetLayout("carousel");
    const MenuLayoutEntry* wheel = GetLayout("wheel");
    // A drag needs both layout entries, and none is followed while a message covers the browser.
    if (!touch || !carousel || !wheel || m_bMessage)
        return;
    const _TouchPoint p = touch->GetPosition();
    // A press picks at most one of the two controls, the carousel first, and stops the other's
    // fling so that team and area do not run at the same time. The point is kept for the tap test
    // in UpdateTouchpad.
    if (touch->IsClicked() && !m_Carousel.IsDragging() && !m_Wheel.IsDragging()) {
        m_nDownX = p.x;
        m_nDownY = p.y;
        if (carousel->Contains(p.x, p.y)) {
            m_Wheel.StopFling();
            m_Carousel.Press(p.x);
        } else if (wheel->Contains(p.x, p.y)) {
            m_Carousel.StopFling();
            m_Wheel.Press(p.y);
        }
        return;
    }
    if (touch->IsPressed()) {
        if (!touch->IsMoving())
            return;
        // A carousel drag follows the finger even outside its own area, whereas the wheel steps
        // only while the finger is over it.
        if (m_Carousel.IsDragging())
            StepCarousel(m_Carousel.Move(p.x));
        else if (m_Wheel.IsDragging() && wheel->Contains(p.x, p.y))
            StepSideways(m_Wheel.Move(p.y));
        else if (m_Wheel.IsDragging())
            m_Wheel.CountMove();
        return;
    }
    if (touch->IsUp()) {
        // Both controls get the release, whichever one was pressed.
        m_Carousel.Release(p.x);
        m_Wheel.Release(p.y);
    }
}

// Turns a signed count into single moves, so -2 calls OnItemMoveUp twice. Each move wraps the
// index and reloads the team, just like a step made by hand.
void CCupTeamSelectionMenu::StepCarousel(int steps)
{
    // Dragged or swiped left: the next team comes to the middle; right: the one before.
    for (; steps < 0; ++steps)
        OnItemMoveUp();
    for (; steps > 0; --steps)
        OnItemMoveDown();
}

void CCupTeamSelectionMenu::UpdateKeypad() { UpdateBrowserKeypad(m_bMessage != 0); }

// With the back button hidden, during a message or after a rename, the key does nothing.
void CCupTeamSelectionMenu::OnKeyBack()
{
    if (m_bBackShown)
        PressButton(BUTTON_BACK);
}

bool CCupTeamSelectionMenu::IsAreaFocusable(int area) const
{
    // The tabs only show where both kinds may be chosen.
    if ((m_bClubsOnly || m_bNationsOnly) && area >= 0 && (area == FindArea("tabnat") || area == FindArea("tabclub")))
        return false;
    return CMenu::IsAreaFocusable(area);
}

// Goes to the next team; past the last one it wraps to index 0. With a matrix its column moves as
// well, and the team shown comes from there.
void CCupTeamSelectionMenu::OnItemMoveUp()
{
    if (m_bMessage)
        return;
    PlaySound(SFX_BROWSE);
    TeamValue& v = GetCurTeamValue();
    v.index = Wrap(v.index + 1, CTeamSelectionMenu::AreaCount(v.area, Unlock()));
    if (m_pTeamMatrix)
        m_pTeamMatrix->IncCol();
    InitTeamInformation();
}

// The mirror of OnItemMoveUp: from index 0 it wraps to the last team, so Wrap has to take -1.
void CCupTeamSelectionMenu::OnItemMoveDown()
{
    if (m_bMessage)
        return;
    PlaySound(SFX_BROWSE);
    TeamValue& v = GetCurTeamValue();
    v.index = Wrap(v.index - 1, CTeamSelectionMenu::AreaCount(v.area, Unlock()));
    if (m_pTeamMatrix)
        m_pTeamMatrix->DecCol();
    InitTeamInformation();
}

// Wraps within the current range by working with the distance from its first area. For clubs, 5 to
// 13, a step of 1 from 13 gives a distance of 9, which wraps to 0 and so to area 5. If the last
// area lies before the first, the area comes back unchanged.
int CCupTeamSelectionMenu::StepArea(int area, int step) const
{
    const int n = m_nLastArea - m_nFirstArea + 1;
    if (n <= 0)
        return area;
    return m_nFirstArea + Wrap(area - m_nFirstArea + step, n);
}

// Goes on to the next area, or to the matrix's next row, in which case the TeamValue's area stays
// put. The team index then returns to the area's default.
void CCupTeamSelectionMenu::OnItemMoveLeft()
{
    if (m_bMessage)
        return;
    PlaySound(SFX_BROWSE);
    TeamValue& v = GetCurTeamValue();
    if (m_pTeamMatrix)
        m_pTeamMatrix->IncRow();
    else
        v.area = StepArea(v.area, 1);
    UpdateCurrentTeamSelection(v.area);
    InitTeamInformation();
}

// The counterpart of OnItemMoveLeft, one area or matrix row back.
void CCupTeamSelectionMenu::OnItemMoveRight()
{
    if (m_bMessage)
        return;
    PlaySound(SFX_BROWSE);
    TeamValue& v = GetCurTeamValue();
    if (m_pTeamMatrix)
        m_pTeamMatrix->DecRow();
    else
        v.area = StepArea(v.area, -1);
    UpdateCurrentTeamSelection(v.area);
    InitTeamInformation();
}

// Switches between national teams and clubs and starts at the first team of the new range. The
// modes that create a matrix are all clubs only, so the guard also keeps this from running with a
// matrix in place.
void CCupTeamSelectionMenu::OnItemPageUp()
{
    if (m_bClubsOnly || m_bNationsOnly || m_bMessage)
        return;
    m_bClubs = !m_bClubs;
    m_nFirstArea = m_bClubs ? 5 : 0;
    m_nLastArea = m_bClubs ? 13 : 4;
    TeamValue& v = GetCurTeamValue();
    v.area = m_nFirstArea;
    v.index = 0;
    InitTeamInformation();
}

// The same switch with a sound; here national teams start at the area's default index, not at 0.
void CCupTeamSelectionMenu::OnItemPageDown()
{
    if (m_bClubsOnly || m_bNationsOnly || m_bMessage)
        return;
    PlaySound(SFX_BROWSE);
    m_bClubs = !m_bClubs;
    m_nFirstArea = m_bClubs ? 5 : 0;
    m_nLastArea = m_bClubs ? 13 : 4;
    TeamValue& v = GetCurTeamValue();
    v.area = m_nFirstArea;
    v.index = m_bClubs ? 0 : CTeamSelectionMenu::DefaultIndex(v.area);
    InitTeamInformation();
}

// Pressing an item reloads the browsed team and does not confirm it. Only with a message up does
// it go on, and GoNext then just closes the message.
void CCupTeamSelectionMenu::OnItemPressed()
{
    InitTeamInformation();
    if (m_bMessage)
        GoNext();
}

void CCupTeamSelectionMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // A message hides the next button but is itself closed through this method, so the hidden
    // button alone must not stop it.
    if (!m_bNextShown && !m_bMessage)
        return;
    if (m_bMessage) {
        // The message's button closes it; the browser is back as it was.
        m_bMessage = 0;
        m_nTouchVariant = 0;
        // Both buttons can come back without a check: messages are raised only in modes that show
        // both, never after a rename.
        m_bNextShown = m_bBackShown = true;
        m_nNextButtonKind = 1;
        ResetFocus();
        return;
    }
    m_nTouchVariant = 0;
    // Puts the player sequence back to 0, 1, 2 and so on before any screen that follows.
    int* seq = m_pFactory->GetPlayerSequence();
    for (int i = 0; i < CMenuFactory::kSequence; ++i)
        seq[i] = i;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int mode = m_pFactory->GetFactoryMode();
    // These are the modes that may have a matrix, so only they ask GetChosenTeam; without a matrix
    // it returns the TeamValue's id all the same.
    const bool matrix = mode == FACTORY_MODE_NEW_COMPETITION || mode == FACTORY_MODE_ML_CAREER;
    const int team = matrix ? GetChosenTeam() : GetCurTeamValue().teamId;
    if (team < 0)
        return;
    PlaySound(SFX_CONFIRM);
    // The editor's handler returns true for a refusal too, so a refused choice never reaches the
    // switch below.
    if (GoNextEditor(mode, team))
        return;
    switch (mode) {
    case FACTORY_MODE_TRAINING: {
        TeamValue& v = GetCurTeamValue();
        // Training puts the same team on both sides, so slots 0 and 1 get the same value and both
        // teams load the same formation and players.
        m_pFactory->GetTeamValue(0) = v;
        m_pFactory->GetTeamValue(1) = v;
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        if (CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr)
            for (int side = 0; side < 2; ++side) {
                tm->GetTeam(side)->LoadFormationInfo(v.record.formation);
                tm->GetTeam(side)->LoadTeamAndPlayerStatisticInfo(v.teamId);
            }
        m_pFactory->ChangeMenu(MENU_TRAINING, 0, 0);
        break;
    }
    case FACTORY_MODE_NEW_COMPETITION: {
        const int kind = t ? t->GetCurTourType() : -1;
        // This league has its own set-up in OnEnter, so the screen is entered again under the
        // league's mode and the team chosen there.
        if (kind == CL_GV_LEAGUE) {
            m_pFactory->SetFactoryMode(FACTORY_MODE_GV_LEAGUE);
            m_pFactory->ChangeMenu(MENU_CUP_TEAM_SELECTION, 0, 0);
            break;
        }
        if (!t || !t->GetCurTournament())
            break;
        // Only a team of the competition's own pages may enter it (the unlocked teams of those
        // pages included); the champions cup's matrix holds only its own clubs.
        if (!m_pTeamMatrix && !IsOwnTeam(team)) {
            GV_LOG_WARN("[CCupTeamSelectionMenu] team %d does not play in competition kind %d; not chosen", team, kind);
            break;
        }
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
        // The tournament is set up with the team before it is saved, so that the save holds the
        // choice.
        t->InitTournament(uint16_t(team));
        t->SaveTournament();
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
        break;
    }
    // The team is not stored anywhere else here; it stays in the factory's TeamValue slot 2.
    case FACTORY_MODE_MANUAL_DRAW:
        m_pFactory->ChangeMenu(MENU_MANUAL_GROUP, 0, 0);
        break;
    case FACTORY_MODE_GV_LEAGUE:
        if (t) {
            CGVLeagueRuler* gv = t->GetGVLeague();
            // Without a saved season the tournament starts with this team; with one, only the
            // player's team is replaced. Both ways are then saved.
            if (!m_bSavedSeason || !gv)
                t->InitTournament(uint16_t(team));
            else
                gv->SetMyTeamId(uint16_t(team));
            t->SaveTournament();
        }
        m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
        break;
    case FACTORY_MODE_ML_CAREER:
        if (t) {
            t->InitTournament(uint16_t(team));
            t->SaveTournament();
        }
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
        break;
    case FACTORY_MODE_ML_BUY: {
        IMatchRuler* ruler = t ? t->GetCurTournament() : nullptr;
        // The club already managed cannot be bought. No text is set here, so DrawMessage falls
        // back on kCupTeamRefusedText.
        if (ruler && ruler->GetMyTeamId() == team) {
            m_bMessage = 1;
            m_bNextShown = m_bBackShown = false;
            m_nTouchVariant = kVariantMessage;
            ResetFocus();
            break;
        }
        // Only the id goes into slot 0; the rest of that slot keeps its old contents.
        m_pFactory->GetTeamValue(0).teamId = team;
        m_pFactory->ChangeMenu(MENU_ML_TEAM_VALUE, 0, 0);
        break;
    }
    case FACTORY_MODE_BAL_CREATION:
        // The id is narrowed to 8 bits, so it has to be below 256. This mode offers only national
        // teams.
        if (CBecomeLegend* bl = t ? t->GetBecomeLegend() : nullptr)
            bl->RegistPlayerNation(uint8_t(team));
        m_pFactory->ChangeMenu(MENU_BAL_PLAYER_STYLE, 0, 0);
        break;
    case FACTORY_MODE_BAL_TRANSFER:
        if (CBecomeLegend* bl = t ? t->GetBecomeLegend() : nullptr)
            bl->DoTransfer(uint16_t(team));
        m_pFactory->ChangeMenu(MENU_BAL_TRANSFER_RESULT, 0, 0);
        break;
    default:
        break;
    }
}

void CCupTeamSelectionMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (!m_bBackShown)
        return;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Editor modes are dealt with first; only the others reach the switch.
    if (GoBackEditor(m_pFactory->GetFactoryMode()))
        return;
    switch (m_pFactory->GetFactoryMode()) {
    case FACTORY_MODE_TRAINING:
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
        break;
    case FACTORY_MODE_ML_BUY:
        if (!m_bMessage)
            m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
        break;
    case FACTORY_MODE_BAL_CREATION:
        m_pFactory->ChangeMenu(MENU_BAL_REGISTER, 0, 0);
        break;
    case FACTORY_MODE_BAL_TRANSFER:
        m_pFactory->ChangeMenu(MENU_BAL_TRANSFER_POPUP, 0, 0);
        break;
    case FACTORY_MODE_GV_LEAGUE:
        // Coming from the rules screen the league has not been started yet, so its tournament is
        // left and the mode cleared. From the league's hub the tournament goes on and the player
        // just returns there.
        if (m_pFactory->GetPreMenuID() == MENU_GV_RULE) {
            if (t)
                t->ExitTournament();
            m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
            m_pFactory->ChangeMenu(MENU_GV_RULE, 0, 0);
        } else {
            m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
        }
        break;
    case FACTORY_MODE_ML_CAREER:
        m_pFactory->ChangeMenu(MENU_ML_RULES, 0, 0);
        break;
    // Among others a new competition and the hand-made draw go back to the settings screen this
    // way.
    default:
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_SETTINGS, 0, 0);
        break;
    }
}

void CCupTeamSelectionMenu::DrawPanel(CGraphics* g, int team, int x, int y)
{
    using namespace MenuStyle;
    const int w = kCupPanelW, h = kCupPanelH;
    Panel(g, x, y, w, h);
    m_pFactory->DrawFlag(g, team, x + 8, y + 8);
    const char* name = team >= 0 ? CDataBase::GetTeamName(team) : "";
    // The name on one line beside the flag (the smaller font for a long one), clear of the stars.
    CFont* nameFont = Fits(Font(FONT_BODY), name ? name : "", w - 68, 1) ? Font(FONT_BODY) : Font(FONT_SMALL);
    FitLabel(g, nameFont, nameFont, name ? name : "", x + 62, y + 17, w - 68, false, kText);
    const int stars = team >= 0 ? CDataBase::GetTeamStarRange(team) : 0;
    // Always five squares, gold up to the team's star count. At a pitch of 14 the last one ends
    // 128 pixels into the panel, inside its width of 156.
    for (int k = 0; k < 5; ++k) {
        g->SetARGBColor(k < stars ? kGold : kTextDisabled);
        g->FillRect(x + 62 + 14 * k, y + 32, 10, 10);
    }
    // Back to white, so that the colour of the last star does not stay in force for later drawing.
    g->SetARGBColor(0xFFFFFFFF);
    FitLabel(g, Font(FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(CMenu::GetPassStyle(uint16_t(team))), x + 10, y + 58, w - 16, false,
             kTextSecondary);
    FitLabel(g, Font(FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(CMenu::GetPlayingRegion(uint16_t(team))), x + 10, y + 80, w - 16, false,
             kTextSecondary);
}

void CCupTeamSelectionMenu::Draw3D()
{
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    // No kit is drawn under a message, and its turn pauses as well, since the angle moves on only
    // when it is drawn.
    if (!g || m_bMessage)
        return;
    m_Strip.Render(g, m_pStripTexture, kStripPosition[0], kStripScale[0], m_nStripAngle);
    // The mask wraps the angle at 4096: 4080 + 20 = 4100 becomes 4, so the turn runs on without a
    // jump.
    m_nStripAngle = (m_nStripAngle + kCupStripTurn) & 4095;
}

void CCupTeamSelectionMenu::DrawMessage(CGraphics* g)
{
    using namespace MenuStyle;
    if (const MenuLayoutEntry* panel = GetLayout("panel")) {
        Panel(g, *panel);
        g->SetARGBColor(kTeal);
        g->FillRect(panel->x + 1, panel->y + 1, panel->w - 2, 3);
        if (const MenuLayoutEntry* box = GetLayout("message")) {
            const char* text = StringInGame::GetText(m_nMessageText > 0 ? m_nMessageText : kCupTeamRefusedText);
            // The height of the wrapped text is measured first, so that it can be centred
            // vertically in the box.
            const int h = PageHeight(Font(FONT_BODY), text, box->w, 4);
            Page(g, Font(FONT_BODY), text, box->x + box->w / 2, box->y + (box->h - h) / 2, box->w, CGraphics::HCENTER, 4,
                 kText);
        }
    }
    const int area = FindArea("ok");
    if (const MenuLayoutEntry* e = GetAreaLayout(area)) {
        AccentButton(g, e->x, e->y, e->w, e->h, kTeal, m_nClickEffect >= 0);
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_LABEL), Font(FONT_BODY), StringInGame::GetText(MenuText::kOk), e->x + e->w / 2, e->y + e->h / 2,
                 e->w - 12, true, kText);
    }
}

void CCupTeamSelectionMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    CMenu::DrawTitle(g, m_pFactory->GetFactoryMode() == FACTORY_MODE_BAL_CREATION ? kNationalityTitle : kCupTeamTitleText);
    if (m_bMessage) {
        DrawMessage(g);
        return;
    }
    TeamValue& v = GetCurTeamValue();
    const int unlock = Unlock();
    char buf[24];

    // Area wheel (or the matrix's rows): the row in force with its neighbours.
    const int rows = m_pTeamMatrix ? m_pTeamMatrix->GetRowCount() : m_nLastArea - m_nFirstArea + 1;
    // A drag or a fling shifts the rows; the one in force stays framed in the middle.
    const int wheelShift = rows > 1 ? m_Wheel.Offset() / 2 : 0;
    for (int i = -1; i <= 1; ++i) {
        // At rest the rows lie at 100, 142 and 184. Only the neighbours move with the drag, by
        // half the wheel's offset.
        const int y = 142 + 42 * i + (i == 0 ? 0 : wheelShift);
        // A single row has no neighbours; without this the same title would appear three times.
        if (rows <= 1 && i != 0)
            continue;
        int text;
        if (m_pTeamMatrix)
            text = MenuText::kFirstArea + m_pTeamMatrix->GetRowTitle(i);
        else
            text = MenuText::kFirstArea + StepArea(v.area, i);
        Row(g, 8, y, 112, 40, i == 0);
        FitLabel(g, Font(i == 0 ? FONT_LABEL : FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(text), 64, y + 20, 104,
                 true, i == 0 ? kText : kTextSecondary);
    }
    // The area's number is made one-based here, so area 13 of 5 to 13 reads 9/9. The matrix's row
    // is printed just as it is returned.
    if (rows > 1) {
        if (m_pTeamMatrix)
            std::snprintf(buf, sizeof buf, "%d/%d", m_pTeamMatrix->GetCurRow(), rows);
        else
            std::snprintf(buf, sizeof buf, "%d/%d", v.area - m_nFirstArea + 1, rows);
        Text(g, Font(FONT_SMALL), buf, 64, 228, CGraphics::HCENTER | CGraphics::TOP, kTextSecondary);
    }

    // Flag carousel: five flags (and the next two coming in), the browsed one in the middle under a gold frame.
    const int count = CTeamSelectionMenu::AreaCount(v.area, unlock);
    // Between the arrows the flags slide with the finger under the frame of the browsed one.
    g->SetClip(122, 40, 308, 56);
    // At rest the middle flag starts at x 252 and the outermost at 60 and 444, outside the clip
    // from 122 to 430. They come into view as the offset slides the strip.
    for (int i = -3; i <= 3; ++i) {
        int team;
        if (m_pTeamMatrix) {
            team = m_pTeamMatrix->GetCurIndex(i);
        } else {
            // The index is passed on unwrapped: with the first team in the middle, the flags to
            // its left ask for -1 to -3.
            int idx = v.index + i;
            team = CTeamSelectionMenu::TeamOfAreaIndex(v.area, idx, unlock);
        }
        const int x = 276 + kFlagPitch * i - 24 + m_Carousel.Offset();
        m_pFactory->DrawFlag(g, team, x, 52);
    }
    // The clip must end here, or the frame, the counter and the panel would be cut to the
    // carousel's strip.
    g->ResetClip();
    // The browsed team's mark is teal: gold is the keys' focus alone.
    g->SetARGBColor(kTeal);
    // The flag rests at (252, 52), so the frame starts three pixels further out on both axes. It
    // ignores the offset and stays still while the flags slide.
    g->DrawRect(276 - 24 - 3, 49, 53, 38);
    g->SetARGBColor(0xFFFFFFFF);
    // Without a matrix the number counts from the area's default team, which is 1. With a default
    // of 3 and ten teams, index 3 reads 1/10 and index 2 wraps round to 10/10.
    if (m_pTeamMatrix)
        std::snprintf(buf, sizeof buf, "%d/%d", m_pTeamMatrix->GetCurCol(), m_pTeamMatrix->GetColCount());
    else
        std::snprintf(buf, sizeof buf, "%d/%d", Wrap(v.index - CTeamSelectionMenu::DefaultIndex(v.area), count) + 1,
                      count);
    // Inside the next arrow's area, at its top, beside the flags.
    Text(g, Font(FONT_SMALL), buf, 466, 44, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);

    // Mode tabs, only where both kinds may be chosen.
    if (!m_bClubsOnly && !m_bNationsOnly)
        if (const MenuLayoutEntry* e = GetLayout("tabs"))
            for (int k = 0; k < 2; ++k) {
                // Tab 0 is national teams and tab 1 clubs, so the flag compares directly with the
                // tab's number. The halves leave 4 pixels between them: a width of 200 gives 0 to
                // 98 and 102 to 200.
                Row(g, e->x + k * (e->w / 2 + 2), e->y, e->w / 2 - 2, e->h, k == m_bClubs);
                Text(g, Font(FONT_SMALL), StringInGame::GetText(MenuText::kNational + k), e->x + k * (e->w / 2 + 2) + e->w / 4 - 1,
                     e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER, k == m_bClubs ? kGold : kTextSecondary);
            }

    const int team = GetChosenTeam();
    DrawPanel(g, team, kCupPanelX, kCupPanelY);
    // The editor's hint: what the chosen team is for.
    const int hint = EditorHint();
    if (hint >= 0)
        Page(g, Font(FONT_SMALL), StringInGame::GetText(hint), 302, 208, 320, CGraphics::HCENTER, 1, kTextSecondary);
    // The chart was filled by InitTeamInformation for the chosen team, so it has to run after each
    // change of team.
    v.ratings.Paint(g, nullptr, kCupChartX, kCupChartY, 0xFFFF7200, Font(FONT_SMALL), m_pGame ? m_pGame->GetLanguageIndex() : 0);
}

// ---- the team editor's steps ----------------------------------------------------------------------

void CCupTeamSelectionMenu::EditorRefuse(int text)
{
    GV_LOG_INFO("[CCupTeamSelectionMenu] editor choice refused: %s", StringInGame::GetText(text));
    // A text above 0 takes precedence over the default refusal in DrawMessage.
    m_nMessageText = text;
    m_bMessage = 1;
    // With both buttons hidden, closing the message is the only way on; GoNext shows them again
    // and restores the touch variant.
    m_bNextShown = m_bBackShown = false;
    m_nTouchVariant = kVariantMessage;
    ResetFocus();
}

int CCupTeamSelectionMenu::EditorHint() const
{
    const int mode = m_pFactory->GetFactoryMode();
    // Text ids and modes run in parallel: the first mode of the range gives 1431 and each further
    // one the next id. Changing the order of either breaks the hints.
    if (mode >= FACTORY_MODE_EDITOR_MOVE_SOURCE && mode <= FACTORY_MODE_EDITOR_RENAME_ABBR)
        return 1431 + (mode - FACTORY_MODE_EDITOR_MOVE_SOURCE);
    if (mode == FACTORY_MODE_EDITOR_TEAM_RENAMED || mode == FACTORY_MODE_EDITOR_ABBR_RENAMED)
        return 1438 + (mode - FACTORY_MODE_EDITOR_TEAM_RENAMED);
    return -1;
}

// Carries out the editor's step for the chosen team. True means the mode was dealt with, even if
// the choice was refused; false leaves it to GoNext's own switch.
bool CCupTeamSelectionMenu::GoNextEditor(int mode, int team)
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    switch (mode) {
    case FACTORY_MODE_EDITOR_MOVE_SOURCE:
        // The team that gives a player keeps at least 16.
        if (CDataBase::GetTeamPlayerCount(team) < 17) {
            // A team of 17 may give one away and keeps 16; a team of 16 is turned down here.
            EditorRefuse(1440);
            return true;
        }
        // Kept in the factory because the target team is picked on a later visit to this screen,
        // where the browsed team is a different one.
        m_pFactory->m_nEditSourceTeam = team;
        if (CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr)
            if (ai->GetDevice())
                ai->GetDevice()->m_NewMatchInfo.teamId[0] = int16_t(m_pFactory->GetTeamValue(0).teamId);
        m_pFactory->ChangeMenu(MENU_TRANSFER_PLAYER_SELECTION, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_MOVE_DEST:
        // The receiving team may have at most 25 players before the move, so it ends with at most
        // 26.
        if (CDataBase::GetTeamPlayerCount(team) > 25) {
            EditorRefuse(1441);
            return true;
        }
        if (team == m_pFactory->m_nEditSourceTeam) {
            EditorRefuse(1442);
            return true;
        }
        m_pFactory->m_nEditDestTeam = team;
        // The move needs all three choices: the giving team, this team and the player's slot. If
        // the tournament refuses it, the player sees the same text as for a full team and stays on
        // this screen.
        if (!t || !t->TransferPlayerByIndex(m_pFactory->m_nEditSourceTeam, team, m_pFactory->m_nEditPlayerSlot)) {
            GV_LOG_WARN("[CCupTeamSelectionMenu] the database refused to move slot %d of team %d to team %d",
                        m_pFactory->m_nEditPlayerSlot, m_pFactory->m_nEditSourceTeam, team);
            EditorRefuse(1441);
            return true;
        }
        // The flush runs only if the save succeeded. A failure is only logged: the move has
        // already been made, and the screen goes on as usual.
        if (!t->Save() || !t->FlushSave())
            GV_LOG_ERROR("[CCupTeamSelectionMenu] the moved player could not be written to the save");
        // The player screen is opened from here in several modes, so the mode has to tell it that
        // the move is done.
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR_MOVED);
        m_pFactory->ChangeMenu(MENU_TRANSFER_PLAYER_SELECTION, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_LINEUP:
        m_pFactory->m_nEditLineupTeam = team;
        m_pFactory->ChangeMenu(MENU_TRANSFER_LINEUP, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_FORMATION:
        m_pFactory->m_nEditTeamId = team;
        m_pFactory->ChangeMenu(MENU_TRANSFER_STRATEGY, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_RENAME_PLAYER:
        m_pFactory->m_nRenamePlayerTeam = team;
        m_pFactory->ChangeMenu(MENU_TRANSFER_PLAYER_SELECTION, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_RENAME_TEAM:
        // OnEnter reads this id when the screen returns after the rename, to show the renamed team
        // again. Renaming the abbreviation uses its own field in the same way.
        m_pFactory->m_nRenameTeam = team;
        m_pFactory->ChangeMenu(MENU_TRANSFER_REN_PLAYER, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_RENAME_ABBR:
        m_pFactory->m_nRenameAbbrTeam = team;
        m_pFactory->ChangeMenu(MENU_TRANSFER_REN_PLAYER, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_TEAM_RENAMED:
    case FACTORY_MODE_EDITOR_ABBR_RENAMED:
        m_pFactory->ChangeMenu(MENU_EDITOR_TEAM, 0, 0);
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR);
        return true;
    default:
        return false;
    }
}

// The way back for the editor's modes. Nearly all of them return to the plain editor mode before
// leaving; true tells GoBack that nothing is left to do.
bool CCupTeamSelectionMenu::GoBackEditor(int mode)
{
    switch (mode) {
    case FACTORY_MODE_EDITOR_MOVE_SOURCE:
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR);
        m_pFactory->m_nTeamPickStep = 0;
        m_pFactory->ChangeMenu(MENU_EDITOR_TEAM, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_MOVE_DEST:
        // Goes back one step, not out of the editor: the mode becomes the choice of the giving
        // team again, and the player screen opens.
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR_MOVE_SOURCE);
        m_pFactory->ChangeMenu(MENU_TRANSFER_PLAYER_SELECTION, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_LINEUP:
    case FACTORY_MODE_EDITOR_FORMATION:
    case FACTORY_MODE_EDITOR_RENAME_TEAM:
    case FACTORY_MODE_EDITOR_RENAME_ABBR:
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR);
        m_pFactory->ChangeMenu(MENU_EDITOR_TEAM, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_RENAME_PLAYER:
        m_pFactory->SetFactoryMode(FACTORY_MODE_EDITOR);
        m_pFactory->ChangeMenu(MENU_EDITOR, 0, 0);
        return true;
    case FACTORY_MODE_EDITOR_PLAYER_RENAMED:
    case FACTORY_MODE_EDITOR_TEAM_RENAMED:
    case FACTORY_MODE_EDITOR_ABBR_RENAMED:
        // After a rename, back is swallowed: the mode counts as dealt with and no menu changes.
        return true;
    default:
        return false;
    }
}
