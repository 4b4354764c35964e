/*
 * Two result screens that follow a finished competition. The first pages through the honours won,
 * one per press of Next; after the last it records them as trophies, saves, and picks the next
 * screen by competition type. The second shows the club's standing, the personal titles its
 * players took, and either the final table or the club's own matches. On entry it copies the table
 * and matches from the current ruler and works out the scroll limit, and the touch and draw code
 * then relies on those values. Drawing repeats the spacing used for that limit, so a changed row
 * height or heading gap has to change in both places.
 */
#include "screens/menu/CompetitionResultsMenus.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "competition/IMatchRuler.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/CompetitionTexts.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShapes.h"
#include "engine/MenuStyle.h"
#include "screens/menu/TrophyDisplayMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

GV_MENU_SCREEN(MENU_SEASON_TROPHIES, CGameSeasonResultsMenu);
GV_MENU_SCREEN(MENU_GAME_RESULTS, CGameResultsMenu);

using namespace MenuStyle;

namespace {

// Season trophies.
constexpr int kTrophiesTitle = 1591, kNoHonourTitle = 1816, kResultsCongratulations = 1295;
// Competition results.
constexpr int kCompetitionResultsTitle = 1654, kChampions = 1366, kOutInGroups = 1837, kReachedLast = 1838, kPosition = 120;
constexpr int kFinalTable = 1313, kResultsGroupStage = 1656, kKnockOut = 1791;
// Same order as the holders in OnEnter and DrawItems: the index picks both the player and the
// label in front of his name.
constexpr int kTitleTexts[3] = {CompetitionTexts::TEXT_TOP_SCORER, CompetitionTexts::TEXT_TOP_ASSISTANT,
                                CompetitionTexts::TEXT_BEST_PLAYER};
// Final-table columns: title text and x from the table's left edge.
constexpr int kResultsTableTitle[8] = {95, 88, 89, 90, 91, 92, 93, 94};
constexpr int kTableCoord[8] = {122, 162, 194, 224, 254, 286, 318, 350};
// Height of one match row. OnEnter multiplies it by the number of matches for the scroll limit and
// DrawItems steps by it.
constexpr int kResultPitch = 36;
constexpr int kResultsBox[4] = {40, 42, 400, 206};

// ": " between a label and its value, with the space French puts before the colon.
const char* Colon(const IGameApp* game) { return game && game->GetLanguageIndex() == 1 ? " : " : ": "; }

} // namespace

// ---------------------------------------------------------------------------------------------
// Season trophies

CGameSeasonResultsMenu::CGameSeasonResultsMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nHonourIndex(0)
    , m_nHonourKind(0)
{
    // There is no way back from here: the honours are stored only when Next is pressed on the last
    // one. Button kind 2 is used while another honour follows, kind 0 on the last.
    m_bBackShown = false;
    m_bNextShown = true;
    m_nNextButtonKind = 0;
}

// Starts at the first honour with a fresh copy of the ruler's list. Without a current tournament
// the list stays empty, and the screen then shows the title for no honours.
void CGameSeasonResultsMenu::OnEnter()
{
    m_nHonourIndex = 0;
    m_bBackShown = false;
    m_bNextShown = true;
    m_aHonours.clear();
    if (IMatchRuler* ruler = CTournament::GetCurTournament())
        m_aHonours = ruler->GetResultInfos();
    if (!m_aHonours.empty())
        m_nHonourKind = m_aHonours.front().kind;
    // Kind 0 is what the constructor and the way out of GoNext leave behind, so only a list with a
    // second page needs a change here.
    if (m_aHonours.size() > 1)
        m_nNextButtonKind = 2;
}

// Works in two stages: while honours remain it just turns the page, and on the last one it stores
// them all and leaves. With three honours, the first press shows index 1 with button kind 2, the
// second shows index 2 with kind 0, and the third saves. An empty list goes straight to the second
// stage.
void CGameSeasonResultsMenu::GoNext()
{
    if (m_nHonourIndex + 1 < int(m_aHonours.size())) {
        ++m_nHonourIndex;
        m_nNextButtonKind = m_nHonourIndex + 1 == int(m_aHonours.size()) ? 0 : 2;
        // The screen stays open for the next honour, so the button's pressed state has to be
        // cleared here.
        m_nPressedButton = BUTTON_NONE;
        m_nHonourKind = m_aHonours[size_t(m_nHonourIndex)].kind;
        return;
    }
    CTournament* t = m_pGame ? m_pGame->GetTournament() : CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // Without a tournament the type is -1, which skips the saving and takes the non-career way out
    // below.
    const int type = t ? t->GetCurTourType() : -1;
    if (t && ruler) {
        // One trophy record per honour, with the time type and difficulty the competition was
        // played at. The team is the ruler's own team, except in a player career, where kind 0,
        // runner-up and third place are credited to the hero's national team. If there is no
        // career object, the ruler's team is kept.
        for (const SeasonResultInfo& honour : m_aHonours) {
            STrophyInfo info;
            info.won = 1;
            info.teamId = uint8_t(ruler->GetMyTeamId());
            if (type == CL_PLAYER_CAREER && (honour.kind == 0 || honour.kind == SeasonResultInfo::RUNNER_UP
                                             || honour.kind == SeasonResultInfo::THIRD_PLACE))
                if (CBecomeLegend* career = CTournament::GetBecomeLegend())
                    info.teamId = uint8_t(career->GetMyNationalTeamId());
            info.timeType = uint8_t(ruler->GetTimeType());
            info.difficulty = uint8_t(ruler->GetDifficult());
            t->SetTrophy(honour.kind, info);
        }
        // Saved once after the loop, so one write covers every honour.
        t->SaveSetting();
    }
    m_nNextButtonKind = 0;
    // Careers update the cup achievements first and continue to the final season result; other
    // competitions go to the results screen below. AnnounceBefore is given the same destination,
    // and when it returns true no menu change is made here.
    if (type == CL_MANAGER_CAREER || type == CL_PLAYER_CAREER) {
        if (CMyAchievement* achievement = m_pGame ? m_pGame->GetAchievement() : nullptr)
            achievement->UpdateAchievementInCupMode();
        if (!CTrophyDisplayMenu::AnnounceBefore(m_pGame, MENU_FINAL_SEASON_RESULT))
            m_pFactory->ChangeMenu(MENU_FINAL_SEASON_RESULT, 0, 0);
    } else if (!CTrophyDisplayMenu::AnnounceBefore(m_pGame, MENU_GAME_RESULTS)) {
        m_pFactory->ChangeMenu(MENU_GAME_RESULTS, 0, 0);
    }
}

void CGameSeasonResultsMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    int x, y, w, h;
    LayoutBox("panel", kResultsBox, x, y, w, h);
    Panel(g, x, y, w, h);
}

void CGameSeasonResultsMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, m_aHonours.empty() ? kNoHonourTitle : kTrophiesTitle);
}

// Draws the trophy for an honour, with cx as its middle and top as its upper edge. The honour's
// kind doubles as the frame number in the cups' sheet. Without the sheet the picture is built from
// plain shapes: a medal for the personal titles, a cup for the rest.
void CGameSeasonResultsMenu::DrawTrophy(CGraphics* g, int kind, int cx, int top)
{
    // The cabinet's own picture when the pack has the cups' sheet.
    if (ASprite* cups = m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE_CUPS, 0)) {
        cups->PaintFrame(g, kind, cx - 65, top);
        return;
    }
    const bool title = kind >= SeasonResultInfo::TOP_SCORER && kind <= 19;
    // Runner-up and third place get their own metal, and every other kind is gold. The shade is
    // the darker partner used for rims, handles and the foot.
    const uint32_t metal = kind == SeasonResultInfo::RUNNER_UP     ? 0xFFC8CDD6
                           : kind == SeasonResultInfo::THIRD_PLACE ? 0xFFC9824A
                                                                   : kGold;
    const uint32_t shade = kind == SeasonResultInfo::RUNNER_UP     ? 0xFF8C939E
                           : kind == SeasonResultInfo::THIRD_PLACE ? 0xFF8E5530
                                                                   : 0xFFB8901C;
    if (title) {
        // A medal on its ribbon.
        g->SetARGBColor(kTeal);
        // The two ribbon strands cross slightly below the middle. Their tips end at top + 44,
        // while the disc of radius 30 around top + 66 begins at top + 36, so the disc, drawn
        // later, covers them.
        g->FillTriangle(cx - 22, top, cx - 6, top, cx + 4, top + 44);
        g->SetARGBColor(kRed);
        g->FillTriangle(cx + 22, top, cx + 6, top, cx - 4, top + 44);
        g->SetARGBColor(shade);
        MenuShapes::FillDisc(g, cx, top + 66, 30);
        g->SetARGBColor(metal);
        // The smaller disc over the larger leaves a rim of 4 pixels in the shade colour.
        MenuShapes::FillDisc(g, cx, top + 66, 26);
        g->SetARGBColor(shade);
        g->FillTriangle(cx, top + 50, cx - 12, top + 76, cx + 12, top + 76);
        g->SetARGBColor(0xFFFFFFFF);
        return;
    }
    // A cup: handles, a bowl with a flat rim, stem and a two-step base.
    g->SetARGBColor(shade);
    MenuShapes::Ring(g, cx - 36, top + 24, 15, 5);
    MenuShapes::Ring(g, cx + 36, top + 24, 15, 5);
    g->SetARGBColor(metal);
    g->FillRect(cx - 36, top, 73, 24);
    // The bowl is the lower half of a disc of radius 36, drawn line by line. At dy 0 the half
    // width is 36, giving 73 pixels, the same as the straight part above; at dy 36 it is 0. The
    // last line lies at top + 60, and the stem starts at top + 58, so no gap shows between them.
    for (int dy = 0; dy <= 36; ++dy) {
        const int w = int(std::lround(std::sqrt(double(36 * 36 - dy * dy))));
        g->FillRect(cx - w, top + 24 + dy, 2 * w + 1, 1);
    }
    g->FillRect(cx - 6, top + 58, 13, 18);
    g->SetARGBColor(shade);
    g->FillRect(cx - 40, top - 2, 81, 4);
    g->FillRect(cx - 22, top + 76, 45, 8);
    g->SetARGBColor(0xFF4A2E12);
    g->FillRect(cx - 30, top + 84, 61, 14);
    g->SetARGBColor(0x66FFFFFF);
    g->FillRect(cx - 24, top + 6, 6, 34);
    // The highlight above is a translucent white, so the colour is put back to opaque before
    // returning, as the medal branch does.
    g->SetARGBColor(0xFFFFFFFF);
}

// With no honours, only the congratulations, the trophy and its name are drawn, since there is no
// record to take a season, competition or player from.
void CGameSeasonResultsMenu::DrawItems(CGraphics* g)
{
    int x, y, w, h;
    LayoutBox("panel", kResultsBox, x, y, w, h);
    const int cx = x + w / 2;
    Text(g, Font(FONT_BODY), kResultsCongratulations, x + 12, y + 10, CGraphics::LEFT | CGraphics::TOP, kTextSecondary);
    if (m_aHonours.empty()) {
        Text(g, Font(FONT_BUTTON), CompetitionTexts::HonourName(m_nHonourKind), cx, y + h - 30,
             CGraphics::HCENTER | CGraphics::TOP, kText);
        DrawTrophy(g, m_nHonourKind, cx, y + 46);
        return;
    }
    // The index is held to the last entry so that the access stays inside the list, which is known
    // not to be empty at this point.
    const SeasonResultInfo& honour = m_aHonours[size_t(std::min<int>(m_nHonourIndex, int(m_aHonours.size()) - 1))];
    // Kinds 15 to 19 also name the competition they were won in, above the trophy.
    if (m_nHonourKind >= 15 && m_nHonourKind <= 19)
        Text(g, Font(FONT_BUTTON), CompetitionTexts::CompetitionName(honour.clType), cx, y + 32,
             CGraphics::HCENTER | CGraphics::TOP, kGold);
    // The drawn cup is 98 high, so from y + 64 it ends at y + 162. In a panel 206 high the season
    // row starts at y + 164, just below it.
    DrawTrophy(g, m_nHonourKind, cx, y + 64);
    char season[32];
    CompetitionTexts::SeasonLabel(season, sizeof season, honour.zero, false);
    // The row is 34 high from y + h - 42, so its middle is y + h - 25, the line on which both
    // texts are centred.
    Row(g, x + kMargin, y + h - 42, w - 2 * kMargin, 34, true);
    Text(g, Font(FONT_LABEL), season, x + 20, y + h - 25, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
    Text(g, Font(FONT_BUTTON), CompetitionTexts::HonourName(m_nHonourKind), x + w - 20, y + h - 25,
         CGraphics::RIGHT | CGraphics::VCENTER, kGold);
    // Only a personal title with a real player has a name to show; team honours leave this line
    // out.
    if (honour.playerId != kNoPlayer && m_nHonourKind >= SeasonResultInfo::TOP_SCORER && m_nHonourKind <= 19)
        Text(g, Font(FONT_BODY), CDataBase::GetPlayerName(honour.playerId), cx, y + h - 58,
             CGraphics::HCENTER | CGraphics::VCENTER, kText);
    if (m_aHonours.size() > 1) {
        char page[16];
        std::snprintf(page, sizeof page, "%d / %d", m_nHonourIndex + 1, int(m_aHonours.size()));
        Text(g, Font(FONT_SMALL), page, x + w - 12, y + 10, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
    }
}

// ---------------------------------------------------------------------------------------------
// Competition results

CGameResultsMenu::CGameResultsMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_bWon(false)
    , m_nTopScorer(-1)
    , m_nTopAssistant(-1)
    , m_nBestPlayer(-1)
    , m_nScrollY(0)
    , m_nScrollMin(0)
    , m_nLastY(0)
{
    m_bBackShown = false;
}

// A league in its last round is decided by the table: the club has won if it stands in the first
// row, and an empty table counts as no win. Everything else, including a league still under way,
// takes the ruler's own answer. Without a tournament the result is false.
bool CGameResultsMenu::IsWin()
{
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!t || !ruler)
        return false;
    if (t->IsLeague() && ruler->GetCurRound() == ruler->GetTotalRound()) {
        const std::vector<TeamSortItem>& table = ruler->GetTeamSorted();
        return !table.empty() && table.front().teamId == ruler->GetMyTeamId();
    }
    return ruler->IsWin();
}

// Takes the values the screen draws from: table, own matches, win flag and title holders, and then
// the scroll limit, which depends on how many of those there are.
void CGameResultsMenu::OnEnter()
{
    // Coming back from the news feed keeps the copied results and the scroll position as they
    // were.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_nScrollY = 0;
    m_bBackShown = false;
    m_bNextShown = true;
    m_nTopScorer = m_nTopAssistant = m_nBestPlayer = -1;
    m_aTable.clear();
    m_aMyResults.clear();
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!t || !ruler) {
        m_bWon = false;
        m_nScrollMin = 0;
        return;
    }
    m_aTable = ruler->GetTeamSorted();
    m_aMyResults = ruler->GetMyResults();
    m_bWon = IsWin();
    // The order has to follow SORT_TYPE 0, 1 and 2, because the loop index selects both the
    // ruler's list and the field to fill. A holder stays -1 when the list is empty or its leader
    // plays for another team.
    int* holders[3] = {&m_nTopScorer, &m_nTopAssistant, &m_nBestPlayer};
    for (int type = 0; type < 3; ++type) {
        const std::vector<PlayerGoalAssist>& list = ruler->GetPlayerSorted(SORT_TYPE(type));
        if (list.empty() || list.front().playerId == kNoPlayer)
            continue;
        const uint16_t player = list.front().playerId;
        int team = t->GetPlayerCurTeamID(player);
        // 0xFFFF means the tournament gives no current team for the player, so the database's team
        // is used instead. If he is not found there either, -1 is compared.
        if (team == 0xFFFF) {
            const CPlayerInfo* info = CDataBase::GetPlayer(player);
            team = info ? info->teamId : -1;
        }
        if (team == ruler->GetMyTeamId())
            *holders[type] = player;
    }
    // The text's height: the standing line, the titles, then the table or the match list.
    int content = 24;
    for (int* holder : holders)
        if (*holder >= 0)
            content += kTitlePitch;
    // The league's 64 is the heading and the column titles, the same step DrawItems takes before
    // its first row.
    if (t->IsLeague()) {
        content += 64 + kRowPitch * int(m_aTable.size());
    } else {
        const int type = t->GetCurTourType();
        // Number of own matches before the knock-out heading: 3 for the World Cup and Euro Cup, 6
        // for the Champions Cup, -1 for no such heading. The extra 26 is added only when a match
        // follows the split. Five World Cup matches therefore take 26 + 5 * 36 + 26 = 232.
        const int split = (type == CL_WORLD_CUP || type == CL_EURO_CUP) ? 3 : type == CL_CHAMPIONS_CUP ? 6 : -1;
        content += 26 + kResultPitch * int(m_aMyResults.size()) + (split >= 0 && int(m_aMyResults.size()) > split ? 26 : 0);
    }
    int x, y, w, h;
    LayoutBox("list", kResultsBox, x, y, w, h);
    // Zero or negative: how far the text may move up. With 232 of matches, 24 for the standing
    // line and no titles, the content is 256; a list 206 high gives 206 - 8 - 256 = -58. Content
    // that fits gives 0 and cannot scroll.
    m_nScrollMin = std::min(0, h - 8 - content);
}

// The offset runs from m_nScrollMin at the end of the text to 0 at its start. The limit must never
// be positive, or the clamp's bounds would be the wrong way round.
void CGameResultsMenu::Scroll(int pixels)
{
    m_nScrollY = std::clamp(m_nScrollY + pixels, m_nScrollMin, 0);
}

// Drags the list by the difference between touch positions. A finger moving from 120 to 112
// scrolls by -8, which moves the text up.
void CGameResultsMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad)
        return;
    int x, y, w, h;
    LayoutBox("list", kResultsBox, x, y, w, h);
    const _TouchPoint p = touchpad->GetPosition();
    // A new touch sets the starting point before any movement is measured; otherwise the first
    // step would be taken from where the previous touch ended.
    if (touchpad->IsClicked())
        m_nLastY = p.y;
    if (touchpad->IsMoving() && p.x >= x && p.x < x + w && p.y >= y && p.y < y + h)
        Scroll(p.y - m_nLastY);
    // Updated after scrolling, so the next call adds only the new movement. It also follows the
    // finger outside the list, which avoids a jump when it comes back in.
    if (touchpad->IsPressed())
        m_nLastY = p.y;
}

// A finished competition the ruler does not count as won leads to the game over screen. All other
// cases, including no current ruler, return to the competition's main menu.
void CGameResultsMenu::GoNext()
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (ruler && ruler->IsGameOver() && !ruler->IsWin())
        m_pFactory->ChangeMenu(MENU_GAME_OVER, 0, 0);
    else
        m_pFactory->ChangeMenu(MENU_CUP_LEAGUE_MAIN, 0, 0);
}

void CGameResultsMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    int x, y, w, h;
    LayoutBox("header", kResultsBox, x, y, w, h);
    Panel(g, x, y, w, h);
    LayoutBox("list", kResultsBox, x, y, w, h);
    Panel(g, x, y, w, h);
}

void CGameResultsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kCompetitionResultsTitle); }

// Writes the competition's name followed by how the club ended, or an empty string without a
// tournament. It reads m_bWon and m_aTable, so OnEnter has to run first.
void CGameResultsMenu::GetStandingLine(char* out, int size)
{
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    out[0] = 0;
    if (!t || !ruler)
        return;
    const int type = t->GetCurTourType();
    const char* name = StringInGame::GetText(CompetitionTexts::CompetitionName(type));
    const char* colon = Colon(m_pGame);
    if (m_bWon) {
        std::snprintf(out, size_t(size), "%s%s%s", name, colon, StringInGame::GetText(kChampions));
    } else if (t->IsCup()) {
        // For a cup, the round the club reached decides the text. Ending in the last group round,
        // in types up to CL_EURO_CUP, reads as out in the groups. Otherwise the number of teams in
        // that round is shown, two per match: a round of four matches gives 8.
        const int r = ruler->GetRankingRound(ruler->GetMyTeamId());
        if (type <= CL_EURO_CUP && r == ruler->GroupEndRound())
            std::snprintf(out, size_t(size), "%s%s%s", name, colon, StringInGame::GetText(kOutInGroups));
        else
            std::snprintf(out, size_t(size), "%s%s%s %d", name, colon, StringInGame::GetText(kReachedLast),
                          2 * int(ruler->GetRoundMatchResults(r).size()));
    } else {
        // The table is in ranking order, so the place is the index plus one. It stays 0 if the
        // club is not in the table.
        int position = 0;
        for (size_t i = 0; i < m_aTable.size(); ++i)
            if (m_aTable[i].teamId == ruler->GetMyTeamId())
                position = int(i) + 1;
        std::snprintf(out, size_t(size), "%s%s%s %d", name, colon, StringInGame::GetText(kPosition), position);
    }
}

// Draws one line of the final table with y as its vertical middle. A negative index draws the
// column titles instead, at the same x positions as the numbers.
void CGameResultsMenu::DrawTeamDetail(CGraphics* g, int index, int left, int y, int position)
{
    char value[16];
    if (index < 0) {
        for (int c = 0; c < 8; ++c)
            Text(g, Font(FONT_SMALL), kResultsTableTitle[c], left + kTableCoord[c], y, CGraphics::HCENTER | CGraphics::VCENTER,
                 kTextSecondary);
        return;
    }
    const TeamSortItem& item = m_aTable[size_t(index)];
    IMatchRuler* ruler = CTournament::GetCurTournament();
    const bool mine = ruler && item.teamId == ruler->GetMyTeamId();
    int bx, by, bw, bh;
    LayoutBox("list", kResultsBox, bx, by, bw, bh);
    Row(g, bx + 4, y - kRowPitch / 2 + 1, bw - 8, kRowPitch - 2, mine);
    // Flags at four fifths, to sit inside the row.
    const int fy = y - CMenuFactory::kFlagH * 2 / 5;
    g->SetARGBColor(0xFFFFFFFF);
    // Scaling is anchored at the flag's own corner, so the corner stays put while the flag
    // shrinks. Starting two fifths of the full height above y centres it: a flag 30 high would be
    // drawn 24 high, from 12 above to 12 below.
    g->BeginScale(0.8f, 0.8f, left, fy);
    m_pFactory->DrawFlag(g, item.teamId, left, fy);
    g->EndScale();
    Text(g, Font(FONT_BODY), CDataBase::GetTeamAbbrName(item.teamId), left + 76, y, CGraphics::HCENTER | CGraphics::VCENTER,
         mine ? kGold : kText);
    // The order must match kResultsTableTitle and kTableCoord, which share this index. Column 1,
    // the points, is picked out in gold.
    const int values[8] = {position, item.points, item.wins, item.draws, item.losses, item.goalsFor, item.goalsAgainst,
                           item.pureGoals()};
    for (int c = 0; c < 8; ++c) {
        std::snprintf(value, sizeof value, "%d", values[c]);
        Text(g, Font(FONT_BODY), value, left + kTableCoord[c], y, CGraphics::HCENTER | CGraphics::VCENTER,
             c == 1 ? kGold : kText);
    }
}

// Draws the fixed header first, then the scrolling part inside a clip. From there ly is the
// running height: each block draws at it and moves it down.
void CGameResultsMenu::DrawItems(CGraphics* g)
{
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!t || !ruler)
        return;
    const int type = t->GetCurTourType();
    const char* colon = Colon(m_pGame);
    int x, y, w, h;
    LayoutBox("header", kResultsBox, x, y, w, h);
    const int hy = y + h / 2;
    g->SetARGBColor(0xFFFFFFFF);
    m_pFactory->DrawFlag(g, ruler->GetMyTeamId(), x + 8, hy - CMenuFactory::kFlagH / 2);
    const char* competition = StringInGame::GetText(CompetitionTexts::CompetitionName(type));
    int used = 0;
    if (CFont* body = Font(FONT_BODY)) {
        body->UpdateStringSize(competition, false);
        used = body->GetStringWidth();
    }
    // The team's full name when it fits beside the competition's, else its short name.
    const char* name = CDataBase::GetTeamName(ruler->GetMyTeamId());
    // The name starts 64 from the left, past the flag, and keeps 12 free at the right edge and 12
    // before the competition's name. With a header 400 wide and a competition name of 120, it may
    // take 192.
    if (!Fits(Font(FONT_BUTTON), name, w - 64 - 12 - used - 12, 1))
        name = CDataBase::GetTeamAbbrName(ruler->GetMyTeamId());
    Text(g, Font(FONT_BUTTON), name, x + 64, hy, CGraphics::LEFT | CGraphics::VCENTER, kText);
    Text(g, Font(FONT_BODY), competition, x + w - 12, hy, CGraphics::RIGHT | CGraphics::VCENTER, kGold);

    LayoutBox("list", kResultsBox, x, y, w, h);
    // Scrolled lines can start above the list or run past its end, so drawing is cut to 2 pixels
    // inside the panel.
    g->SetClip(x + 2, y + 2, w - 4, h - 4);
    const int left = x + 8;
    int ly = y + 16 + m_nScrollY;
    char line[160];
    GetStandingLine(line, sizeof line);
    if (Fits(Font(FONT_BUTTON), line, w - 16, 1)) {
        Text(g, Font(FONT_BUTTON), line, left, ly, CGraphics::LEFT | CGraphics::VCENTER, m_bWon ? kGold : kText);
        ly += 24;
    } else {
        // A long standing is wrapped in the smaller font, and the lines below make room for it.
        const int height = PageHeight(Font(FONT_BODY), line, w - 16, 1);
        Page(g, Font(FONT_BODY), line, left, ly - 8, w - 16, CGraphics::LEFT, 1, m_bWon ? kGold : kText);
        // Only the height beyond 16 is added to the normal step: a wrapped text 32 high moves the
        // next line down by 40 instead of 24.
        ly += 24 + height - 16;
    }
    const int holders[3] = {m_nTopScorer, m_nTopAssistant, m_nBestPlayer};
    for (int i = 0; i < 3; ++i) {
        if (holders[i] < 0)
            continue;
        std::snprintf(line, sizeof line, "%s%s%s", StringInGame::GetText(kTitleTexts[i]), colon,
                      CDataBase::GetPlayerName(holders[i]));
        Text(g, Font(FONT_BODY), line, left, ly, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        ly += kTitlePitch;
    }
    if (t->IsLeague()) {
        Text(g, Font(FONT_BUTTON), kFinalTable, left, ly + 6, CGraphics::LEFT | CGraphics::VCENTER, kGold);
        DrawTeamDetail(g, -1, left, ly + 34, 0);
        ly += 64;
        for (size_t i = 0; i < m_aTable.size(); ++i, ly += kRowPitch)
            if (ly > y - kRowPitch && ly < y + h + kRowPitch)
                DrawTeamDetail(g, int(i), left, ly, int(i) + 1);
    } else {
        const int split = (type == CL_WORLD_CUP || type == CL_EURO_CUP) ? 3 : type == CL_CHAMPIONS_CUP ? 6 : -1;
        // This range test depends on the order of the competition types. Types within it are
        // headed as a group stage, the others start directly with the knock-out heading.
        const bool grouped = type >= CL_WORLD_CUP && type <= CL_EURO_CUP;
        std::snprintf(line, sizeof line, "%s%s", StringInGame::GetText(grouped ? kResultsGroupStage : kKnockOut),
                      m_pGame && m_pGame->GetLanguageIndex() == 1 ? " :" : ":");
        Text(g, Font(FONT_BUTTON), line, left, ly + 6, CGraphics::LEFT | CGraphics::VCENTER, kGold);
        ly += 26;
        const int cx = x + w / 2;
        for (size_t i = 0; i < m_aMyResults.size(); ++i) {
            // The second heading comes just before the match at the split index, so a World Cup
            // shows matches 0 to 2, the heading, then match 3 onwards. A split of -1 never
            // matches.
            if (int(i) == split) {
                std::snprintf(line, sizeof line, "%s%s", StringInGame::GetText(kKnockOut),
                              m_pGame && m_pGame->GetLanguageIndex() == 1 ? " :" : ":");
                Text(g, Font(FONT_BUTTON), line, left, ly + 6, CGraphics::LEFT | CGraphics::VCENTER, kGold);
                ly += 26;
            }
            const MatchResult& r = m_aMyResults[i];
            const int mid = ly + kResultPitch / 2;
            Row(g, x + 4, ly + 1, w - 8, kResultPitch - 2, false);
            g->SetARGBColor(0xFFFFFFFF);
            m_pFactory->DrawFlag(g, r.homeTeam, cx - 110, mid - CMenuFactory::kFlagH / 2);
            m_pFactory->DrawFlag(g, r.awayTeam, cx + 63, mid - CMenuFactory::kFlagH / 2);
            // These are all the club's own matches, so if it is not the home side the away name is
            // the one drawn in gold.
            const bool mineHome = r.homeTeam == ruler->GetMyTeamId();
            Text(g, Font(FONT_BODY), CDataBase::GetTeamAbbrName(r.homeTeam), cx - 118, mid, CGraphics::RIGHT | CGraphics::VCENTER,
                 mineHome ? kGold : kText);
            Text(g, Font(FONT_BODY), CDataBase::GetTeamAbbrName(r.awayTeam), cx + 118, mid, CGraphics::LEFT | CGraphics::VCENTER,
                 mineHome ? kText : kGold);
            // A match not yet played shows no goals, but the text between the two sides is drawn
            // either way.
            if (r.IsPlayed()) {
                std::snprintf(line, sizeof line, "%d", r.homeGoals);
                Text(g, Font(FONT_BUTTON), line, cx - 18, mid, CGraphics::RIGHT | CGraphics::VCENTER, kText);
                std::snprintf(line, sizeof line, "%d", r.awayGoals);
                Text(g, Font(FONT_BUTTON), line, cx + 18, mid, CGraphics::LEFT | CGraphics::VCENTER, kText);
            }
            Text(g, Font(FONT_BUTTON), 1246, cx, mid, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
            ly += kResultPitch;
        }
    }
    // Lifted here so that nothing drawn afterwards is cut to the list.
    g->ResetClip();
    // Arrows at the edge that has more to show.
    g->SetARGBColor(kTeal);
    const int ax = x + w - 18;
    if (m_nScrollY < 0)
        g->FillTriangle(ax, y + 6, ax - 7, y + 14, ax + 7, y + 14);
    // Both arrows show in the middle of the text: with a limit of -58 and an offset of -20 there
    // is more in either direction.
    if (m_nScrollMin < m_nScrollY)
        g->FillTriangle(ax, y + h - 6, ax - 7, y + h - 14, ax + 7, y + h - 14);
    g->SetARGBColor(0xFFFFFFFF);
}
