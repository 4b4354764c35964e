/*
 * Shows what a career season brought, in three screens. The viewer pages through the yearly
 * records from season 0 to the latest; the summary scrolls the latest season's results and
 * personal titles; the last screen shows the clubs changing division. They find the career through
 * CTournament's static accessors, and CurrentType tells the manager career from the player career.
 * In the manager career the summary leads to the division screen, whose GoNext applies the outcome
 * to the career before returning to the hub; in the player career it leads to the transfer popup.
 */
#include "screens/menu/SeasonResultMenus.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/DataBase.h"
#include "competition/MasterLeague.h"
#include "competition/MatchRuler.h"
#include "competition/Tournament.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/CompetitionTexts.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <algorithm>
#include <cstdio>

GV_MENU_SCREEN(MENU_SEASON_RESULT, CSeasonResultMenu);
GV_MENU_SCREEN(MENU_FINAL_SEASON_RESULT, CFinalSeasonResultMenu);
GV_MENU_SCREEN(MENU_UP_DOWN_GRADE, CUpDownGradeMenu);

using namespace MenuStyle;

namespace {

constexpr int kSeasonTitle = 1816;
constexpr int kTeamHeading = 122, kWinRate = 1737, kLeagueCup = 69, kChampionsCup = 1836;
constexpr int kTitlesHeading = 1798, kNoTitles = 970, kSeasonGroupStage = 1656, kNationalCup = 47;
constexpr int kPlace = 120, kPoints = 88, kGradeA = 1818, kGradeB = 1819;
// Season-record columns: title text and x from the panel's left edge (the two card columns
// show a card instead of a title).
constexpr int kColumnTitle[8] = {89, 90, 91, 92, 93, 94, -1, -2};
// These offsets run parallel to kColumnTitle and to the values array in
// CSeasonResultMenu::DrawItems, so a column has to be moved or added in all three.
constexpr int kSeasonColumnX[8] = {40, 80, 120, 168, 216, 264, 318, 362};
// The fallback handed to LayoutBox for the panel, header and text boxes.
constexpr int kSeasonBox[4] = {40, 42, 400, 206};
// The summary's text: rows 20 px apart; it comes in again from below.
constexpr int kSeasonLine = 20;
// The scroll is subtracted from the text's position, so a negative start places the first row 130
// px lower than its resting place.
constexpr int kRestart = -130;

// Returns -1 without a tournament, which the callers treat as neither career.
int CurrentType()
{
    CTournament* t = CTournament::GetTournament();
    return t ? t->GetCurTourType() : -1;
}

// The record keeps the stage in an unsigned byte with 0xFF for none. The text lookups get -1 for
// that instead of 255, while a stage such as 3 passes unchanged.
int SignedStage(uint8_t stage) { return stage == 0xFF ? -1 : stage; }

void SeasonTitle(CGraphics* g, CFont* font, int season, int cx, int cy)
{
    char label[32];
    CompetitionTexts::SeasonLabel(label, sizeof label, season, true);
    Text(g, font, label, cx, cy, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
}

// The flag and the name are both centred on cy, with the name starting 56 px right of the flag's
// left edge. White is set first so that a colour left by earlier drawing is not in force for the
// flag.
void TeamLine(CMenuFactory* f, CGraphics* g, CFont* font, int team, int x, int cy)
{
    g->SetARGBColor(0xFFFFFFFF);
    f->DrawFlag(g, team, x, cy - CMenuFactory::kFlagH / 2);
    Text(g, font, CDataBase::GetTeamName(team), x + 56, cy, CGraphics::LEFT | CGraphics::VCENTER, kText);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Season viewer

CSeasonResultMenu::CSeasonResultMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nShownTeam(-1)
    , m_nLatestSeason(0)
    , m_nShownSeason(0)
    , m_record(uint16_t(0xFFFF))
    , m_bCupInGroups(false)
{
    m_bBackShown = true;
    m_nCurrentItem = 0;
}

int CSeasonResultMenu::GetNationalCupStrId(int stage) { return CompetitionTexts::NationalCupStage(stage); }

// Refreshes the record for m_nShownSeason, which the caller must have set and clamped beforehand.
// The manager career has one record per season; the player career has a club and a national one,
// chosen by the factory mode. If the career is absent, the old record stays.
void CSeasonResultMenu::LoadRecord()
{
    const int type = CurrentType();
    if (type == CL_MANAGER_CAREER) {
        CMasterLeague* career = CTournament::GetMasterLeague();
        if (!career)
            return;
        m_record = career->GetYearRecrods(m_nShownSeason);
        // 0xFF means no Champions Cup stage is recorded, so the group-stage text must not replace
        // the stage text.
        if (m_record.championsCupPosition == 0xFF) {
            m_bCupInGroups = false;
        } else {
            CMatchRuler* cup = career->GetTypeRuler(CCalendar::CHAMPIONS_CUP);
            m_bCupInGroups = cup && cup->IsGrouped();
        }
    } else if (type == CL_PLAYER_CAREER) {
        CBecomeLegend* career = CTournament::GetBecomeLegend();
        const int mode = m_pFactory->GetFactoryMode();
        // In any other factory mode there is no record to choose, so the fields keep their values.
        if (!career || (mode != FACTORY_MODE_BAL_CLUB && mode != FACTORY_MODE_BAL_NATIONAL))
            return;
        const bool club = mode == FACTORY_MODE_BAL_CLUB;
        m_record = club ? career->GetYearRecrods(m_nShownSeason) : career->GetYearRecrodsNational(m_nShownSeason);
        CMatchRuler* cup = career->GetTypeRuler(club ? CCalendar::CHAMPIONS_CUP : CCalendar::NATIONAL_CUP);
        m_bCupInGroups = cup && cup->IsGrouped();
        // The record names its own team, which replaces the one OnEnter took from the ruler. This
        // lets the flag and name follow the season and the choice of club or national side.
        m_nShownTeam = m_record.item.teamId;
    }
}

// Opens on the latest season. The team is taken from the ruler before LoadRecord runs, because
// LoadRecord may replace it with the record's team; the shown season must also be set by then.
void CSeasonResultMenu::OnEnter()
{
    m_bNextShown = false;
    m_nCurrentItem = 0;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    m_nShownTeam = ruler ? ruler->GetMyTeamId() : -1;
    const int type = CurrentType();
    m_nLatestSeason = 0;
    if (type == CL_MANAGER_CAREER && CTournament::GetMasterLeague())
        m_nLatestSeason = CTournament::GetMasterLeague()->GetSeasonIndex();
    else if (type == CL_PLAYER_CAREER && CTournament::GetBecomeLegend())
        m_nLatestSeason = CTournament::GetBecomeLegend()->GetSeasonIndex();
    m_nShownSeason = m_nLatestSeason;
    LoadRecord();
    // Variant 1 is the one with season arrows. With season 0 as the latest there is nothing to
    // page through, so DrawItems leaves them out.
    m_nTouchVariant = m_nLatestSeason != 0 ? 1 : 0;
}

// Stops at season 0; pressing again there just reloads the same record.
void CSeasonResultMenu::OnItemMoveLeft()
{
    m_nShownSeason = std::max(0, m_nShownSeason - 1);
    LoadRecord();
}

// Stops at the latest season: with 3 as the latest, a move from 3 gives min(3, 4) = 3.
void CSeasonResultMenu::OnItemMoveRight()
{
    m_nShownSeason = std::min(m_nLatestSeason, m_nShownSeason + 1);
    LoadRecord();
}

void CSeasonResultMenu::GoBack()
{
    m_pFactory->ChangeMenu(CurrentType() == CL_MANAGER_CAREER ? MENU_MASTER_LEAGUE : MENU_BECOME_LEGEND, 0, 0);
}

void CSeasonResultMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    int x, y, w, h;
    LayoutBox("panel", kSeasonBox, x, y, w, h);
    Panel(g, x, y, w, h);
    // The band of the columns' titles and values.
    g->SetARGBColor(kRowSelected);
    // Spans y + 78 to y + 122, which holds the titles centred at y + 90 and the values centred at
    // y + 110 in DrawItems.
    g->FillRect(x + 1, y + 78, w - 2, 44);
    g->SetARGBColor(0xFFFFFFFF);
}

void CSeasonResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kSeasonTitle); }

// Draws from the top down: season and arrows, team, the eight counts, then rows of label and
// value. All of it comes from m_record, so nothing is read from the career while drawing, apart
// from the factory mode taken from the factory.
void CSeasonResultMenu::DrawItems(CGraphics* g)
{
    int x, y, w, h;
    LayoutBox("panel", kSeasonBox, x, y, w, h);
    const int cx = x + w / 2;
    SeasonTitle(g, Font(FONT_BUTTON), m_nShownSeason, cx, y + 18);
    if (m_nTouchVariant == 1) {
        // The season arrows, dimmed at the first and the latest season.
        g->SetARGBColor(m_nShownSeason > 0 ? kTeal : kTextDisabled);
        g->FillTriangle(x + 16, y + 18, x + 32, y + 8, x + 32, y + 28);
        g->SetARGBColor(m_nShownSeason < m_nLatestSeason ? kTeal : kTextDisabled);
        g->FillTriangle(x + w - 16, y + 18, x + w - 32, y + 8, x + w - 32, y + 28);
        g->SetARGBColor(0xFFFFFFFF);
    }
    if (m_nShownTeam >= 0)
        TeamLine(m_pFactory, g, Font(FONT_BUTTON), m_nShownTeam, x + 12, y + 56);
    char value[48];
    const TeamSortItem& item = m_record.item;
    // The order must match kColumnTitle and kSeasonColumnX. The last two are the card counts,
    // whose titles of -1 and -2 select a yellow or a red card in place of text.
    const int values[8] = {item.wins, item.draws, item.losses, item.goalsFor, item.goalsAgainst, item.pureGoals(),
                           item.yellowCards, item.redCards};
    for (int c = 0; c < 8; ++c) {
        const int colX = x + kSeasonColumnX[c];
        if (kColumnTitle[c] >= 0)
            Text(g, Font(FONT_SMALL), kColumnTitle[c], colX, y + 90, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        else
            Card(g, colX, y + 90, 10, 14, kColumnTitle[c] == -1 ? 0xFFF2D230 : kRed);
        std::snprintf(value, sizeof value, "%d", values[c]);
        Text(g, Font(FONT_BUTTON), value, colX, y + 110, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    const int lx = x + 16, vx = x + 210;
    int ry = y + 136;
    // Each call prints one line and moves ry down 20 px, so the order of the calls is the order on
    // screen. Four rows fall at 136, 156, 176 and 196, inside the fallback panel's height of 206.
    auto row = [&](const char* label, const char* text) {
        Text(g, Font(FONT_BODY), label, lx, ry, CGraphics::LEFT | CGraphics::VCENTER, kTextSecondary);
        Text(g, Font(FONT_BODY), text, vx, ry, CGraphics::LEFT | CGraphics::VCENTER, kText);
        ry += 20;
    };
    char rate[32];
    CompetitionTexts::WinRate(rate, sizeof rate, m_record.GetWinRate(), false);
    // The national record has no league, so its view ends after two rows. Its cup stage is read
    // from leagueCupPosition, the same field the club view uses for the league cup.
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_BAL_NATIONAL) {
        row(StringInGame::GetText(kWinRate), rate);
        row(StringInGame::GetText(kNationalCup),
            StringInGame::GetText(m_bCupInGroups ? kSeasonGroupStage : GetNationalCupStrId(m_record.leagueCupPosition)));
        return;
    }
    std::snprintf(value, sizeof value, "%s %d", StringInGame::GetText(MenuText::kPosition), m_record.leaguePosition);
    row(StringInGame::GetText(CompetitionTexts::CompetitionName(m_record.GetLeagueType())), value);
    row(StringInGame::GetText(kWinRate), rate);
    row(StringInGame::GetText(kLeagueCup), StringInGame::GetText(CompetitionTexts::LeagueCupStage(m_record.leagueCupPosition)));
    // While the cup is in its groups there is no knockout stage to name, so the flag takes
    // precedence over the recorded position.
    row(StringInGame::GetText(kChampionsCup),
        StringInGame::GetText(m_bCupInGroups ? kSeasonGroupStage : CMenu::GetChampionStrId(SignedStage(m_record.championsCupPosition))));
}

// ---------------------------------------------------------------------------------------------
// Season summary

CFinalSeasonResultMenu::CFinalSeasonResultMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nShownTeam(-1)
    , m_nSeason(0)
    , m_nScrollY(0)
    , m_nLastY(0)
{
    m_bNextShown = true;
    m_nCurrentItem = 0;
}

// Copies the season's record and honours, so scrolling and drawing work on data that stays put.
// The title list is cleared first and remains empty if no career is found.
void CFinalSeasonResultMenu::OnEnter()
{
    m_nCurrentItem = 0;
    m_nScrollY = 0;
    m_aTitles.clear();
    const int type = CurrentType();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    m_nShownTeam = ruler ? ruler->GetMyTeamId() : -1;
    if (type == CL_MANAGER_CAREER) {
        if (CMasterLeague* career = CTournament::GetMasterLeague()) {
            m_nSeason = career->GetSeasonIndex();
            m_record = career->GetYearRecrods(m_nSeason);
            m_aTitles = career->GetResultInfos();
        }
    } else if (type == CL_PLAYER_CAREER) {
        if (CBecomeLegend* career = CTournament::GetBecomeLegend()) {
            m_nSeason = career->GetSeasonIndex();
            m_record = career->GetYearRecrods(m_nSeason);
            m_aTitles = career->GetResultInfos();
            // The player career drops Champions Cup honours here, whatever their kind; the range
            // filter below then applies to both careers.
            std::erase_if(m_aTitles, [](const SeasonResultInfo& s) { return s.clType == CL_CHAMPIONS_CUP || s.kind == 1; });
        }
    }
    // Only the personal titles stay.
    std::erase_if(m_aTitles, [](const SeasonResultInfo& s) { return s.kind < 15 || s.kind > 19; });
}

// Has to count rows exactly as DrawItems lays the titles out: six fixed rows, then a heading
// whenever the competition differs from the entry before, plus one row per title. Two titles from
// one competition and one from another make 2 + 3 = 5 rows, so the height is 20 * 11 = 220.
int CFinalSeasonResultMenu::GetTextHeight() const
{
    if (m_aTitles.empty())
        return 5 * kSeasonLine;
    int rows = 0, last = -1;
    for (const SeasonResultInfo& s : m_aTitles) {
        if (s.clType != last)
            ++rows;
        last = s.clType;
        ++rows;
    }
    return kSeasonLine * (6 + rows);
}

// The text climbs one pixel per call and a drag adds to that. Dragging works inside the text box,
// but the last y is tracked wherever the finger is, so a drag entering the box does not jump by
// the distance covered outside.
void CFinalSeasonResultMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    int x, y, w, h;
    LayoutBox("text", kSeasonBox, x, y, w, h);
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (touchpad) {
        const _TouchPoint p = touchpad->GetPosition();
        const bool inside = p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
        if (touchpad->IsClicked())
            m_nLastY = p.y;
        // Moving the finger up raises the offset: from 150 to 140 at offset 30 gives 40. The
        // offset is held at 0 or more, so a drag while the text is still coming in from below, at
        // -100 for example, brings it straight to the top.
        if (touchpad->IsMoving() && inside)
            m_nScrollY = std::max(0, m_nScrollY + m_nLastY - p.y);
        if (touchpad->IsPressed()) {
            // Updated after the drag step above, which needs the previous position; the other way
            // round the difference would be zero.
            m_nLastY = p.y;
            // A finger on the text holds it against the climb.
            if (inside)
                --m_nScrollY;
        }
    }
    // The climb also runs while the finger is down, and the decrement above cancels it, leaving a
    // held text still. With a height of 220, reaching 221 sends the text back to kRestart.
    ++m_nScrollY;
    if (GetTextHeight() < m_nScrollY)
        m_nScrollY = kRestart;
}

// Outside the two careers the button does nothing, as no next screen is defined for other types.
void CFinalSeasonResultMenu::GoNext()
{
    const int type = CurrentType();
    if (type == CL_MANAGER_CAREER)
        m_pFactory->ChangeMenu(MENU_UP_DOWN_GRADE, 0, 0);
    else if (type == CL_PLAYER_CAREER)
        m_pFactory->ChangeMenu(MENU_BAL_TRANSFER_POPUP, 0, 0);
}

void CFinalSeasonResultMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    int x, y, w, h;
    LayoutBox("header", kSeasonBox, x, y, w, h);
    Panel(g, x, y, w, h);
    LayoutBox("text", kSeasonBox, x, y, w, h);
    Panel(g, x, y, w, h);
}

void CFinalSeasonResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kSeasonTitle); }

// The header is drawn before the clip is set, so it stays fixed while the text scrolls under the
// clip of its own box.
void CFinalSeasonResultMenu::DrawItems(CGraphics* g)
{
    int x, y, w, h;
    LayoutBox("header", kSeasonBox, x, y, w, h);
    if (m_nShownTeam >= 0)
        TeamLine(m_pFactory, g, Font(FONT_BUTTON), m_nShownTeam, x + 8, y + h / 2);
    SeasonTitle(g, Font(FONT_BUTTON), m_nSeason, x + w - 80, y + h / 2);

    LayoutBox("text", kSeasonBox, x, y, w, h);
    g->SetClip(x + 2, y + 2, w - 4, h - 4);
    // The centre of row 0. Every text row is placed from it in steps of kSeasonLine, so the scroll
    // moves them together.
    const int y0 = y + 14 - m_nScrollY;
    const int hx = x + 12, lx = x + 28, vx = x + 214;
    const int v = CGraphics::VCENTER;
    char value[48];
    // Prints label and value on a fixed row number, unlike the row helper in the season viewer,
    // which advances by itself. Rows 1 to 4 belong to these pairs, row 0 and row 5 to the
    // headings.
    auto pair = [&](int row, const char* label, const char* text) {
        Text(g, Font(FONT_BODY), label, lx, y0 + kSeasonLine * row, CGraphics::LEFT | v, kTextSecondary);
        Text(g, Font(FONT_BODY), text, vx, y0 + kSeasonLine * row, CGraphics::LEFT | v, kText);
    };
    Text(g, Font(FONT_BUTTON), kTeamHeading, hx, y0, CGraphics::LEFT | v, kGold);
    std::snprintf(value, sizeof value, "%s %d", StringInGame::GetText(MenuText::kPosition), m_record.leaguePosition);
    pair(1, StringInGame::GetText(CompetitionTexts::CompetitionName(m_record.GetLeagueType())), value);
    CompetitionTexts::WinRate(value, sizeof value, m_record.GetWinRate(), true);
    pair(2, StringInGame::GetText(kWinRate), value);
    pair(3, StringInGame::GetText(kLeagueCup), StringInGame::GetText(CompetitionTexts::LeagueCupStage(m_record.leagueCupPosition)));
    pair(4, StringInGame::GetText(kChampionsCup),
         StringInGame::GetText(CompetitionTexts::ChampionsCupStage(SignedStage(m_record.championsCupPosition))));
    Text(g, Font(FONT_BUTTON), kTitlesHeading, hx, y0 + 5 * kSeasonLine, CGraphics::LEFT | v, kGold);
    if (m_aTitles.empty()) {
        Text(g, Font(FONT_BODY), kNoTitles, lx, y0 + 6 * kSeasonLine, CGraphics::LEFT | v, kText);
    } else {
        // Titles start under the heading in row 5. Starting last at -1 gives the first title its
        // competition heading. Only neighbouring entries are compared, so a competition that
        // returns later in the list gets its heading again, and GetTextHeight counts it the same
        // way.
        int row = 6, last = -1;
        for (const SeasonResultInfo& s : m_aTitles) {
            if (s.clType != last) {
                Text(g, Font(FONT_BODY), CompetitionTexts::CompetitionName(s.clType), lx, y0 + kSeasonLine * row, CGraphics::LEFT | v,
                     kTeal);
                ++row;
            }
            last = s.clType;
            Text(g, Font(FONT_BODY), CompetitionTexts::HonourName(s.kind), lx + 15, y0 + kSeasonLine * row, CGraphics::LEFT | v,
                 kTextSecondary);
            // A title without a player keeps its row, with the name column left blank.
            if (s.playerId != kNoPlayer)
                Text(g, Font(FONT_BODY), CDataBase::GetPlayerName(s.playerId), vx, y0 + kSeasonLine * row, CGraphics::LEFT | v, kText);
            ++row;
        }
    }
    // Lifts the clip so that whatever is drawn after the text is not cut to this box.
    g->ResetClip();
    g->SetARGBColor(0xFFFFFFFF);
}

// ---------------------------------------------------------------------------------------------
// Promotion and relegation

CUpDownGradeMenu::CUpDownGradeMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_nSeason(0)
    , m_bDragging(false)
    , m_nLastY(0)
{
}

// The order of the items is kept, because DrawItems assigns meaning by index: 0 and 1 fill the
// upper block, 2 and 3 the lower one.
void CUpDownGradeMenu::OnEnter()
{
    m_nCurrentItem = 0;
    m_bNextShown = true;
    m_aGradeItems.clear();
    if (CMasterLeague* career = CTournament::GetMasterLeague()) {
        for (const GradeItem& item : career->GetUpDownGradeItems())
            m_aGradeItems.push_back(Entry{item.teamId, item.points});
        m_nSeason = career->GetSeasonIndex();
    }
}

void CUpDownGradeMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    StepItem(SwipeStep(m_bDragging, m_nLastY));
}

// The career is changed here, on leaving, and not on entry, so showing the screen has no effect on
// it. One of the three grade calls runs according to the season's ranking, then the hub opens; an
// unlisted ranking goes to the hub with no change, as does a missing career.
void CUpDownGradeMenu::GoNext()
{
    CMasterLeague* career = CTournament::GetMasterLeague();
    if (!career) {
        m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
        return;
    }
    switch (career->GetGameRanked()) {
    case CMasterLeague::RANK_UP: career->Upgrade(); break;
    case CMasterLeague::RANK_DOWN: career->Degrade(); break;
    case CMasterLeague::RANK_SAME: career->SameGrade(); break;
    case CMasterLeague::RANK_GAME_OVER:
        // The sacking ends the career: the save no longer holds it to continue, and the
        // lost screen leads back to the title instead of into another season.
        if (CTournament* t = CTournament::GetTournament()) {
            t->ClearSaved(CL_MANAGER_CAREER);
            t->FlushSave();
        }
        // Opens even when there was no tournament to clear. The return keeps the hub change below
        // from following it.
        m_pFactory->ChangeMenu(MENU_GAME_OVER, 0, 0);
        return;
    default: break;
    }
    m_pFactory->ChangeMenu(MENU_MASTER_LEAGUE, 0, 0);
}

void CUpDownGradeMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    int x, y, w, h;
    LayoutBox("panel", kSeasonBox, x, y, w, h);
    Panel(g, x, y, w, h);
}

void CUpDownGradeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kSeasonTitle); }

void CUpDownGradeMenu::DrawItems(CGraphics* g)
{
    int x, y, w, h;
    LayoutBox("panel", kSeasonBox, x, y, w, h);
    SeasonTitle(g, Font(FONT_BUTTON), m_nSeason, x + w / 2, y + 14);
    const int v = CGraphics::VCENTER;
    char value[48];
    for (int block = 0; block < 2; ++block) {
        const int by = y + 30 + block * 88;
        g->SetARGBColor(kRowSelected);
        g->FillRect(x + 1, by, w - 2, 24);
        Text(g, Font(FONT_BUTTON), block == 0 ? kGradeA : kGradeB, x + w / 2, by + 12, CGraphics::HCENTER | v, kGold);
        for (int r = 0; r < 2; ++r) {
            const size_t i = size_t(block * 2 + r);
            const int ry = by + 26 + r * 30;
            const int cy = ry + 14;
            Row(g, x + 6, ry, w - 12, 28, false);
            // The upper block is numbered 19 and 20, the lower one 1 and 2, so the places come
            // from the position on screen and not from the item.
            std::snprintf(value, sizeof value, "%s %d", StringInGame::GetText(kPlace), block == 0 ? 19 + r : 1 + r);
            Text(g, Font(FONT_BODY), value, x + 14, cy, CGraphics::LEFT | v, kTextSecondary);
            // With fewer than four items the remaining rows still show their place and arrow, but
            // no club or points.
            if (i < m_aGradeItems.size()) {
                g->SetARGBColor(0xFFFFFFFF);
                // The scale is closed right after the flag, so the club's name and points keep
                // their normal size.
                g->BeginScale(0.8f, 0.8f, x + 92, ry - 1);
                m_pFactory->DrawFlag(g, m_aGradeItems[i].teamId, x + 92, ry - 1);
                g->EndScale();
                Text(g, Font(FONT_BODY), CDataBase::GetTeamName(m_aGradeItems[i].teamId), x + 136, cy, CGraphics::LEFT | v, kText);
                std::snprintf(value, sizeof value, "%d %s", m_aGradeItems[i].points, StringInGame::GetText(kPoints));
                Text(g, Font(FONT_BODY), value, x + w - 44, cy, CGraphics::RIGHT | v, kText);
            }
            // Down for the clubs that go down, up for those that come up.
            const int ax = x + w - 24;
            g->SetARGBColor(block == 0 ? kRed : kGreen);
            if (block == 0)
                g->FillTriangle(ax - 8, cy - 5, ax + 8, cy - 5, ax, cy + 6);
            else
                g->FillTriangle(ax - 8, cy + 5, ax + 8, cy + 5, ax, cy - 6);
            g->SetARGBColor(0xFFFFFFFF);
        }
    }
}
