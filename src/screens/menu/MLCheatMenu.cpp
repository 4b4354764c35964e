/*
 * Turns a pressed cell into forced results or changed career values, then goes back to the hub.
 * OnEnter caches the current ruler and competition kind, and GoNext passes the cell number to Run,
 * which checks that the entry fits them before acting. Match entries end in SetMatchScore, either
 * directly or through WalkCareer and PlayCareerDay, which step through the calendar day by day.
 * SetMatchScore builds a complete result (cards, goals, player scores) and advances the round
 * last. Entries that run to the end of Run's switch are saved, while refused ones change nothing.
 */
#include "screens/menu/MLCheatMenu.h"

#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/BecomeLegendPlayer.h"
#include "competition/CLType.h"
#include "competition/ComposeMatchRuler.h"
#include "competition/DataBase.h"
#include "competition/IMatchRuler.h"
#include "competition/MatchResult.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/FMath.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <cstdio>
#include <vector>

GV_MENU_SCREEN(MENU_ML_CHEAT, CMLCheatMenu);

namespace {

// The position in this table is the entry number that Run switches on and that DrawItems turns
// into the layout names e0 to e19, so an entry cannot move without changing both. Places 17 and 18
// are blank and Run refuses them.
const char* const kMLCheatTitle[CMLCheatMenu::kEntries] = {
    "ML Season End", "BAL Season End", "Win Group Match", "Win to Final",      "Bal to Week6",
    "Bal to Week8",  "Win one Match",  "Lose one Match",  "Draw one Match",    "Bal +1000 points",
    "Bal grow fast", "Unlock trophy",  "Goto Week 22",    "Goto League Cup",   "Lose Euro Cup",
    "BaLGoalAssistKing", "Lose to Group", "",              "",                  "Exit",
};
// Also the distance between the two halves of the card and score arrays: home places start at 0,
// away places at 26.
constexpr int kSquad = 26;
// Match scores of the player's squad: 550..998 (Math::Random is inclusive).
constexpr int kLowScore = 550, kHighScore = 998;

// A player of the team's current squad at squad places 1..10 (the outfield of the line-up).
uint16_t RandomOutfielder(const std::vector<uint16_t>& roster)
{
    // Place 0 is used only when it is the sole member; an empty squad gives kNoPlayer. With 11 or
    // more players the draw covers 1..10, with 5 players 1..4.
    if (roster.size() < 2)
        return roster.empty() ? kNoPlayer : roster[0];
    const int last = roster.size() > 10 ? 10 : int(roster.size()) - 1;
    return roster[size_t(Math::Random(1, last))];
}

} // namespace

CMLCheatMenu::CMLCheatMenu(CMenuFactory* factory)
    : CMenu(factory)
{
    SetMenuSFXFlag(0);
}

// A number outside 0..19 gives an empty text instead of reading past the table.
const char* CMLCheatMenu::GetEntryLabel(int entry) { return entry >= 0 && entry < kEntries ? kMLCheatTitle[entry] : ""; }

void CMLCheatMenu::OnEnter()
{
    m_bNextShown = m_bBackShown = false;
    m_nCurrentItem = -1;
    m_nItemCount = kEntries;
    // Without a tournament the ruler stays null and the kind becomes -1, which matches neither
    // career, so Run refuses the entries and ReturnToHub picks the cup and league hub.
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    m_pRuler = t ? t->GetCurTournament() : nullptr;
    m_nTourType = t ? t->GetCurTourType() : -1;
    ResetFocus();
}

// Writes nothing and leaves the round where it is when there is no ruler or the current match
// lacks a team.
void CMLCheatMenu::SetMatchScore(IMatchRuler* ruler, int myGoals, int theirGoals)
{
    if (!ruler)
        return;
    const Match m = ruler->GetCurMatch();
    if (m.homeTeam == kNoTeam || m.awayTeam == kNoTeam)
        return;
    // The caller counts from the player's side, the record from the home side. An away player
    // losing 0-4 gives homeGoals 4, awayGoals 0 and mySide 1.
    const bool home = ruler->IsHomeTeam();
    const int homeGoals = home ? myGoals : theirGoals;
    const int awayGoals = home ? theirGoals : myGoals;
    const MatchResult result(m.homeTeam, m.awayTeam, uint16_t(homeGoals), uint16_t(awayGoals));
    const int mySide = home ? 0 : 1;

    // Cards: one red and one yellow among the player's places 1..10.
    std::vector<PlayerCardsInjuryInfo> cards(2 * kSquad, PlayerCardsInjuryInfo(0xFFFF));
    // The two draws are independent, so one player can get both cards. For an away side the
    // indexes run from 27 to 36.
    cards[size_t(mySide * kSquad + Math::Random(1, 10))].red = 1;
    cards[size_t(mySide * kSquad + Math::Random(1, 10))].yellow = 1;

    // Only the player's half gets random scores; the other side keeps the low score throughout.
    std::vector<uint16_t> scores(2 * kSquad, uint16_t(kLowScore));
    for (int i = 0; i < kSquad; ++i)
        scores[size_t(mySide * kSquad + i)] = uint16_t(Math::Random(kLowScore, kHighScore));

    // Goals and assists go to the players the teams have now (a transfer may have moved the
    // players the database first gave them).
    MatchStatisticsInfo info;
    info.homeTeam = m.homeTeam;
    info.awayTeam = m.awayTeam;
    const uint16_t teams[2] = {m.homeTeam, m.awayTeam};
    const int goals[2] = {homeGoals, awayGoals};
    // One list entry per goal keeps the statistics in step with the result. The index s is also
    // stored as the scoring side, 0 for home and 1 for away.
    for (int s = 0; s < 2; ++s) {
        std::vector<uint16_t> roster;
        CDataBase::GetTeamPlayIDs(teams[s], roster);
        std::vector<TeamGoalInfo>& list = s == 0 ? info.homeGoals : info.awayGoals;
        for (int k = 0; k < goals[s]; ++k) {
            TeamGoalInfo g{};
            g.clock = 0;
            g.scorerId = RandomOutfielder(roster);
            g.scorerTeam = int8_t(s);
            g.assistId = RandomOutfielder(roster);
            list.push_back(g);
        }
    }
    // The setters write to the current match, so IncRound has to follow them; advancing first
    // would attach this data to the next round.
    ruler->SetCurPlayerCardsInjurInfo(cards);
    ruler->SetCurMatchRecord(result);
    ruler->SetCurMatchStatisticsInfo(info);
    ruler->SetPlayerScore(scores, 0);
    ruler->IncRound();
}

// The result tells WalkCareer whether the player's own match was forced, which entry 16 uses to
// know when to stop.
bool CMLCheatMenu::PlayCareerDay(CComposeMatchRuler* career, bool lose)
{
    if (!career->HasMatch())
        return false;
    if (!career->HasMyMatch()) {
        career->GotoNextRound();
        return false;
    }
    if (lose)
        MakeMyTeamLose(career);
    else
        MakeMyTeamWin(career);
    return true;
}

void CMLCheatMenu::WalkCareer(CComposeMatchRuler* c, int entry)
{
    // A season has 104 match days; a day whose match could not be forced keeps the calendar
    // where it is, so the walk also stops after that many steps.
    constexpr int kMaxSteps = 2 * MatchDate::kWeeks * 2;
    // Decides whether the player loses the day's match; otherwise it is won. The round is read at
    // the moment of the call, so it must be asked before the match is forced and the round moves
    // on.
    auto loses = [&](CCalendar::MATCH_TYPE type) {
        switch (entry) {
        case 0: return type == CCalendar::CHAMPIONS_CUP && (c->GetCurRound() == 6 || c->GetCurRound() == 7);
        case 1: return type == CCalendar::CHAMPIONS_CUP && c->GetCurRound() == 12;
        case 12: return true;
        case 14: return type == CCalendar::CHAMPIONS_CUP;
        default: return false;
        }
    };
    // These entries play the current day before moving, while the loop further down moves first
    // and so leaves the current day unplayed.
    if (entry == 4 || entry == 5 || entry == 12) {
        // To a date: the day played, then the next day, until the date is reached.
        auto reached = [&] {
            const MatchDate& d = c->GetCurMatchDay();
            // Entry 4 also stops when the week is already past, after a single day. The other two
            // need the exact week and day, and otherwise run until the calendar ends or the steps
            // are used up.
            if (entry == 4)
                return d.week >= 5;
            if (entry == 5)
                return d.week == 7 && d.day == MATCH_DAY_1;
            return d.week == 48 && d.day == MATCH_DAY_0;
        };
        for (int step = 0; step < kMaxSteps; ++step) {
            PlayCareerDay(c, loses(c->GetCurMatchType()));
            // The date is tested after the move, so the day that was reached is left for the
            // player to play.
            if (!c->GoToNextMatchDay() || reached())
                break;
        }
        return;
    }
    for (int step = 0; step < kMaxSteps && c->GoToNextMatchDay(); ++step) {
        const CCalendar::MATCH_TYPE type = c->GetCurMatchType();
        // Stops before the day is played, so the league cup match is still ahead; entry 16 below
        // stops after its match instead.
        if (entry == 13 && type == CCalendar::LEAGUE_CUP)
            break;
        const bool mine = PlayCareerDay(c, loses(type));
        if (entry == 16 && mine && type == CCalendar::CHAMPIONS_CUP)
            break;
    }
}

bool CMLCheatMenu::Run(int entry)
{
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    IMatchRuler* r = m_pRuler;
    const bool career = m_nTourType == CL_MANAGER_CAREER || m_nTourType == CL_PLAYER_CAREER;
    // Evaluated again before every forced match, because each one may end the competition or use
    // up its rounds.
    auto playable = [&]() { return r && !r->IsWin() && !r->IsGameOver() && r->GetCurRound() < r->GetTotalRound(); };
    switch (entry) {
    case 2: // win the group stage
        if (!t || !t->IsCup() || !r)
            return false;
        while (playable() && !r->IsElimination())
            MakeMyTeamWin(r);
        break;
    case 3: { // win up to the final
        if (!r || career)
            return false;
        // Rounds count from 0, so the last one is the total minus 1. With 7 rounds and the current
        // one 2, four wins lead to round 6 and leave the final unplayed.
        int wins = r->GetTotalRound() - 1 - r->GetCurRound();
        for (; wins > 0 && playable(); --wins)
            MakeMyTeamWin(r);
        break;
    }
    case 6:
    case 7:
    case 8:
        if (career || !playable())
            return false;
        // Entry 6 gives 4-0, entry 7 gives 0-4 and entry 8 gives 4-4.
        SetMatchScore(r, entry == 7 ? 0 : 4, entry == 6 ? 0 : 4);
        break;
    case 9:
    case 10:
    case 15: {
        // A non-null bl implies a tournament, which is why t is used on the next line without a
        // test.
        CBecomeLegend* bl = m_nTourType == CL_PLAYER_CAREER && t ? t->GetBecomeLegend() : nullptr;
        CBecomeLegendPlayer* hero = bl ? t->GetBaLHero() : nullptr;
        if (!bl || !hero)
            return false;
        if (entry == 10)
            bl->m_bGrowFast = 1;
        else if (entry == 15)
            bl->m_bGoalAssistKing = 1;
        else
            hero->m_nLegendPoints += 1000;
        break;
    }
    case 11: { // every achievement shown by the trophy view, which comes back here
        CMyAchievement* tracker = m_pGame ? m_pGame->GetAchievement() : nullptr;
        if (m_nTourType != CL_PLAYER_CAREER || !tracker)
            return false;
        tracker->SetNextMenuID(MENU_ML_CHEAT);
        tracker->CheatViewTrophies();
        m_pGame->SetGameState(CGameState::GS_TROPHY);
        return true;
    }
    case 0:
    case 1:
    case 4:
    case 5:
    case 12:
    case 13:
    case 14:
    case 16: {
        // Hides the bool of the same name above. The cast gives null for a ruler that is not a
        // career's, and the entry is then refused; entries 0 and 1 also need their own kind of
        // career.
        auto* career = dynamic_cast<CComposeMatchRuler*>(r);
        if (!career || (entry == 0 && m_nTourType != CL_MANAGER_CAREER) || (entry == 1 && m_nTourType != CL_PLAYER_CAREER))
            return false;
        WalkCareer(career, entry);
        break;
    }
    default:
        return false;
    }
    // A forced result is saved as a played one would be.
    if (t)
        t->AutoSaveTournament();
    return true;
}

void CMLCheatMenu::ReturnToHub()
{
    m_pFactory->ChangeMenu(m_nTourType == CL_MANAGER_CAREER ? MENU_MASTER_LEAGUE
                           : m_nTourType == CL_PLAYER_CAREER ? MENU_BECOME_LEGEND
                                                            : MENU_CUP_LEAGUE_MAIN,
                           0, 0);
}

void CMLCheatMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    // With no cell chosen Run is skipped. The Exit cell has no case in Run, so it is refused there
    // and simply falls through to the return to the hub.
    if (m_nCurrentItem >= 0 && m_nCurrentItem < kEntries && !Run(m_nCurrentItem))
        GV_LOG_DEBUG("[CMLCheatMenu] entry %d does not fit competition kind %d", m_nCurrentItem, m_nTourType);
    m_nCurrentItem = -1;
    ReturnToHub();
}

void CMLCheatMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    ReturnToHub();
}

void CMLCheatMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    g->SetARGBColor(0x80000000);
    g->FillRect(0, 0, MenuStyle::kScreenW, MenuStyle::kScreenH);
    g->SetARGBColor(0xFFFFFFFF);
}

void CMLCheatMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    char name[8];
    for (int i = 0; i < kEntries; ++i) {
        // The longest name, e19, fits the buffer; a cell missing from the layout is skipped.
        std::snprintf(name, sizeof name, "e%d", i);
        const MenuLayoutEntry* e = GetAreaLayout(FindArea(name));
        if (!e)
            continue;
        const bool lit = i == m_nCurrentItem || GetFocusArea() == FindArea(name);
        g->SetARGBColor(lit ? 0xC0FF0000 : 0xC0FFFF00);
        g->FillRect(e->x, e->y, e->w, e->h);
        g->SetARGBColor(0xFF000000);
        g->DrawRect(e->x, e->y, e->w - 1, e->h - 1);
        Text(g, Font(FONT_SMALL), kMLCheatTitle[i], e->x + e->w / 2, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
             0xFF000000);
    }
    g->SetARGBColor(0xFFFFFFFF);
}
