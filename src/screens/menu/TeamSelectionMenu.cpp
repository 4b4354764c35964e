/*
 * Lets the player browse teams by area and index, then fixes the first side and after it the
 * second. The factory holds three team values: slot 2 is being browsed, and GoNext copies it to
 * slot 0 and then slot 1. A change of area or index has to be followed by InitTeamInformation,
 * which derives the team id, record, chart and kit texture from them. Keys, drags, taps and flings
 * all go through the same four item handlers, so they share wrapping, sound and loading. The step
 * counter decides what GoNext, GoBack, the kits and the panels refer to.
 */
#include "screens/menu/TeamSelectionMenu.h"

#include "screens/ScreensApp.h"
#include "app/GameState.h"
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MatchSetup.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

GV_MENU_SCREEN(MENU_TEAM_SELECTION, CTeamSelectionMenu);

namespace {

// Per area: first team id + 1 and the team count. National teams 0..68, clubs 69..245.
const unsigned char kAreaFlagIndexGroups[CTeamSelectionMenu::kAreas][2] = {
    {1, 32},   {33, 8},   {41, 10},  {51, 10},  {61, 9},   {70, 20},  {90, 20},
    {110, 20}, {130, 20}, {150, 18}, {168, 16}, {184, 20}, {204, 20}, {224, 23},
};
// The team an area opens on.
const int kTeamMap[16] = {12, 2, 6, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr int kTeamSelectionTitleText = 1428;
constexpr int kFirstSideText = 1429;
constexpr int kSecondSideText = 1430;

using MenuCommon::Wrap;

// A drag commits the neighbouring team after this many pixels; a swipe flings when it is quicker
// than this many frames and longer than these distances.
constexpr int kCommit = 10;
// Both fling limits have to be met: fewer than this many frames, and more than 149 pixels along
// the carousel or 79 along the wheel.
constexpr int kTeamFlingFrames = 10;
constexpr int kTeamFlingCarousel = 149;
constexpr int kFlingWheel = 79;
constexpr int kTeamFlingSteps = 3;
// The wheel's fling runs over rows of this height.
constexpr int kWheelPitch = 50;
// The panels, the chart and the side label, placed round the kits.
constexpr int kTeamPanelX = 136, kTeamPanelY = 100, kTeamPanelW = 156, kTeamPanelH = 96;
// The small panel starts 6 pixels below the large one: 100 + 96 + 6 = 202.
constexpr int kSmallPanelY = 202, kSmallPanelH = 48;
constexpr int kTeamChartX = 372, kTeamChartY = 148;
// The centre of the label. The width that follows from it is 2 * (480 - 4 - 420) = 112, so the
// right edge stays at 420 + 56 = 476.
constexpr int kSideLabelX = 420, kSideLabelY = 230;
// The side label stays clear of the screen's right edge: a longer one is wrapped or made smaller.
constexpr int kSideLabelW = 2 * (480 - 4 - kSideLabelX);
// The kits turn slowly, a turn in about three seconds.
constexpr int kTeamStripTurn = 20;

} // namespace

// The browsed side's kit right of its panel; the first side's, small, in the middle of the height
// of its own panel under it.
const int32_t CTeamSelectionMenu::kStripPosition[2][3] = {{25200, -14500, -131072}, {-25000, -35100, -131072}};
// 9 << 16 and 7 << 16, paired by index with the positions above: entry 0 for the browsed kit,
// entry 1 for the small one.
const int32_t CTeamSelectionMenu::kStripScale[2] = {589824, 458752};

// Which way the current drag has already moved the selection: 1 for the previous team, -1 for the
// next one, 0 for none yet.
int CTeamSelectionMenu::g_bIsChangeFlag = 0;

CTeamSelectionMenu::CTeamSelectionMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_Strip(factory ? factory->GetGame() : nullptr)
{
    m_bBackShown = true;
    m_bNextShown = true;
    // -1 marks an empty slot. It equals the wanted id of a side without a team, so
    // BuildStripTexture has nothing to do for it.
    m_nStripTeam[0] = m_nStripTeam[1] = -1;
}

CTeamSelectionMenu::~CTeamSelectionMenu() { FreeStripTextures(); }

// The ids are reset together with the textures; a stale id beside a null texture would no longer
// tell which kit the slot holds.
void CTeamSelectionMenu::FreeStripTextures()
{
    for (int i = 0; i < 2; ++i) {
        delete m_pStripTexture[i];
        m_pStripTexture[i] = nullptr;
        m_nStripTeam[i] = -1;
    }
}

// The mesh goes too, so OnEnter has to load it again before Draw3D can show a kit.
void CTeamSelectionMenu::OnExit()
{
    FreeStripTextures();
    m_Strip.FreeMesh();
}

void CTeamSelectionMenu::BuildStripTexture()
{
    // Slot 0 the browsed team while the first side is chosen, the first side's afterwards; slot 1
    // the browsed team while the second side is chosen. A sheet is read again only for a new team.
    int want[2] = {-1, -1};
    // The slots depend on the step, so the step must be updated before this runs.
    if (m_nSelectStep == 0) {
        want[0] = GetCurTeamValue().teamId;
    } else {
        want[0] = GetMyTeamValue().teamId;
        want[1] = m_nSelectStep == 1 ? GetCurTeamValue().teamId : GetOtherTeamValue().teamId;
    }
    for (int i = 0; i < 2; ++i) {
        // A slot is kept if its team is unchanged and it either has a texture or needs none. A
        // valid team whose build returned null is therefore tried again at the next call.
        if (want[i] == m_nStripTeam[i] && (m_pStripTexture[i] || want[i] < 0))
            continue;
        delete m_pStripTexture[i];
        m_pStripTexture[i] = want[i] >= 0 ? CStripPreview::BuildStripTexture(want[i], 0) : nullptr;
        m_nStripTeam[i] = want[i];
    }
}

// Area 4 grows by up to three extra teams: unlock 2 gives 11 and unlock 5 still gives 12. Zero or
// a negative value leaves the table's 9, and an unknown area counts 0 teams.
int CTeamSelectionMenu::AreaCount(int area, int unlock)
{
    if (area < 0 || area >= kAreas)
        return 0;
    if (area == 4 && unlock > 0)
        return 9 + (unlock > 3 ? 3 : unlock);
    return kAreaFlagIndexGroups[area][1];
}

int CTeamSelectionMenu::DefaultIndex(int area) { return area >= 0 && area < 16 ? kTeamMap[area] : 0; }

// The index is passed by reference and comes back wrapped into the area, so callers may hand in a
// neighbour outside the range. In area 4, index 8 gives 60 + 8 = 68, while index 9 gives 69, which
// is moved to 246. An unknown area returns -1 and leaves the index alone.
int CTeamSelectionMenu::TeamOfAreaIndex(int area, int& index, int unlock)
{
    if (area < 0 || area >= kAreas)
        return -1;
    index = Wrap(index, AreaCount(area, unlock));
    int id = kAreaFlagIndexGroups[area][0] - 1 + index;
    // The extra teams live after the clubs.
    if (area == 4 && id > 68)
        id += 177;
    return id;
}

// The way back from team id to area and index, the reverse of TeamOfAreaIndex. A team found in no
// range ends up as area 0, index 0, which can't be told from a real match for team 0.
void CTeamSelectionMenu::AreaIndexOfTeam(int team, int unlock, int& area, int& index)
{
    for (int a = 0; a < kAreas; ++a) {
        const int first = kAreaFlagIndexGroups[a][0] - 1;
        int last = first + kAreaFlagIndexGroups[a][1] - 1;
        // The last area's range is stretched by the unlock count so that the extra ids are found
        // at all; they are then moved to area 4. With unlock 1, team 246 is found and becomes
        // index 246 - 237 = 9.
        if (a == kAreas - 1)
            last += unlock;
        if (team >= first && team <= last) {
            if (team >= 246 && team <= 248) {
                area = 4;
                index = team - 237;
            } else {
                area = a;
                index = team - first;
            }
            return;
        }
    }
    area = 0;
    index = 0;
}

// Without a game or a tournament no extra team is on offer.
int CTeamSelectionMenu::Unlock() const
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    return t ? t->GetNewTeamUnlock() : 0;
}

// References into the factory, so a choice outlives this page and is there for the pages that
// follow.
TeamValue& CTeamSelectionMenu::GetCurTeamValue() { return m_pFactory->GetTeamValue(2); }
TeamValue& CTeamSelectionMenu::GetMyTeamValue() { return m_pFactory->GetTeamValue(0); }
TeamValue& CTeamSelectionMenu::GetOtherTeamValue() { return m_pFactory->GetTeamValue(1); }

int CTeamSelectionMenu::GetCurTeamIndex() { return GetCurTeamValue().teamId; }

// Sets the team id and also stores the wrapped index back into the value.
void CTeamSelectionMenu::UpdateTeamValueByArea(TeamValue& v)
{
    v.teamId = TeamOfAreaIndex(v.area, v.index, Unlock());
}

// Picks the index an area opens on. The calls here pass a real area, so the table decides: area 0
// opens on index 12, and the club areas, from 5 up, on index 0.
void CTeamSelectionMenu::UpdateCurrentTeamSelection(int area)
{
    TeamValue& v = GetCurTeamValue();
    v.index = (area == -1 && m_bClubs) ? 0 : DefaultIndex(v.area);
}

// Brings what depends on area and index up to date, in this order: the id first, since the record
// is loaded by it, then the chart from the record and the texture from the id.
void CTeamSelectionMenu::InitTeamInformation()
{
    TeamValue& v = GetCurTeamValue();
    UpdateTeamValueByArea(v);
    // Without a team the record, the chart and the texture keep their former contents.
    if (v.teamId < 0)
        return;
    // Every byte cleared, padding too: the record is compared and stored whole.
    std::memset(static_cast<void*>(&v.record), 0, sizeof(v.record));
    // The match's first team object does the loading when there is one, whichever side is being
    // chosen; otherwise the database fills the same record.
    CTeamManager* tm = m_pGame && m_pGame->GetAIManager() ? m_pGame->GetAIManager()->GetTeamManager() : nullptr;
    if (tm)
        tm->GetTeam(0)->LoadTeamInfo(v.teamId, &v.record);
    else
        CDataBase::LoadTeamInfo(v.teamId, &v.record);
    // Chart axes clockwise from the upper left; the left axis repeats the lower-right one.
    const uint8_t* r = v.record.ratings;
    // Eight axes come from seven ratings: r[3] stands at positions 4 and 7, and r[0] is not shown.
    int chart[8] = {r[6], r[1], r[5], r[4], r[3], r[2], r[7], r[3]};
    v.ratings.Init(chart);
    m_pFactory->ResetScrollOffsets();
    BuildStripTexture();
}

// Drag and fling state is cleared first, since a finger may have been down when the page was last
// left. Mesh and textures are then rebuilt, as OnExit released them.
void CTeamSelectionMenu::OnEnter()
{
    SetupBackground();
    m_bFingerDown = false;
    m_bFling = false;
    m_nFlagOffset = m_nAreaOffset = 0;
    m_nFlingSteps = 0;
    g_bIsChangeFlag = 0;
    FreeStripTextures();
    m_Strip.FreeMesh();
    m_Strip.LoadMesh();
    BuildStripTexture();
    m_nCurrentItem = 0;
    m_nItemCount = 1;
    // Coming back from this page keeps step, area and chosen teams. Other entries fall through and
    // start again with the first side.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    // The three slots are cleared before area 0 is set up, so no earlier choice shows through. The
    // first area then opens on index 12, which is also team id 12.
    for (int i = 0; i < 3; ++i)
        std::memset(static_cast<void*>(&m_pFactory->GetTeamValue(i)), 0, sizeof(TeamValue));
    m_nNextButtonKind = 1;
    m_nSubclassWord = 0;
    m_bClubs = 0;
    m_nSelectStep = 0;
    TeamValue& v = GetCurTeamValue();
    v.area = 0;
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
    // A countdown in drawn frames; DrawItems lowers it while the side label is shown large.
    m_nLabelZoom = 5;
    m_bSelectSound = 0;
}

void CTeamSelectionMenu::UpdateKeypad() { UpdateBrowserKeypad(false); }

void CTeamSelectionMenu::OnKeyBack() { PressButton(BUTTON_BACK); }

// Moves to the next team, and from the last one in the area to the first. GoNext calls this too
// and sets the sound flag beforehand; the flag is cleared here so that the confirm sound is heard
// once.
void CTeamSelectionMenu::OnItemMoveUp()
{
    TeamValue& v = GetCurTeamValue();
    v.index = Wrap(v.index + 1, AreaCount(v.area, Unlock()));
    PlaySound(m_bSelectSound ? SFX_CONFIRM : SFX_BROWSE);
    m_bSelectSound = 0;
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemMoveDown()
{
    TeamValue& v = GetCurTeamValue();
    v.index = Wrap(v.index - 1, AreaCount(v.area, Unlock()));
    PlaySound(SFX_BROWSE);
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemMoveLeft()
{
    TeamValue& v = GetCurTeamValue();
    // Goes to the next area within the current group. Clubs occupy areas 5 to 13, so the wrap
    // works on area - 5 + 1: area 13 gives Wrap(9, 9) = 0, which is area 5. National areas wrap
    // over 0 to 4.
    v.area = m_bClubs ? 5 + Wrap(v.area - 4, 9) : Wrap(v.area + 1, 5);
    PlaySound(SFX_BROWSE);
    UpdateCurrentTeamSelection(v.area);
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemMoveRight()
{
    TeamValue& v = GetCurTeamValue();
    // One area back: club area 5 gives Wrap(-1, 9) = 8, which is area 13. Wrap has to accept
    // negative values for this.
    v.area = m_bClubs ? 5 + Wrap(v.area - 6, 9) : Wrap(v.area - 1, 5);
    PlaySound(SFX_BROWSE);
    UpdateCurrentTeamSelection(v.area);
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemPageUp()
{
    // Switches between national teams and clubs. Unlike OnItemPageDown this plays no sound and
    // starts at index 0 in both groups.
    m_bClubs = !m_bClubs;
    TeamValue& v = GetCurTeamValue();
    v.area = m_bClubs ? 5 : 0;
    v.index = 0;
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemPageDown()
{
    PlaySound(SFX_BROWSE);
    m_bClubs = !m_bClubs;
    TeamValue& v = GetCurTeamValue();
    v.area = m_bClubs ? 5 : 0;
    // National area 0 opens on its default team, the clubs on the first of area 5.
    v.index = m_bClubs ? 0 : DefaultIndex(v.area);
    InitTeamInformation();
}

// The first press fixes the first side and stays on the page; the second fixes the other side,
// fills the match data and leaves.
void CTeamSelectionMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_nSelectStep == 0) {
        // Copied before the selection moves on, so slot 0 keeps the confirmed team with its record
        // and chart.
        GetMyTeamValue() = GetCurTeamValue();
        m_bSelectSound = 1;
        // Has to be set before InitTeamInformation, whose texture step then puts the first side's
        // kit in slot 0 and the browsed one in slot 1.
        m_nSelectStep = 1;
        InitTeamInformation();
        // Moves one team further, so the second side doesn't open on the team just chosen; this
        // call also plays the confirm sound.
        OnItemMoveUp();
        m_nLabelZoom = 5;
        return;
    }
    // After the second choice the step is 3, so another press before the page is left changes
    // nothing.
    if (m_nSelectStep != 1)
        return;
    GetOtherTeamValue() = GetCurTeamValue();
    m_nSelectStep = 3;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const TeamValue& my = GetMyTeamValue();
    const TeamValue& other = GetOtherTeamValue();
    int* seq = m_pFactory->GetPlayerSequence();
    // Player order, line-up and squad slots are reset to 0, 1, 2 and so on, so no order from an
    // earlier match is carried over to the new teams.
    for (int i = 0; i < CMenuFactory::kSequence; ++i)
        seq[i] = i;
    if (device) {
        _NewMatchInfo& r = device->m_NewMatchInfo;
        // Taken from the loaded record, whose number is one higher than the id stored here, and
        // not from teamId.
        r.teamId[0] = int16_t(my.record.kitNumber - 1);
        r.teamId[1] = int16_t(other.record.kitNumber - 1);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < CTeam::kSquadSize; ++i)
                r.lineUp[side][i][1] = uint8_t(i);
    }
    if (tm) {
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < CTeam::kSquadSize; ++i) {
                tm->GetTeam(side)->m_SquadSlot[i].current = uint8_t(i);
                tm->GetTeam(side)->m_SquadSlot[i].requested = uint8_t(i);
            }
    }
    // The shoot-out branches off after the teams and line-ups are set, but before the formations
    // and the stadium page, which it skips. Penalty mode is set before the switch to the match
    // state.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_SHOOT_OUT) {
        if (m_pGame) {
            m_pGame->SetPenaltyMode(true);
            m_pGame->SetGameMode(0);
            m_pGame->SetGameState(CGameState::GS_MATCH);
        }
        return;
    }
    // Each team loads the formation its own record names, and the match record below gets the same
    // numbers, so the two agree.
    if (tm) {
        tm->GetTeam(0)->LoadFormationInfo(my.record.formation);
        tm->GetTeam(1)->LoadFormationInfo(other.record.formation);
    }
    if (device) {
        device->m_NewMatchInfo.formation[0] = int16_t(my.record.formation);
        device->m_NewMatchInfo.formation[1] = int16_t(other.record.formation);
    }
    m_pFactory->ChangeMenu(MENU_SELECT_STADIUM, 0, 0);
    PlaySound(SFX_CONFIRM);
}

// While the second side is being chosen, back returns to the first side's choice; otherwise it
// leaves the page.
void CTeamSelectionMenu::GoBack()
{
    m_nLabelZoom = 5;
    m_nPressedButton = BUTTON_NONE;
    TeamValue& v = GetCurTeamValue();
    if (m_nSelectStep == 1 || m_nSelectStep == 2) {
        // The saved choice becomes the browsed one again, which must happen before the step is
        // lowered, as the step tells which slot to read.
        v = m_nSelectStep == 1 ? GetMyTeamValue() : GetOtherTeamValue();
        if (m_nSelectStep == 1)
            m_bSelectSound = 0;
        else
            m_nNextButtonKind = 1;
        m_nSelectStep -= 1;
        // The group has to follow the restored area: 0 to 4 are national, from 5 on clubs.
        // Otherwise the wheel would wrap over the wrong range.
        m_bClubs = v.area > 4;
        InitTeamInformation();
        m_nSubclassWord = 0;
        return;
    }
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_SHOOT_OUT)
        m_pFactory->ChangeMenu(MENU_GAME_MODE, 0, 0);
    else
        m_pFactory->ChangeMenu(MENU_MAIN, 0, 0);
}

// ---- the drag of the carousel and the wheel -------------------------------------------------

void CTeamSelectionMenu::Update()
{
    CMenu::Update();
    // Moves a fling on by one frame even when no touch event arrives.
    UpdateTouchFlying();
}

// Decides whether the base class may see the lift. The test has to come before
// UpdateTouchTeamPage, which clears the finger flag it reads.
void CTeamSelectionMenu::UpdateTouchpad()
{
    CTouchpad* touch = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touch) {
        CMenu::UpdateTouchpad();
        return;
    }
    const _TouchPoint p = touch->GetPosition();
    // A finger that dragged is no tap on the arrow it lets go over.
    const bool dragged = m_bFingerDown && (std::abs(p.x - m_nDownX) > kCommit || std::abs(p.y - m_nDownY) > kCommit);
    // Held back just in the frame of the lift; while the finger is down the base class runs as
    // usual.
    if (!(touch->IsUp() && dragged))
        CMenu::UpdateTouchpad();
    UpdateTouchTeamPage();
}

// Handles one frame of a touch in three phases: the finger comes down, moves and lifts. Without
// both layout entries dragging is off altogether.
void CTeamSelectionMenu::UpdateTouchTeamPage()
{
    CTouchpad* touch = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const MenuLayoutEntry* carousel = GetLayout("carousel");
    const MenuLayoutEntry* wheel = GetLayout("wheel");
    if (!touch || !carousel || !wheel)
        return;
    const _TouchPoint p = touch->GetPosition();
    auto inside = [&p](const MenuLayoutEntry* e) { return p.x >= e->x && p.x < e->x + e->w && p.y >= e->y && p.y < e->y + e->h; };
    if (touch->IsClicked() && !m_bFingerDown) {
        // A touch that starts elsewhere is ignored until it is lifted, even if it slides onto the
        // carousel or wheel.
        if (!inside(carousel) && !inside(wheel))
            return;
        // Touching down stops a fling that is still running.
        m_bFling = false;
        m_bFingerDown = true;
        // Two start points are kept: the anchor moves along with the teams or areas already
        // passed, while the down point stays for the tap and fling tests.
        m_nAnchorX = m_nDownX = p.x;
        m_nAnchorY = m_nDownY = p.y;
        m_nMovedFrames = 0;
        m_nDragAxis = inside(carousel) ? 1 : 0;
        return;
    }
    if (touch->IsPressed() && m_bFingerDown) {
        if (m_nDragAxis == 1) {
            const int dx = p.x - m_nAnchorX;
            m_nFlagOffset = dx;
            if (dx > kCommit) {
                // Dragged right: the previous team comes to the middle at once.
                if (g_bIsChangeFlag == 0) {
                    // The selection moves as soon as the drag passes 10 pixels, and the flag keeps
                    // it from moving again at each further frame.
                    OnItemMoveDown();
                    g_bIsChangeFlag = 1;
                }
                // The middle is now the previous team, so the strip is shifted back by one pitch
                // and the flags stay where the finger has them. At dx = 11 the offset is 11 -
                // kFlagPitch.
                m_nFlagOffset = g_bIsChangeFlag ? dx - kFlagPitch : dx;
                // A full pitch has been dragged: the anchor is moved to leave a distance of 9,
                // just under the threshold, so another 2 pixels select the next team in the same
                // drag.
                if (dx > kFlagPitch + kCommit) {
                    g_bIsChangeFlag = 0;
                    m_nFlagOffset = kCommit - 1;
                    m_nAnchorX = p.x - (kCommit - 1);
                }
            } else {
                // The finger came back below the threshold, so the step already made is undone.
                if (g_bIsChangeFlag == 1) {
                    g_bIsChangeFlag = 0;
                    OnItemMoveUp();
                }
                // The mirror image for a drag to the left, which brings the next team.
                if (dx < -kCommit) {
                    if (g_bIsChangeFlag == 0) {
                        OnItemMoveUp();
                        g_bIsChangeFlag = -1;
                    }
                    m_nFlagOffset = g_bIsChangeFlag ? dx + kFlagPitch : dx;
                    if (dx < -(kFlagPitch + kCommit)) {
                        g_bIsChangeFlag = 0;
                        m_nFlagOffset = -(kCommit - 1);
                        m_nAnchorX = p.x + (kCommit - 1);
                    }
                } else if (g_bIsChangeFlag == -1) {
                    g_bIsChangeFlag = 0;
                    OnItemMoveDown();
                }
            }
        } else {
            // Uses the offset left by the frame before, and moves at most one area per frame.
            // Shifting the anchor by the same step keeps the remaining distance, so a long drag
            // catches up over several frames.
            if (m_nAreaOffset < -kAreaStep) {
                OnItemMoveLeft();
                m_nAnchorY -= kAreaStep;
            } else if (m_nAreaOffset > kAreaStep) {
                OnItemMoveRight();
                m_nAnchorY += kAreaStep;
            }
            m_nAreaOffset = p.y - m_nAnchorY;
        }
        // Counts the frames of the drag; a quick swipe is told from a slow one by this number.
        ++m_nMovedFrames;
        return;
    }
    if (touch->IsUp() && m_bFingerDown) {
        // A tap without a drag on a flag beside the middle one brings that team to the middle.
        if (m_nDragAxis == 1 && std::abs(p.x - m_nDownX) <= kCommit && std::abs(p.y - m_nDownY) <= kCommit) {
            // Negative for a flag left of the middle. Two to the left means two calls of
            // OnItemMoveDown, each with its own load and sound.
            const int flag = CarouselFlagAt(m_nDownX, m_nDownY);
            for (int k = 0; k < std::abs(flag); ++k) {
                if (flag < 0)
                    OnItemMoveDown();
                else
                    OnItemMoveUp();
            }
        }
        // Measured from the first touch, not from the anchor. A 160-pixel carousel swipe in 9
        // frames flings, and the same swipe in 10 frames doesn't.
        const int delta = m_nDragAxis == 1 ? p.x - m_nDownX : p.y - m_nDownY;
        m_bFling = m_nMovedFrames < kTeamFlingFrames && std::abs(delta) > (m_nDragAxis == 1 ? kTeamFlingCarousel : kFlingWheel);
        m_bFlingNegative = delta < 0;
        m_nFlingSteps = kTeamFlingSteps;
        m_bFingerDown = false;
        g_bIsChangeFlag = 0;
        // Offsets go back to zero, so a fling starts from a resting strip and a slow drag snaps
        // into place.
        m_nFlagOffset = m_nAreaOffset = 0;
    }
}

// Returns how many flags from the middle a point lies. 0 stands for the middle flag as well as for
// a gap or an arrow, and in each case the caller moves nothing.
int CTeamSelectionMenu::CarouselFlagAt(int x, int y) const
{
    const MenuLayoutEntry* carousel = GetLayout("carousel");
    if (!carousel || y < carousel->y || y >= carousel->y + carousel->h)
        return 0;
    // The arrows over the carousel's ends answer for themselves.
    for (const char* arrow : {"teamprev", "teamnext"})
        if (const MenuLayoutEntry* e = GetAreaLayout(FindArea(arrow)))
            if (x >= e->x && x < e->x + e->w)
                return 0;
    for (int i = -kCarouselSide; i <= kCarouselSide; ++i) {
        const int left = kCarouselMiddleX + kFlagPitch * i - kFlagW / 2;
        if (x >= left && x < left + kFlagW)
            return i;
    }
    return 0;
}

// Runs a fling for three teams or areas, slowing down for the last. The wheel moves 10 pixels a
// frame, so the first two areas take 5 frames each, and the last takes 10 at 5 pixels.
void CTeamSelectionMenu::UpdateTouchFlying()
{
    if (!m_bFling)
        return;
    const bool carousel = m_nDragAxis == 1;
    const int pitch = carousel ? kFlagPitch : kWheelPitch;
    const int speed = carousel ? (m_nFlingSteps > 1 ? 9 : 4) : (m_nFlingSteps > 1 ? 10 : 5);
    int& offset = carousel ? m_nFlagOffset : m_nAreaOffset;
    offset += m_bFlingNegative ? -speed : speed;
    if (m_nFlingSteps > 0 && (offset <= -pitch || offset >= pitch)) {
        if (carousel) {
            if (m_bFlingNegative)
                OnItemMoveUp();
            else
                OnItemMoveDown();
        } else if (m_bFlingNegative) {
            OnItemMoveLeft();
        } else {
            OnItemMoveRight();
        }
        // Keeps the overshoot with its sign, so the movement has no jump when a pitch is not a
        // multiple of the speed.
        offset %= pitch;
        --m_nFlingSteps;
    }
    // Ends the fling centred, with no leftover offset to shift the drawing.
    if (m_nFlingSteps == 0) {
        offset = 0;
        m_bFling = false;
    }
}

void CTeamSelectionMenu::DrawPanel(CGraphics* g, TeamValue& v, int x, int y, bool small)
{
    using namespace MenuStyle;
    // A missing id or a null name is drawn as empty text.
    const char* name = v.teamId >= 0 ? CDataBase::GetTeamName(v.teamId) : "";
    if (small) {
        // The first side while the second is chosen: its kit turns at the left end (Draw3D).
        Panel(g, x, y, kTeamPanelW, kSmallPanelH);
        FitLabel(g, Font(FONT_BODY), Font(FONT_SMALL), name ? name : "", x + 48, y + kSmallPanelH / 2, kTeamPanelW - 54, false, kText);
        return;
    }
    Panel(g, x, y, kTeamPanelW, kTeamPanelH);
    m_pFactory->DrawFlag(g, v.teamId, x + 8, y + 8);
    // The name on one line beside the flag (the smaller font for a long one), clear of the stars.
    CFont* nameFont = Fits(Font(FONT_BODY), name ? name : "", kTeamPanelW - 68, 1) ? Font(FONT_BODY) : Font(FONT_SMALL);
    FitLabel(g, nameFont, nameFont, name ? name : "", x + 62, y + 17, kTeamPanelW - 68, false, kText);
    // Out of five squares the first ones are gold, as many as the database gives; a team id below
    // 0 has none.
    const int stars = v.teamId >= 0 ? CDataBase::GetTeamStarRange(v.teamId) : 0;
    for (int k = 0; k < 5; ++k) {
        g->SetARGBColor(k < stars ? kGold : kTextDisabled);
        g->FillRect(x + 62 + 14 * k, y + 32, 10, 10);
    }
    g->SetARGBColor(0xFFFFFFFF);
    FitLabel(g, Font(FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(CMenu::GetPassStyle(uint16_t(v.teamId))), x + 10, y + 58, kTeamPanelW - 16, false,
             kTextSecondary);
    FitLabel(g, Font(FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(CMenu::GetPlayingRegion(uint16_t(v.teamId))), x + 10, y + 80, kTeamPanelW - 16,
             false, kTextSecondary);
}

void CTeamSelectionMenu::Draw3D()
{
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    if (!g)
        return;
    if (m_nSelectStep == 0) {
        m_Strip.Render(g, m_pStripTexture[0], kStripPosition[0], kStripScale[0], m_nStripAngle);
    } else {
        // The first side's kit small on the left, the browsed one beside the chart.
        m_Strip.Render(g, m_pStripTexture[0], kStripPosition[1], kStripScale[1], m_nStripAngle);
        m_Strip.Render(g, m_pStripTexture[1], kStripPosition[0], kStripScale[0], m_nStripAngle);
    }
    // Advanced once per drawn frame, so both kits stand at the same angle. The mask wraps at 4096,
    // about 205 frames for a turn.
    m_nStripAngle = (m_nStripAngle + kTeamStripTurn) & 4095;
}

int CTeamSelectionMenu::SideLabelText() const { return m_nSelectStep == 0 ? kFirstSideText : kSecondSideText; }

void CTeamSelectionMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    CMenu::DrawTitle(g, kTeamSelectionTitleText);
    TeamValue& v = GetCurTeamValue();
    const int unlock = Unlock();
    const int count = AreaCount(v.area, unlock);

    // Area wheel: the area in force with its neighbours above and below.
    const int first = m_bClubs ? 5 : 0, areas = m_bClubs ? 9 : 5;
    const MenuLayoutEntry* wheel = GetLayout("wheel");
    if (wheel)
        g->SetClip(wheel->x, wheel->y, wheel->w, wheel->h);
    // While the finger turns the wheel the rows follow it, one more row showing on each side.
    const int reach = m_nAreaOffset != 0 ? 2 : 1;
    for (int i = -reach; i <= reach; ++i) {
        // The wrap works relative to the group's first area: with clubs at area 5, the row above
        // is 5 + Wrap(-1, 9) = 13.
        const int a = first + Wrap(v.area - first + i, areas);
        const int y = 142 + 42 * i + m_nAreaOffset;
        Row(g, 8, y, 112, 40, i == 0);
        FitLabel(g, Font(i == 0 ? FONT_LABEL : FONT_SMALL), Font(FONT_SMALL), StringInGame::GetText(MenuText::kFirstArea + a),
                 64, y + 20, 104, true, i == 0 ? kText : kTextSecondary);
    }
    // The clip has to be opened again, or what follows would be cut to the wheel.
    g->SetClip(0, 0, kScreenW, kScreenH);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d/%d", v.area - first + 1, areas);
    Text(g, Font(FONT_SMALL), buf, 64, 228, CGraphics::HCENTER | CGraphics::TOP, kTextSecondary);

    // Flag carousel: five flags, the browsed one in the middle under a gold frame.
    const MenuLayoutEntry* carousel = GetLayout("carousel");
    if (carousel)
        g->SetClip(120, carousel->y, 312, carousel->h);
    // Seven flags are drawn although five fit, so that one can slide in from either end during a
    // drag; the clip hides the rest.
    for (int i = -3; i <= 3; ++i) {
        // A copy, because TeamOfAreaIndex writes the wrapped value back and must not change the
        // selection.
        int idx = v.index + i;
        const int team = TeamOfAreaIndex(v.area, idx, unlock);
        const int x = kCarouselMiddleX + kFlagPitch * i - kFlagW / 2 + m_nFlagOffset;
        m_pFactory->DrawFlag(g, team, x, 52);
        // The browsed team's mark is teal: gold is the keys' focus alone.
        if (i == 0 && m_nFlagOffset == 0) {
            g->SetARGBColor(kTeal);
            g->DrawRect(x - 3, 49, 53, 38);
            g->SetARGBColor(0xFFFFFFFF);
        }
    }
    g->SetClip(0, 0, kScreenW, kScreenH);
    // Counted from the team the area opens on: in area 0 index 12 shows as 1/32, and index 11, one
    // step back, as 32/32.
    std::snprintf(buf, sizeof buf, "%d/%d", Wrap(v.index - DefaultIndex(v.area), count) + 1, count);
    // Inside the next arrow's area, at its top, beside the flags.
    Text(g, Font(FONT_SMALL), buf, 466, 44, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);

    // Mode tabs.
    if (const MenuLayoutEntry* e = GetLayout("tabs"))
        for (int k = 0; k < 2; ++k) {
            // The comparison relies on m_bClubs being exactly 0 or 1, which also makes it the
            // number of the selected tab.
            Row(g, e->x + k * (e->w / 2 + 2), e->y, e->w / 2 - 2, e->h, k == m_bClubs);
            Text(g, Font(FONT_SMALL), StringInGame::GetText(MenuText::kNational + k), e->x + k * (e->w / 2 + 2) + e->w / 4 - 1,
                 e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER, k == m_bClubs ? kGold : kTextSecondary);
        }

    // The browsed team and its chart (the first side's under it while the second is chosen); the
    // kits turn right of the panel and, for the first side, at the left of its small panel.
    DrawPanel(g, v, kTeamPanelX, kTeamPanelY, false);
    v.ratings.Paint(g, nullptr, kTeamChartX, kTeamChartY, m_nSelectStep == 0 ? 0xFFFF7200 : 0xFFFFFF00, Font(FONT_SMALL),
                    m_pGame ? m_pGame->GetLanguageIndex() : 0);
    if (m_nSelectStep >= 1) {
        TeamValue& my = GetMyTeamValue();
        // Laid over the browsed team's chart at the same place, partly transparent so that both
        // shapes can be compared. The first side keeps its orange from the first step, and no font
        // is passed for this second layer.
        my.ratings.Paint(g, nullptr, kTeamChartX, kTeamChartY, 0xC0FF7200, nullptr, 0);
        DrawPanel(g, my, kTeamPanelX, kSmallPanelY, true);
    }
    // Which side is being chosen.
    const int zoom = m_nLabelZoom > 0 ? m_nLabelZoom-- : 0;
    // From 5 the countdown gives 5, 4 and 3, so the title font shows for three frames before the
    // label font takes over.
    FitLabel(g, Font(zoom > 2 ? FONT_TITLE : FONT_LABEL), Font(FONT_SMALL), StringInGame::GetText(SideLabelText()),
             kSideLabelX, kSideLabelY, kSideLabelW, true, m_nSelectStep == 0 ? kTeal : kGold);
}
