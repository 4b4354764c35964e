/*
 * Shows two scrolling player lists, a squad by season and a competition's clubs one at a time,
 * both built on one shared base. Entering a screen settles a team and fills the player rows, and
 * each step to another season or club refills them and returns to the first row. Drawing reads
 * those rows from the first visible one and stops early when the list runs out. The team id has to
 * be settled before the formation spots are loaded, because they are looked up from that club's
 * database record.
 */
#include "screens/menu/MasterLeagueTeamInfoMenus.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/MatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "screens/menu/CompetitionTexts.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_ML_MY_TEAM_INFO, CMasterLeagueMyTeamInfoMenu);
GV_MENU_SCREEN(MENU_ML_TEAM_INFO, CMasterLeagueTeamInfoMenu);

using namespace MenuStyle;

// Text ids for the headings right of the position column: win rate first, then W, D, L, GF, GA and
// GD. DrawItems prints its figures in this same order, so a change here needs the same change
// there.
const int CMasterLeagueTeamInfoMenu::kTableTitle[7] = {1737, 89, 90, 91, 92, 93, 94};

namespace {

constexpr int kTeamInfoSquadTitle = 1841, kTeamRecordTitle = 1293;

constexpr int kTeamInfoPositionText = 95;
// The panel is x, y, width and height, unlike the finger's band below, which holds two corners.
constexpr int kTeamInfoPanelBox[4] = {40, 42, 400, 210};
// A row 18 high on a pitch of 19 leaves one pixel between neighbours.
constexpr int kTeamInfoRowH = 18, kTeamInfoRowPitch = 19;
// The finger's band over the rows (x0, y0, x1, y1).
constexpr int kTeamInfoDragBand[4] = {46, 100, 435, 250};
// The squad's columns: goals, assists, rating; the record's also the two card counts.
constexpr int kSquadColumns[3] = {330, 375, 420};
// Entry c is the centre of value c in DrawBestPlayerLine, so the order is fixed by that method's
// values array.
constexpr int kRecordColumns[5] = {300, 333, 366, 399, 426};

// The tests run in order and the first match wins: bit 0 gives gold, bits 1 to 5 or 14 blue, bits
// 6 to 9 green. Whatever is left is red, which includes a flag of 0. A base flag of 0x41 would be
// gold, not green.
uint32_t PositionColour(int detail)
{
    const int base = CTeamManager::GetBasePosFlagFromDetailPos(detail);
    if (base & 1)
        return 0xFFF2C230; // keeper (gold reads on navy where the dark olive would not)
    if (base & 0x403E)
        return 0xFF0096FF;
    if (base & 0x3C0)
        return 0xFF00C800;
    return 0xFFFF3B30;
}

// Answers -1 when there is no tournament object, so callers can compare the result without a null
// check.
int CurrentKind()
{
    CTournament* t = CTournament::GetTournament();
    return t ? t->GetCurTourType() : -1;
}

// The centre is cx, cy; up and down arrows are 16 wide and 10 high, sideways ones 12 wide and 18
// high. A disabled arrow is still drawn, in the dim colour, and any dir other than 0, 1 or 2
// points right. The colour goes back to white at the end so that later drawing is not tinted.
void TeamInfoArrow(CGraphics* g, int cx, int cy, int dir, bool enabled)
{
    g->SetARGBColor(enabled ? kTeal : kTextDisabled);
    switch (dir) {
    case 0: g->FillTriangle(cx - 8, cy + 5, cx + 8, cy + 5, cx, cy - 5); break; // up
    case 1: g->FillTriangle(cx - 8, cy - 5, cx + 8, cy - 5, cx, cy + 5); break; // down
    case 2: g->FillTriangle(cx + 6, cy - 9, cx + 6, cy + 9, cx - 6, cy); break; // left
    default: g->FillTriangle(cx - 6, cy - 9, cx - 6, cy + 9, cx + 6, cy); break; // right
    }
    g->SetARGBColor(0xFFFFFFFF);
}

constexpr uint32_t kTeamInfoYellowCard = 0xFFF2D230;

// The column marks: a ball for goals, a pass arrow for assists, a star for the rating.
void ColumnIcon(CGraphics* g, int kind, int cx, int cy)
{
    switch (kind) {
    case 0:
        g->SetARGBColor(0xFFFFFFFF);
        // Three overlapping boxes, 7 by 13, 11 by 9 and 13 by 5, approximate a disc 13 pixels
        // across.
        g->FillRect(cx - 3, cy - 6, 7, 13);
        g->FillRect(cx - 5, cy - 4, 11, 9);
        g->FillRect(cx - 6, cy - 2, 13, 5);
        g->SetARGBColor(0xFF08142A);
        g->FillRect(cx - 1, cy - 2, 3, 3);
        break;
    case 1:
        g->SetARGBColor(kTeal);
        g->FillRect(cx - 7, cy - 1, 9, 3);
        g->FillTriangle(cx + 2, cy - 6, cx + 2, cy + 6, cx + 8, cy);
        break;
    default:
        g->SetARGBColor(kGold);
        // The star is a wide triangle pointing down plus two slanted ones that share the top point
        // and spread to the two feet.
        g->FillTriangle(cx - 7, cy - 2, cx + 7, cy - 2, cx, cy + 3);
        g->FillTriangle(cx, cy - 7, cx - 4, cy + 6, cx + 2, cy + 1);
        g->FillTriangle(cx, cy - 7, cx + 4, cy + 6, cx - 2, cy + 1);
        break;
    }
    g->SetARGBColor(0xFFFFFFFF);
}

// The value counts tenths, so 73 is printed as 7, the language's decimal mark and 3.
void DrawTenths(CGraphics* g, CFont* font, int value, int x, int y, uint32_t colour)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d%s%d", value / 10, StringInGame::GetText(CompetitionTexts::TEXT_DECIMAL), value % 10);
    Text(g, font, text, x, y, CGraphics::HCENTER | CGraphics::VCENTER, colour);
}

void DrawClubHeading(CMenuFactory* f, CGraphics* g, CFont* font, int team, int y)
{
    if (team < 0)
        return;
    g->SetARGBColor(0xFFFFFFFF);
    // The scale and the flag take the same point, so the two have to be moved together.
    g->BeginScale(0.8f, 0.8f, 150, y - 13);
    f->DrawFlag(g, team, 150, y - 13);
    g->EndScale();
    const char* name = CDataBase::GetTeamName(team);
    // A club without a name gets an empty text in place of a null pointer.
    Text(g, font, name ? name : "", 196, y, CGraphics::LEFT | CGraphics::VCENTER, kText);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared list

CMasterLeaguePlayerList::CMasterLeaguePlayerList(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nTeamId(-1)
    , m_nFirstRow(0)
    , m_bDragging(false)
    , m_nLastY(0)
{
    for (int& p : m_aLineupPos)
        p = 0;
    m_bBackShown = true;
}

void CMasterLeaguePlayerList::OnItemMoveUp()
{
    // Later rows, up to the last page.
    if (m_nFirstRow < int(m_aStats.size()) - RowsShown())
        ++m_nFirstRow;
}

void CMasterLeaguePlayerList::OnItemMoveDown()
{
    if (m_nFirstRow > 0)
        --m_nFirstRow;
}

// The sign is turned round, since the down key has to show later rows and those are reached
// through OnItemMoveUp. The key counts as handled even when the list is already at its end.
bool CMasterLeaguePlayerList::OnKeyVertical(int dy)
{
    StepItem(dy > 0 ? -1 : 1);
    return true;
}

bool CMasterLeaguePlayerList::OnKeyHorizontal(int dx)
{
    // Only where the screen's arrows step (the clubs, the seasons).
    const _TouchList* list = GetCurrentTouchList();
    // The key is translated to the action an on-screen arrow would carry, then looked for among
    // the current touch areas. Without such an area the method returns false and the key stays
    // unhandled. The loop is bounded by kMaxAreas as well as the list's count, so it cannot run
    // past the array, and a null list skips it.
    const int action = dx < 0 ? ACTION_LEFT : ACTION_RIGHT;
    for (int i = 0; list && i < list->count && i < _TouchList::kMaxAreas; ++i)
        if (list->areas[i].action == action) {
            MoveSideways(dx);
            return true;
        }
    return false;
}

void CMasterLeaguePlayerList::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    // SwipeStep keeps its drag in m_bDragging and m_nLastY between calls. OnEnter clears the flag,
    // so a drag begun before the screen opened does not carry on here.
    StepItem(SwipeStep(m_bDragging, m_nLastY, kTeamInfoDragBand));
}

// Fills one position flag per formation spot for the club in m_nTeamId. The spots are cleared
// first, so a missing team, device, record or formation leaves them at 0 and not at the previous
// club's values.
void CMasterLeaguePlayerList::LoadLineupPos()
{
    for (int& p : m_aLineupPos)
        p = 0;
    if (m_nTeamId < 0)
        return;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!device)
        return;
    _TeamDataBase* record = new _TeamDataBase;
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    // The club's record only names its formation; the device supplies the layout from which the
    // spots' flags are worked out.
    if (CDataBase::LoadTeamInfo(m_nTeamId, record))
        if (const _TeamFormation* formation = device->GetTeamFormationInfo(record->formation))
            CTeamManager::GetPlyDetailPosFlagFromTeamFormation(m_aLineupPos, formation);
    delete record;
}

int CMasterLeaguePlayerList::GetRowPosition(int index) const
{
    // The first eleven rows are matched to spots by index alone, so the list has to arrive in
    // lineup order. Row 3 takes spot 3 whoever the player is, while row 14 takes the position bits
    // of its own player.
    if (index >= 0 && index < kSpots)
        return m_aLineupPos[index];
    if (index < 0 || index >= int(m_aStats.size()))
        return 0;
    _PlayerDataBase* record = new _PlayerDataBase;
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    // A player whose record cannot be loaded has position 0.
    const int detail = CDataBase::LoadPlayerDataBase(m_aStats[size_t(index)].playerId, record) ? record->positionBits : 0;
    delete record;
    return detail;
}

// The columns pointer holds columnCount centres, at most five, and y is the middle of the row. The
// unnamed x argument is ignored: number, badge and name stand at fixed places. A failed player
// lookup leaves out the name but still prints the figures.
void CMasterLeaguePlayerList::DrawBestPlayerLine(int index, CGraphics* g, int, int y, const PlayerGoalAssist& entry,
                                                 const int* columns, int columnCount)
{
    const int v = CGraphics::VCENTER;
    Row(g, 46, y - kTeamInfoRowH / 2, 388, kTeamInfoRowH, false);
    char text[24];
    std::snprintf(text, sizeof text, "%d", index + 1);
    Text(g, Font(FONT_SMALL), text, 62, y, CGraphics::HCENTER | v, kTextSecondary);
    // The position badge.
    const int detail = GetRowPosition(index);
    // A negative text index means there is no label for this position, and the badge is then drawn
    // empty.
    const int posText = CTeamManager::GetPosTextIndex(detail, 1);
    FillRounded(g, 78, y - 8, 36, 16, 3, kTitleBar);
    if (posText >= 0)
        Text(g, Font(FONT_SMALL), posText, 96, y, CGraphics::HCENTER | v, PositionColour(detail));
    _PlayerDataBase* record = new _PlayerDataBase;
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    if (CDataBase::LoadPlayerDataBase(entry.playerId, record)) {
        // One byte longer than the field and zeroed, so a name that fills the whole field still
        // ends in a terminator.
        char name[sizeof record->name + 1] = {};
        std::memcpy(name, record->name, sizeof record->name);
        Text(g, Font(FONT_SMALL), name, 124, y, CGraphics::LEFT | v, kText);
    }
    delete record;
    // Goals, assists and rating come first because the squad screen asks for three columns; the
    // two card counts follow for the record screen's five.
    const int values[5] = {entry.goals, entry.assists, entry.GetRealScore(), entry.yellowCards, entry.redCards};
    for (int c = 0; c < columnCount; ++c) {
        // Column 2 is the rating, held in tenths, so it needs the decimal form instead of a plain
        // integer.
        if (c == 2) {
            DrawTenths(g, Font(FONT_SMALL), values[c], columns[c], y, kGold);
            continue;
        }
        std::snprintf(text, sizeof text, "%d", values[c]);
        Text(g, Font(FONT_SMALL), text, columns[c], y, CGraphics::HCENTER | v, kText);
    }
}

// An arrow is lit only while rows remain on its side. With 8 players, 6 rows and first row 2, 2 +
// 6 is not below 8, so the lower arrow is dim and the upper one lit.
void CMasterLeaguePlayerList::DrawScrollArrows(CGraphics* g, int topY, int bottomY)
{
    const int rows = RowsShown();
    TeamInfoArrow(g, 240, topY, 0, m_nFirstRow > 0);
    TeamInfoArrow(g, 240, bottomY, 1, m_nFirstRow + rows < int(m_aStats.size()));
}

// ---------------------------------------------------------------------------------------------
// The squad

CMasterLeagueMyTeamInfoMenu::CMasterLeagueMyTeamInfoMenu(CMenuFactory* factory)
    : CMasterLeaguePlayerList(factory)
    , m_nSeason(0)
    , m_nLastSeason(0)
{
}

// Refills the rows for m_nSeason. A manager career keeps the team set by OnEnter, whereas a player
// career replaces it, since the hero's club belongs to the season shown. With neither career the
// list stays empty.
void CMasterLeagueMyTeamInfoMenu::LoadSeason()
{
    m_aStats.clear();
    m_nFirstRow = 0;
    if (CMasterLeague* ml = CTournament::GetMasterLeague()) {
        m_aStats = ml->GetPlayerYearRecord(m_nSeason);
        return;
    }
    CBecomeLegend* bl = CTournament::GetBecomeLegend();
    if (!bl)
        return;
    // The factory mode decides between the hero's national side and his club.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_BAL_NATIONAL) {
        m_aStats = bl->GetPlayerYearRecordNational(m_nSeason);
        m_nTeamId = bl->GetMyNationalTeamId();
    } else {
        m_aStats = bl->GetPlayerYearRecordClub(m_nSeason);
        // The club is the first key in that season's club records, not the hero's present club.
        m_nTeamId = bl->GetYearHeroRecrodsClub(m_nSeason).GetFirstKey();
    }
}

void CMasterLeagueMyTeamInfoMenu::OnEnter()
{
    m_nFirstRow = 0;
    m_bBackShown = true;
    m_bNextShown = false;
    m_bDragging = false;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    m_nTeamId = ruler ? ruler->GetMyTeamId() : -1;
    // The current season is both the starting page and the upper bound for stepping; season 0 is
    // the lower one.
    if (CMasterLeague* ml = CTournament::GetMasterLeague())
        m_nSeason = m_nLastSeason = ml->GetSeasonIndex();
    else if (CBecomeLegend* bl = CTournament::GetBecomeLegend())
        m_nSeason = m_nLastSeason = bl->GetSeasonIndex();
    else
        m_nSeason = m_nLastSeason = 0;
    // This has to come before LoadLineupPos, because in a player career it can change m_nTeamId,
    // which the formation lookup reads.
    LoadSeason();
    // With only season 0 there is nothing to step through, so another touch layout is chosen;
    // DrawItems leaves out the season arrows in the same case.
    m_nTouchVariant = m_nLastSeason == 0 ? 1 : 0;
    LoadLineupPos();
}

void CMasterLeagueMyTeamInfoMenu::OnItemMoveRight()
{
    // Seasons stop at either end and do not wrap as the clubs do. Returning here also keeps the
    // scroll position, which LoadSeason would reset.
    if (m_nLastSeason <= 0 || m_nSeason >= m_nLastSeason)
        return;
    ++m_nSeason;
    LoadSeason();
}

void CMasterLeagueMyTeamInfoMenu::OnItemMoveLeft()
{
    if (m_nLastSeason <= 0 || m_nSeason <= 0)
        return;
    --m_nSeason;
    LoadSeason();
}

void CMasterLeagueMyTeamInfoMenu::GoBack()
{
    // Every kind other than the player career returns to the manager career's menu.
    m_pFactory->ChangeMenu(CurrentKind() == CL_PLAYER_CAREER ? MENU_BECOME_LEGEND : MENU_MASTER_LEAGUE, 0, 0);
}

void CMasterLeagueMyTeamInfoMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    Panel(g, kTeamInfoPanelBox[0], kTeamInfoPanelBox[1], kTeamInfoPanelBox[2], kTeamInfoPanelBox[3]);
    g->SetARGBColor(kTitleBar);
    // The strip lies one pixel inside the panel's sides and runs from 101 to 121, centred on the
    // 111 at which DrawItems puts the headings.
    g->FillRect(kTeamInfoPanelBox[0] + 1, 101, kTeamInfoPanelBox[2] - 2, 20);
    g->SetARGBColor(0xFFFFFFFF);
}

void CMasterLeagueMyTeamInfoMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTeamInfoSquadTitle); }

void CMasterLeagueMyTeamInfoMenu::DrawItems(CGraphics* g)
{
    const int v = CGraphics::VCENTER;
    char label[32];
    CompetitionTexts::SeasonLabel(label, sizeof label, m_nSeason, true);
    Text(g, Font(FONT_BUTTON), label, 240, 56, CGraphics::HCENTER | v, kText);
    if (m_nLastSeason > 0) {
        TeamInfoArrow(g, 64, 56, 2, m_nSeason > 0);
        TeamInfoArrow(g, 416, 56, 3, m_nSeason < m_nLastSeason);
    }
    DrawClubHeading(m_pFactory, g, Font(FONT_BUTTON), m_nTeamId, 82);
    // The column headings.
    Text(g, Font(FONT_SMALL), kTeamInfoPositionText, 96, 111, CGraphics::HCENTER | v, kTeal);
    // The column number doubles as the icon kind: 0 ball, 1 arrow, 2 star.
    for (int c = 0; c < 3; ++c)
        ColumnIcon(g, c, kSquadColumns[c], 111);
    const int rows = RowsShown();
    for (int i = 0; i < rows; ++i) {
        const int index = m_nFirstRow + i;
        if (index >= int(m_aStats.size()))
            break;
        // Row centres go from 132 to 227 in steps of 19. The index passed is the place in the
        // whole list, so numbering continues while scrolling.
        DrawBestPlayerLine(index, g, 0, 132 + kTeamInfoRowPitch * i, m_aStats[size_t(index)], kSquadColumns, 3);
    }
    DrawScrollArrows(g, 126 - 14, 132 + kTeamInfoRowPitch * rows);
}

// ---------------------------------------------------------------------------------------------
// A club's record

CMasterLeagueTeamInfoMenu::CMasterLeagueTeamInfoMenu(CMenuFactory* factory)
    : CMasterLeaguePlayerList(factory)
    , m_nClubIndex(0)
    , m_pSubRuler(nullptr)
{
}

void CMasterLeagueTeamInfoMenu::OnEnter()
{
    m_bBackShown = true;
    m_bNextShown = false;
    m_bDragging = false;
    m_aTable.clear();
    m_nItemCount = 0;
    m_nClubIndex = 0;
    CMasterLeague* ml = CTournament::GetMasterLeague();
    // The subtraction turns the mode into a match type, which relies on the three modes and the
    // three types having the same order. Any other mode leaves the ruler null and the screen
    // without a table.
    const int type = m_pFactory->GetFactoryMode() - FACTORY_MODE_ML_LEAGUE;
    m_pSubRuler = ml && type >= 0 && type <= 2 ? ml->GetTypeRuler(CCalendar::MATCH_TYPE(type)) : nullptr;
    if (m_pSubRuler) {
        m_aTable = m_pSubRuler->GetTeamSorted();
        // The count the steps wrap around: never more than the rows there are.
        m_nItemCount = std::min(m_pSubRuler->GetTeamCount(), int(m_aTable.size()));
        // The screen opens on the user's own club; a negative rank, or one beyond the rows, falls
        // back to the first club.
        m_nClubIndex = std::max(0, m_pSubRuler->GetTeamRanking(ml->GetMyTeamId()));
        if (m_nClubIndex >= m_nItemCount)
            m_nClubIndex = 0;
    }
    UpdatePlayerInfo();
}

void CMasterLeagueTeamInfoMenu::UpdatePlayerInfo()
{
    // Everything is reset before the index check, so an empty table leaves no players and team -1,
    // for which no club heading is drawn.
    m_nFirstRow = 0;
    m_aStats.clear();
    m_nTeamId = -1;
    if (m_nClubIndex < 0 || m_nClubIndex >= int(m_aTable.size()))
        return;
    m_nTeamId = m_aTable[size_t(m_nClubIndex)].teamId;
    if (m_pSubRuler)
        m_aStats = m_pSubRuler->GetTeamPlayerInfo(uint16_t(m_nTeamId));
    LoadLineupPos();
}

void CMasterLeagueTeamInfoMenu::OnItemMoveRight()
{
    // An empty table has to be turned away here, since the remainder below would divide by zero.
    if (m_nItemCount <= 0)
        return;
    m_nClubIndex = (m_nClubIndex + 1) % m_nItemCount;
    UpdatePlayerInfo();
}

void CMasterLeagueTeamInfoMenu::OnItemMoveLeft()
{
    if (m_nItemCount <= 0)
        return;
    // The count is added before the step back so the remainder cannot go negative: from club 0 of
    // 8, 0 + 8 - 1 gives 7.
    m_nClubIndex = (m_nClubIndex + m_nItemCount - 1) % m_nItemCount;
    UpdatePlayerInfo();
}

void CMasterLeagueTeamInfoMenu::GoBack() { m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0); }

void CMasterLeagueTeamInfoMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    Panel(g, kTeamInfoPanelBox[0], kTeamInfoPanelBox[1], kTeamInfoPanelBox[2], kTeamInfoPanelBox[3]);
    g->SetARGBColor(kTitleBar);
    // The two strips are centred on 105 and 147, the heights of the table headings and the
    // players' headings.
    g->FillRect(kTeamInfoPanelBox[0] + 1, 96, kTeamInfoPanelBox[2] - 2, 18);
    g->FillRect(kTeamInfoPanelBox[0] + 1, 138, kTeamInfoPanelBox[2] - 2, 18);
    g->SetARGBColor(0xFFFFFFFF);
}

void CMasterLeagueTeamInfoMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTeamRecordTitle); }

void CMasterLeagueTeamInfoMenu::DrawItems(CGraphics* g)
{
    const int v = CGraphics::VCENTER;
    // A single club has nowhere to step to, so both arrows are dim.
    TeamInfoArrow(g, 64, 64, 2, m_nItemCount > 1);
    TeamInfoArrow(g, 416, 64, 3, m_nItemCount > 1);
    DrawClubHeading(m_pFactory, g, Font(FONT_BUTTON), m_nTeamId, 64);
    if (m_nClubIndex < 0 || m_nClubIndex >= int(m_aTable.size()))
        return;
    // The club's table row: position, win rate, W D L GF GA GD and the two card counts.
    const TeamSortItem& item = m_aTable[size_t(m_nClubIndex)];
    // Centres for position, win rate, the six results and, last, the middle of the card pair.
    const int titleX[9] = {62, 112, 170, 204, 238, 276, 314, 352, 400};
    char value[32];
    Text(g, Font(FONT_SMALL), kTeamInfoPositionText, titleX[0], 105, CGraphics::HCENTER | v, kTeal);
    for (int i = 0; i < 7; ++i)
        Text(g, Font(FONT_SMALL), kTableTitle[i], titleX[i + 1], 105, CGraphics::HCENTER | v, kTeal);
    // The table is already sorted, so the position is simply the index plus one.
    std::snprintf(value, sizeof value, "%d", m_nClubIndex + 1);
    Text(g, Font(FONT_BODY), value, titleX[0], 125, CGraphics::HCENTER | v, kGold);
    CompetitionTexts::WinRate(value, sizeof value, item.WinRate(), true);
    Text(g, Font(FONT_BODY), value, titleX[1], 125, CGraphics::HCENTER | v, kText);
    // These have to follow kTableTitle from its second entry on; value i goes to column i + 2,
    // after position and win rate.
    const int values[6] = {item.wins, item.draws, item.losses, item.goalsFor, item.goalsAgainst, item.pureGoals()};
    for (int i = 0; i < 6; ++i) {
        std::snprintf(value, sizeof value, "%d", values[i]);
        Text(g, Font(FONT_BODY), value, titleX[i + 2], 125, CGraphics::HCENTER | v, kText);
    }
    // The cards: yellow and red.
    Card(g, titleX[8] - 14, 105, 8, 12, kTeamInfoYellowCard);
    // The pair sits 14 pixels either side of 400, yellow at 386 and red at 414, with each count
    // below its card.
    Card(g, titleX[8] + 14, 105, 8, 12, kRed);
    std::snprintf(value, sizeof value, "%d", item.yellowCards);
    Text(g, Font(FONT_BODY), value, titleX[8] - 14, 125, CGraphics::HCENTER | v, kText);
    std::snprintf(value, sizeof value, "%d", item.redCards);
    Text(g, Font(FONT_BODY), value, titleX[8] + 14, 125, CGraphics::HCENTER | v, kText);
    // The players' headings and rows.
    Text(g, Font(FONT_SMALL), kTeamInfoPositionText, 96, 147, CGraphics::HCENTER | v, kTeal);
    for (int c = 0; c < 3; ++c)
        ColumnIcon(g, c, kRecordColumns[c], 147);
    Card(g, kRecordColumns[3], 147, 8, 12, kTeamInfoYellowCard);
    Card(g, kRecordColumns[4], 147, 8, 12, kRed);
    const int rows = RowsShown();
    for (int i = 0; i < rows; ++i) {
        const int index = m_nFirstRow + i;
        if (index >= int(m_aStats.size()))
            break;
        DrawBestPlayerLine(index, g, 0, 168 + kTeamInfoRowPitch * i, m_aStats[size_t(index)], kRecordColumns, 5);
    }
    // With five rows the arrows land at 156 and 261, the lower one beneath the panel's bottom edge
    // at 252.
    DrawScrollArrows(g, 160 - 4, 168 + kTeamInfoRowPitch * rows - 2);
}
