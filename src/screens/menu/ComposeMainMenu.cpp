/*
 * Shared behaviour of a career's main menu: a column of buttons, a popup that can nest further
 * popups, and an information zone with six pages. Entering the screen looks back through the
 * career calendar for the last finished match, while GetNextMatch looks forward for the next one;
 * the drawing code reads what these two stored. A press goes either to the menu itself or to the
 * popup, and the popup depth before and after it decides where the focus moves. GoNext,
 * IsAreaFocusable and DrawItems must agree that an open popup has one row more than its items, the
 * last being back. InitNewMatchInfo stands apart: it copies the day's match into the team panels
 * and the device.
 */
#include "screens/ScreensApp.h"
#include "competition/Calendar.h"
#include "competition/ComposeMatchRuler.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/MatchRuler.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/FMath.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MainMenu.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kLastResultTitle = 127, kNoMatchText = 1365;
// The kind labels of the next match: league (second division), league cup, champions cup,
// friendly, national-team cup.
constexpr int kComposeLeagueText = 1818, kLeagueBText = 1819;
// Opaque ARGB colour set before a blocked button's sprite is painted; white is set again
// afterwards.
constexpr int kBlockedTint = 0xFFAD8F80;
// The information zone and the finger's band over it.
constexpr int kZoneX = 201, kZoneY = 147, kZoneW = 254, kZoneH = 126;
// Height of one line in the last-result page: the black boxes behind the flags are 30 high, so 32
// leaves a gap of 2 pixels.
constexpr int kComposeRowStep = 32;

// Both teams and both scores known.
bool IsComplete(const MatchResult& m) { return m.homeTeam != kNoTeam && m.awayTeam != kNoTeam && m.IsPlayed(); }

} // namespace

CComposeMainMenu::CComposeMainMenu(CMenuFactory* factory)
    : CMainMenu(factory)
    , m_pPopup(nullptr)
    , m_nBlockedText(-1)
    , m_nBlockMenuId(kNoBlockedItem)
    , m_nScroll(0)
    , m_nNextMatchKind(CCalendar::NO_MATCH)
    , m_nPage(0)
    , m_bHasLastResult(false)
    , m_bGradeB(false)
{
    // -1 stands for a slot without a text. DrawItems reads the first m_nItemCount slots, so
    // whoever raises that count must fill them too.
    for (int& t : m_nButtonTexts)
        t = -1;
}

CComposeMainMenu::~CComposeMainMenu()
{
    delete m_pPopup;
    m_pPopup = nullptr;
}

// Takes ownership of the popup and deletes the one it replaces; null just closes. It moves no
// focus, so callers pair it with FollowPopupDepth.
void CComposeMainMenu::SetPopup(CMiniMenu* popup)
{
    // Setting the same popup again must do nothing, or the delete below would leave m_pPopup
    // pointing at freed memory.
    if (popup == m_pPopup)
        return;
    delete m_pPopup;
    m_pPopup = popup;
}

void CComposeMainMenu::OnEnter()
{
    m_strText.clear();
    // Results of an earlier visit are cleared before the ruler is checked, so without a career the
    // last-result page finds nothing and passes its turn.
    m_LastResultDate = MatchDate();
    m_bHasLastResult = false;
    CComposeMatchRuler* ruler = CTournament::GetComposeRuler();
    m_bGradeB = ruler && ruler->IsGradeB();
    if (!ruler)
        return;
    // The last day, back from today, on which the player's club finished a match.
    const std::vector<CalendarItem> items = ruler->GetCalendarItems();
    const int today = ruler->GetCurMatchDay().Index();
    // Counts down from today, so the first hit is the most recent one. Index 0 is not looked at,
    // and days beyond the end of the calendar are skipped.
    for (int d = today; d >= 1; --d) {
        if (d >= int(items.size()))
            continue;
        const CalendarItem& item = items[size_t(d)];
        bool found = false;
        switch (item.type) {
        case CCalendar::LEAGUE:
            found = item.result.IsPlayed();
            break;
        case CCalendar::LEAGUE_CUP:
            found = IsComplete(item.result);
            break;
        case CCalendar::CHAMPIONS_CUP:
        case CCalendar::FRIENDLY:
        case CCalendar::NATIONAL_CUP:
            // These three kinds can be in the calendar without the club taking part, so a finished
            // match counts only when it participates.
            found = item.participates && IsComplete(item.result);
            break;
        default:
            break;
        }
        if (found) {
            // A calendar index holds two match days per step of the date: index 7 gives 7 / 2 = 3
            // and day 7 % 2 = 1.
            m_LastResultDate = MatchDate(d / 2, MATCH_DAY(d % 2));
            m_bHasLastResult = true;
            break;
        }
    }
}

// Stores the first match from today on in m_NextMatch and its kind beside it. When nothing is
// left, or there is no career, both keep the empty values set at the start.
void CComposeMainMenu::GetNextMatch()
{
    m_NextMatch = MatchResult();
    m_nNextMatchKind = CCalendar::NO_MATCH;
    CComposeMatchRuler* ruler = CTournament::GetComposeRuler();
    if (!ruler)
        return;
    const std::vector<CalendarItem> items = ruler->GetCalendarItems();
    int d = ruler->GetCurMatchDay().Index();
    // Today's match, once played, is no longer the next one, so the search starts a day later.
    if (d >= 0 && d < int(items.size()) && items[size_t(d)].result.IsPlayed())
        ++d;
    for (; d >= 0 && d < int(items.size()); ++d) {
        const CalendarItem& item = items[size_t(d)];
        if (item.type == CCalendar::NO_MATCH)
            continue;
        if (item.type == CCalendar::FRIENDLY || item.type == CCalendar::NATIONAL_CUP) {
            if (!item.participates)
                continue;
        } else if (item.result.IsEmpty() || item.result.homeTeam == kNoTeam) {
            // The home team alone is tested here, so a match whose away team is still unknown can
            // be picked; DrawNextMatch then shows its no-match text.
            continue;
        }
        m_NextMatch = item.result;
        m_nNextMatchKind = item.type;
        return;
    }
}

void CComposeMainMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed())
        return;
    const _TouchPoint p = pad->GetPosition();
    // The band that accepts a drag is a little larger than the clipped zone, so a finger slightly
    // outside its edges still scrolls.
    if (pad->IsMoving() && p.x > 194 && p.x < 460 && p.y > 119 && p.y < 280) {
        m_nScroll += p.y - pad->GetLastPosition().y;
        // m_nScroll is the y at which a page starts. The zone ends at 147 + 126 = 273, so a page
        // dragged down to 276 would be out of sight; 265 puts its start back just inside.
        if (m_nScroll >= 276)
            m_nScroll = 265;
    }
    // A resting finger holds the page still.
    ++m_nScroll;
}

void CComposeMainMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // Both are read before the press is handled, since it may open or close popups and
    // FollowPopupDepth needs the state from before.
    const int depth = PopupDepth(), focus = GetFocusArea();
    if (!m_pPopup) {
        if (m_nCurrentItem != m_nBlockMenuId)
            PlaySound(SFX_CONFIRM);
        DoGoNext();
        FollowPopupDepth(depth, focus);
        return;
    }
    const int count = m_pPopup->GetMenuItemCount();
    if (m_nCurrentItem >= 0 && m_nCurrentItem < count) {
        // The pressed row is kept in a local, so the sound test below still refers to it whatever
        // the call does to m_nCurrentItem. The blocked row is compared after the call here, but
        // before it when no popup is open.
        const int item = m_nCurrentItem;
        m_pPopup->DoGoNext(item);
        if (item != m_nBlockMenuId)
            PlaySound(SFX_CONFIRM);
    } else if (m_nCurrentItem == count) {
        // The back row closes the innermost popup.
        if (m_pPopup->InSubMenu())
            m_pPopup->GoBack();
        else
            SetPopup(nullptr);
        PlaySound(SFX_BACK);
    }
    // Cleared before the focus is moved, so that a row chosen by the focus change is not wiped
    // again.
    m_nCurrentItem = -1;
    FollowPopupDepth(depth, focus);
}

// Number of nested popups: 0 with none open, 1 for a popup, 2 when it shows a sub-popup.
int CComposeMainMenu::PopupDepth() const
{
    int depth = 0;
    for (const CMiniMenu* m = m_pPopup; m; m = m->GetSubMenu())
        ++depth;
    return depth;
}

// Closes the innermost level and returns the focus to its opener, as the back row does, but
// without a sound and without clearing the current row.
void CComposeMainMenu::ClosePopupLevel()
{
    if (!m_pPopup)
        return;
    const int depth = PopupDepth(), focus = GetFocusArea();
    if (m_pPopup->InSubMenu())
        m_pPopup->GoBack();
    else
        SetPopup(nullptr);
    FollowPopupDepth(depth, focus);
}

// Keeps m_aPopupOpeners with one focus area per open level. Opening a popup from area 3 gives {3},
// and a sub-popup from area 5 gives {3, 5}; closing both at once pops 5, then 3, and the focus
// goes back to 3. An unchanged depth leaves the focus alone.
void CComposeMainMenu::FollowPopupDepth(int depthBefore, int focusBefore)
{
    const int depth = PopupDepth();
    if (depth > depthBefore) {
        // Brings the list to the old depth first: stale entries are cut off and levels whose
        // opener was not recorded get -1. The second resize then gives the new levels the focus
        // area from before.
        m_aPopupOpeners.resize(size_t(depthBefore), -1);
        m_aPopupOpeners.resize(size_t(depth), focusBefore);
        FocusPopup();
        return;
    }
    if (depth == depthBefore)
        return;
    // Back to where the outermost level closed was opened from.
    int opener = -1;
    while (m_aPopupOpeners.size() > size_t(depth)) {
        opener = m_aPopupOpeners.back();
        m_aPopupOpeners.pop_back();
    }
    // With an unknown opener, or one that can't take the focus now, the focus stays where it is.
    if (opener >= 0 && IsAreaFocusable(opener))
        SetFocusArea(opener);
}

void CComposeMainMenu::FocusPopup()
{
    // A popup that opened (or the one a closed sub-popup leaves) takes the focus on its first
    // row, so that Return goes on into it rather than closing it from its back row.
    if (!m_pPopup || !m_pFactory || m_pFactory->GetCurMenu() != this)
        return;
    const _TouchList* list = GetCurrentTouchList();
    for (int i = 0; list && i < list->count && i < _TouchList::kMaxAreas; ++i)
        if (list->areas[i].action == ACTION_SELECT && list->areas[i].param == 0 && IsAreaFocusable(i)) {
            SetFocusArea(i);
            return;
        }
}

void CComposeMainMenu::DrawButton(CGraphics* g, ASprite* sprite, int row, int text)
{
    using namespace MenuStyle;
    const int y = 26 * row + 88;
    // Blocking goes by text id and not by row, so the button is recognised wherever it stands in
    // the column.
    const bool blocked = text == m_nBlockedText;
    if (sprite) {
        g->SetARGBColor(blocked ? kBlockedTint : 0xFFFFFFFF);
        sprite->PaintFrame(g, 64, 20, y);
    } else {
        Row(g, 20, y - 8, 166, 24, false);
    }
    // Certain labels are nudged to the right of the usual centre at 103: 1796 and 1797 end up at
    // 112, and 69 and 1836 at 105, the latter two just in language 1.
    int shift = 0;
    if (text == 1796 || text == 1797)
        shift = 9;
    else if ((text == 69 || text == 1836) && m_pGame && m_pGame->GetLanguageIndex() == 1)
        shift = 2;
    Text(g, Font(FONT_BODY), StringInGame::GetText(text), 103 + shift, y + 8, CGraphics::HCENTER | CGraphics::VCENTER,
         blocked ? kTextDisabled : kText);
    // The colour is shared drawing state: left tinted, it would carry over to whatever is painted
    // next.
    g->SetARGBColor(0xFFFFFFFF);
}

void CComposeMainMenu::DrawPressedButton(CGraphics* g, ASprite* sprite, int row, int text)
{
    using namespace MenuStyle;
    // A blocked button keeps its plain look even when focused or touched.
    if (text == m_nBlockedText) {
        DrawButton(g, sprite, row, text);
        return;
    }
    const int y = 26 * row + 84;
    if (sprite)
        sprite->PaintFrame(g, 65, 5, y);
    else
        Row(g, 8, y - 4, 190, 28, true);
    Text(g, Font(FONT_BODY), StringInGame::GetText(text), 98, y + 10, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    g->SetARGBColor(0xFFFFFFFF);
}

bool CComposeMainMenu::IsAreaFocusable(int area) const
{
    // The area is read below without a check of its own, so the base class must have accepted it
    // first.
    if (!CMenu::IsAreaFocusable(area))
        return false;
    const _TouchArea& a = GetCurrentTouchList()->areas[area];
    if (a.action != ACTION_SELECT)
        return true;
    // One touch layout serves button columns of different lengths. A popup with 3 items has 4 rows
    // with back, so select areas 0 to 3 can take the focus and 4 can't.
    const int rows = m_pPopup ? m_pPopup->GetMenuItemCount() + 1 : m_nItemCount;
    return a.param < rows;
}

void CComposeMainMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    const uint16_t mine = ruler ? ruler->GetMyTeamId() : kNoTeam;
    if (ruler) {
        m_pFactory->DrawFlag(g, mine, 75, 33);
        const char* name = CDataBase::GetTeamName(mine);
        Text(g, Font(FONT_LABEL), name ? name : "", 99, 68, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    ASprite* sprite = m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE_COMMON, 0);
    std::vector<int> texts;
    if (m_pPopup) {
        texts = m_pPopup->StrIds();
        // Back goes last, so its row number equals the popup's item count, which is how GoNext
        // recognises it.
        texts.push_back(MenuText::kBack);
    } else {
        for (int i = 0; i < m_nItemCount && i < kMaxButtons; ++i)
            texts.push_back(m_nButtonTexts[i]);
    }
    for (int row = 0; row < int(texts.size()); ++row) {
        // The highlight holds one bit per row; the test on 32 comes first because a shift by the
        // full width of the type is undefined.
        const bool touched = row < 32 && (m_nTouchHighlight & (1u << row));
        if (row == m_nCurrentItem || touched)
            DrawPressedButton(g, sprite, row, texts[size_t(row)]);
        else
            DrawButton(g, sprite, row, texts[size_t(row)]);
    }
    DoDrawItems(g);
}

// Draws the current page clipped to the zone, so lines scrolled past its edges are cut off. A page
// with nothing to show may advance m_nPage itself; the next one then appears at the following
// draw.
void CComposeMainMenu::DrawInfoZone(CGraphics* g)
{
    g->SetClip(kZoneX, kZoneY, kZoneW, kZoneH);
    switch (m_nPage) {
    case 0: DrawScoreInfo(g); break;
    case 1: DrawNextMatchInfo(g); break;
    case 2: DrawLastResultInfo(g); break;
    case 3: DrawStrikersInfo(g); break;
    case 4: DrawAssistsInfo(g); break;
    case 5: DrawBestplayersInfo(g); break;
    default: break;
    }
    g->ResetClip();
}

// Shows the whole round in which the club last played, in the competition that the last finished
// date belongs to. Each early exit hands over to the next page, as in 2 to 3.
void CComposeMainMenu::DrawLastResultInfo(CGraphics* g)
{
    using namespace MenuStyle;
    CComposeMatchRuler* career = CTournament::GetComposeRuler();
    if (!m_bHasLastResult || !career) {
        m_nPage = (m_nPage + 1) % 6;
        return;
    }
    const CCalendar::MATCH_TYPE type = career->GetCalendarType(m_LastResultDate);
    CMatchRuler* sub = career->GetTypeRuler(type);
    if (!sub) {
        m_nPage = (m_nPage + 1) % 6;
        return;
    }
    const uint16_t mine = career->GetMyTeamId();
    int round = sub->GetCurRound();
    // The current round may be still to play, or already past the end: with 38 rounds, a current
    // round of 38 steps back to 37. The total is compared first, so no result is asked for a round
    // past the last. In round 0 with nothing played, round becomes -1 and is caught below.
    if (round == sub->GetTotalRound() || !sub->GetMyMatchResult(round).IsPlayed())
        --round;
    // The conditional yields a temporary list, which the const reference keeps alive until the
    // function returns.
    const MatchResultList& list = round >= 0 ? sub->GetRoundMatchResults(round) : MatchResultList();
    if (round < 0 || list.empty() || !list[0].IsPlayed()) {
        m_nPage = (m_nPage + 1) % 6;
        return;
    }
    Text(g, Font(FONT_BODY), kLastResultTitle, 300, m_nScroll, CGraphics::LEFT | CGraphics::TOP, kTeal);
    const int kind = sub->GetCLType();
    const bool groups = (kind == CL_WORLD_CUP || kind == CL_CHAMPIONS_CUP) && sub->IsGrouped();
    const int y0 = m_nScroll + 42;
    int rows = 0;
    char buf[48];
    for (size_t i = 0; i < list.size(); ++i) {
        // In a group stage each pair of matches gets a heading, and headings take up rows as well.
        // Match 4 opens group 'A' + 4 / 2 = C: three headings and four matches precede it, so it
        // is drawn in row 7.
        if (groups && i % 2 == 0) {
            std::snprintf(buf, sizeof buf, "%s %c", StringInGame::GetText(MenuText::kGroup), int('A' + i / 2));
            Text(g, Font(FONT_BODY), buf, 328, y0 + kComposeRowStep * rows, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
            ++rows;
        }
        const int y = y0 + kComposeRowStep * rows;
        ++rows;
        const MatchResult& m = list[i];
        g->SetARGBColor(0xFF000000);
        g->FillRect(221, y - 8, 45, 30);
        g->FillRect(396, y - 8, 45, 30);
        g->SetARGBColor(0xFFFFFFFF);
        m_pFactory->DrawFlag(g, m.homeTeam, 220, y - 9);
        m_pFactory->DrawFlag(g, m.awayTeam, 395, y - 9);
        // The result is compared with a team id here, not with another result; a match that equals
        // the club's id is drawn in gold.
        const uint32_t colour = m == mine ? kGold : kText;
        std::snprintf(buf, sizeof buf, "%d", m.homeGoals);
        Text(g, Font(FONT_SMALL), buf, 298, y, CGraphics::LEFT | CGraphics::TOP, colour);
        Text(g, Font(FONT_SMALL), MenuText::kScoreSeparator, 327, y, CGraphics::LEFT | CGraphics::TOP, colour);
        std::snprintf(buf, sizeof buf, "%d", m.awayGoals);
        Text(g, Font(FONT_SMALL), buf, 352, y, CGraphics::LEFT | CGraphics::TOP, colour);
    }
    // The page restarts once its last row has moved up to the zone's top edge. With 4 rows, 5 * 32
    // = 160, so this happens at a scroll of -12, where the last boxes span 118 to 148.
    if (m_nScroll + (rows + 1) * kComposeRowStep <= 148)
        m_nScroll = kScrollRestart;
}

void CComposeMainMenu::DrawSeasonAndWeek(CGraphics* g, const char* season, int week)
{
    using namespace MenuStyle;
    char line[48];
    std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(MenuText::kWeek), week);
    Text(g, Font(FONT_SMALL), season, 472, 11, CGraphics::RIGHT | CGraphics::VCENTER, kTextSecondary);
    Text(g, Font(FONT_SMALL), line, 472, 26, CGraphics::RIGHT | CGraphics::VCENTER, kGold);
}

void CComposeMainMenu::DrawNextMatch(CGraphics* g)
{
    using namespace MenuStyle;
    // Reads what GetNextMatch stored, so that must have run since the calendar last changed.
    if (m_NextMatch.homeTeam == kNoTeam || m_NextMatch.awayTeam == kNoTeam) {
        Text(g, Font(FONT_BODY), kNoMatchText, 323, 85, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        return;
    }
    const char* home = CDataBase::GetTeamAbbrName(m_NextMatch.homeTeam);
    const char* away = CDataBase::GetTeamAbbrName(m_NextMatch.awayTeam);
    Text(g, Font(FONT_BODY), home ? home : "", 287, 85, CGraphics::LEFT | CGraphics::VCENTER, kText);
    Text(g, Font(FONT_BODY), away ? away : "", 359, 85, CGraphics::LEFT | CGraphics::VCENTER, kText);
    m_pFactory->DrawFlag(g, m_NextMatch.homeTeam, 225, 73);
    m_pFactory->DrawFlag(g, m_NextMatch.awayTeam, 400, 73);
    int label = -1;
    switch (m_nNextMatchKind) {
    // The division comes from m_bGradeB, which is read from the ruler when the screen is entered.
    case CCalendar::LEAGUE: label = m_bGradeB ? kLeagueBText : kComposeLeagueText; break;
    case CCalendar::LEAGUE_CUP: label = MenuText::kLeagueCup; break;
    case CCalendar::CHAMPIONS_CUP: label = MenuText::kChampionsCup; break;
    case CCalendar::FRIENDLY: label = MenuText::kFriendly; break;
    case CCalendar::NATIONAL_CUP: label = MenuText::kNationalCup; break;
    default: break;
    }
    if (label >= 0)
        Text(g, Font(FONT_SMALL), label, 445, 53, CGraphics::RIGHT | CGraphics::TOP, kTextSecondary);
}

void CComposeMainMenu::InitNewMatchInfo() { InitNewMatchInfo(m_pGame, m_pFactory, CTournament::GetComposeRuler()); }

// Fills both team panels, the teams' formations and the device's match settings from the career's
// current match. Nothing is touched when either team is unknown; without a device the panels and
// formations are still set.
void CComposeMainMenu::InitNewMatchInfo(IGameApp* game, CMenuFactory* factory, CComposeMatchRuler* ruler)
{
    if (!ruler || !factory)
        return;
    const Match m = ruler->GetCurMatch();
    if (m.homeTeam == kNoTeam || m.awayTeam == kNoTeam)
        return;
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const uint16_t teams[2] = {m.homeTeam, m.awayTeam};
    for (int side = 0; side < 2; ++side) {
        TeamValue& panel = factory->GetTeamValue(side);
        panel.teamId = teams[side];
        factory->GetAreaIndexByTeamID(teams[side], panel.area, panel.index);
        // The record is zeroed before loading, so fields the load doesn't write can't keep values
        // of the team shown before.
        std::memset(static_cast<void*>(&panel.record), 0, sizeof panel.record);
        CDataBase::LoadTeamInfo(teams[side], &panel.record);
        if (tm)
            tm->GetTeam(side)->LoadFormationInfo(panel.record.formation);
        if (device)
            device->m_NewMatchInfo.formation[side] = int16_t(panel.record.formation);
    }
    if (!device)
        return;
    _NewMatchInfo& info = device->m_NewMatchInfo;
    info.stadium = int16_t(CDataBase::GetTeamHomeStadium(m.homeTeam));
    info.weather = ruler->GetWeather();
    info.night = ruler->GetDayNight();
    // Going through signed char keeps a negative byte negative: 255 becomes -1 instead of 255.
    info.ballType = int16_t(static_cast<signed char>(ruler->GetBallType()));
    info.teamId[0] = int16_t(m.homeTeam);
    info.teamId[1] = int16_t(m.awayTeam);
    // The player's squad's condition for the day (a menu draw: never the match's sequence).
    for (int i = 0; i < 26; ++i) {
        info.lineUp[0][i][0] = uint8_t(Math::Random(0, 3));
    }
}
