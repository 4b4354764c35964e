/*
 * Shows the match figures at a break or at full time, then the player ratings, and decides where
 * play goes from there. OnEnter sets up either the view of the league's last match or the live
 * match; GoNext turns from page 0 to page 1 and later leaves, while GoBack resumes a match that is
 * not over. Page 1 draws from a window of squad slots per team, which initializeScoreIndex fills
 * and the two index methods shift. In a session, GoNext sets m_bWaitingForPeer, and
 * UpdateDataFromMPManager calls GoNext again once m_bPeerConfirmed is set.
 */
#include "screens/menu/StatisticsMenu.h"

#include "link/service/ProfileManager.h"
#include "link/net/MPM3State.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/CLType.h"
#include "competition/DataBase.h"
#include "competition/GVLeagueRuler.h"
#include "competition/IMatchRuler.h"
#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/Graphics.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/PeriodBreak.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/MenuShared.h"
#include "engine/MenuStyle.h"
#include "screens/menu/TrophyDisplayMenu.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>

GV_MENU_SCREEN(MENU_STATISTICS, CStatisticsMenu);

namespace {


constexpr int kTextRatings = 1479;
constexpr int kTextDecimal = 1624;
constexpr int kTextViewTitle = 1653;
constexpr int kTextContinue = 1664;
constexpr int kTextHidden = 1;
// Indexed by the row number of the switch in DrawTeamStatistics; -1 marks the two rows that show a
// coloured card instead of a caption.
const int kStatsRowLabel[8] = {187, 188, 189, 190, 191, -1, -1, 192};

// Geometry of the two pages (landscape pixels); the scroll buttons of page 1 are the touch areas
// of the screen's source.
constexpr int kStatsPanelX = 40, kStatsPanelW = 400;
constexpr int kStatsHeaderY = 44;
constexpr int kStatsRowY = 92, kStatsRowPitch = 22, kStatsRowH = 20;
constexpr int kRatingRowY = 96, kRatingPitch = 19, kRatingH = 17;
constexpr int kStatsColumnX[2] = {52, 244};
constexpr int kStatsColumnW = 184;
constexpr int kFooterY = 306;
// The rating line of a ranked online match, between the panel and the footer.
constexpr int kOnlineRatingY = 290;
constexpr int kTextOnlineRating = 1750;
// The session's countdown: centred above the panel, where it covers neither the table's last row
// nor the rating line and footer below it.
constexpr int kCountDownX = 217, kCountDownY = 14;
constexpr uint32_t kStatsYellowCard = 0xFFF2C230;
constexpr uint32_t kRedCard = 0xFFD9413A;

// Indexed by side, then direction, with 0 for up.
const char* const kScrollArea[2][2] = {{"up0", "down0"}, {"up1", "down1"}};

// The 16-byte name of a squad record, terminated.
void RecordNameOf(const _PlayerDataBase& record, char (&out)[kDBNameLength + 1])
{
    std::memcpy(out, record.name, kDBNameLength);
    out[kDBNameLength] = 0;
}

} // namespace

// Turns a rating in hundredths into a whole part and one decimal, rounding to the nearest tenth.
// Adding 5 before both divisions lets the carry reach the whole part: 678 gives 6 and 8, while 695
// becomes 700 and gives 7 and 0.
void splitPlayerScore(int rating, int& whole, int& tenth)
{
    whole = (rating + 5) / 100;
    tenth = ((rating + 5) % 100) / 10;
}

// Divides by a hundredth of the total, so 3000 against 2000 gives 3000 / 50 = 60. The divisor is
// at least 1, which avoids a division by zero before any possession is counted. With very small
// times the quotient can pass 100, for instance 199 against 0 gives 199 / 1, hence the clamp.
int CStatisticsMenu::PossessionPercent(int time0, int time1)
{
    int total = (time0 + time1) / 100;
    if (total < 1)
        total = 1;
    const int p = time0 / total;
    return p < 0 ? 0 : p > 100 ? 100 : p;
}

// Takes the rating in hundredths. Each limit belongs to the step above it: 649 earns 25 points and
// 650 earns 30.
int CStatisticsMenu::GrowthPointsForRating(int rating)
{
    if (rating < 600)
        return 20;
    if (rating < 650)
        return 25;
    if (rating < 700)
        return 30;
    if (rating < 750)
        return 50;
    if (rating < 800)
        return 60;
    return 80;
}

CStatisticsMenu::CStatisticsMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_nStatPage(0)
{
    m_bNextShown = false;
    m_bBackShown = false;
    SetMenuSFXFlag(32);
    // The two items are the two teams; m_nCurrentItem picks the list that scrolls on page 1.
    m_nItemCount = 2;
}

// The mask keeps the index at 0 or 1. The result is null without an AI manager or team manager, so
// callers test it before use.
CTeam* CStatisticsMenu::Team(int side) const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    return ai && ai->GetTeamManager() ? &ai->GetTeamManager()->m_Team[side & 1] : nullptr;
}

bool CStatisticsMenu::MatchOver() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    return ai && ai->GetTeamManager() && ai->GetTeamManager()->CanEndMatch();
}

void CStatisticsMenu::OnEnter()
{
    // Coming back from the feed keeps the page, the windows and the waiting flags as they were.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    const int mode = m_pFactory->GetFactoryMode();
    m_nStatPage = 0;
    m_bRatingLogged = false;
    // Both conditions are needed: in league mode, arriving from anywhere but the hub counts as the
    // end of a match, without a back button.
    m_bViewOnly = mode == FACTORY_MODE_GV_LEAGUE && m_pFactory->GetPreMenuID() == MENU_GV_LEAGUE_MAIN;
    m_bBackShown = m_bViewOnly;
    m_bTickerShown = m_bViewOnly;
    m_nTouchVariant = m_bViewOnly ? VARIANT_VIEW : VARIANT_MATCH;
    m_nCurrentItem = 0;
    m_nPreviousItem = 0;

    StartSessionCountDown(kCountDownY, kCountDownX);

    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CTournament* tournament = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Reports the final score with the user's own goals first. The side comes from the session,
    // else from the ruler, else it is 0: a user playing away in a 1-2 match reports 2 and 1.
    if (tm && tm->CanEndMatch() && mode != FACTORY_MODE_GV_LEAGUE) {
        int side = 0;
        if (m_pMPManager)
            side = GetTeamIDInCurrentState();
        else if (tournament && tournament->IsInTournament() && CTournament::GetCurTournament())
            side = CTournament::GetCurTournament()->IsHomeTeam() ? 0 : 1;
        if (CMyAchievement* achievements = m_pGame->GetAchievement())
            achievements->EndMatch(tm->m_Team[side].m_iGoals, tm->m_Team[1 - side].m_iGoals);
    }

    // A team of -1 means there is no stored match; DrawTeamStatistics then leaves out that side's
    // flag and name.
    m_aViewTeam[0] = m_aViewTeam[1] = -1;
    m_aViewGoals[0] = m_aViewGoals[1] = 0;
    if (mode == FACTORY_MODE_GV_LEAGUE) {
        // The online league's last match, as its ruler keeps it.
        auto* league = dynamic_cast<CGVLeagueRuler*>(CTournament::GetCurTournament());
        // The cast gives null when the current competition is not this league, and the view then
        // keeps its empty values.
        if (league && tm) {
            const int32_t* s = league->GetLastMatchStatistics();
            for (int side = 0; side < 2; ++side) {
                // The stored figures overwrite the counters of the live teams, because
                // DrawTeamStatistics reads its rows from there. Side 1 starts kStatisticsPerSide
                // values after side 0.
                CTeam& t = tm->m_Team[side];
                const int32_t* v = s + side * CGVLeagueRuler::kStatisticsPerSide;
                t.m_iShootCount = int16_t(v[0]);
                t.m_iDangerShootCount = int16_t(v[1]);
                t.m_iCornerCount = int16_t(v[2]);
                t.m_iFoulCount = int16_t(v[3]);
                t.m_iRedCards = v[4];
                t.m_iPossessionTime = v[5];
            }
            // GoNext advances the round once a league match is over, so the last one played is one
            // behind the counter. Before the first round this is -1 and the test below skips it.
            const int round = league->GetCurRound() - 1;
            const auto& rounds = league->GetMatchResults();
            if (round >= 0 && round < int(rounds.size()) && !rounds[round].empty()) {
                const MatchResult& r = rounds[round][0];
                m_aViewTeam[0] = r.homeTeam;
                m_aViewTeam[1] = r.awayTeam;
                m_aViewGoals[0] = r.homeGoals;
                m_aViewGoals[1] = r.awayGoals;
            }
        }
    } else {
        initializeScoreIndex();
    }

    // The ratio is read before the reset because GoBack puts it back when play resumes.
    m_nSavedCvCRate = ai ? ai->GetCvCUpdateRatio() : 1;
    if (ai)
        ai->ResetCvCUpdateRatio();
    m_bPeerConfirmed = false;
    m_nHeroRating = 0;
    m_bWaitingForPeer = false;
}

void CStatisticsMenu::OnExit()
{
    // The view opened from the hub leaves the league mode in force, as the hub it returns to
    // belongs to that mode.
    if (!m_bViewOnly)
        m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    m_nStatPage = 0;
}

// Fills each team's window with the first squad slots that have played and notes the first and
// last participants for the scroll arrows. With a window of three and participants 0, 2, 5 and 7,
// the window is 0, 2, 5, the first is 0 and the last 7.
void CStatisticsMenu::initializeScoreIndex()
{
    for (int side = 0; side < 2; ++side) {
        for (int j = 0; j < kWindow; ++j)
            m_aRatingWindow[side][j] = 0;
        m_aFirstParticipant[side] = 0;
        m_aLastParticipant[side] = 0;
        const CTeam* team = Team(side);
        if (!team)
            continue;
        int j = 0;
        for (int k = 0; k < CTeam::kSquadSize; ++k) {
            // Substitutes who stayed on the bench are passed over, so the slot numbers in a window
            // may have gaps.
            if (!team->m_SquadSlot[k].hasPlayed)
                continue;
            if (j == 0)
                m_aFirstParticipant[side] = k;
            if (j < kWindow) {
                m_aRatingWindow[side][j] = k;
                ++j;
                // A window that is not full ends on its last participant.
                m_aLastParticipant[side] = k;
            } else {
                m_aLastParticipant[side] = k;
            }
        }
    }
}

// Moves the window one participant towards lower slot numbers: 2, 5, 7 becomes 0, 2, 5 when slot 1
// has not played. At the top the search finds nobody, and neither the window nor the sound
// changes.
void CStatisticsMenu::DownScoreIndex(int team)
{
    team &= 1;
    const CTeam* t = Team(team);
    if (!t)
        return;
    for (int k = m_aRatingWindow[team][0] - 1; k >= 0; --k) {
        if (!t->m_SquadSlot[k].hasPlayed)
            continue;
        // Copies from the bottom row upwards, so each value is moved before its place is
        // overwritten.
        for (int j = kWindow - 1; j > 0; --j)
            m_aRatingWindow[team][j] = m_aRatingWindow[team][j - 1];
        m_aRatingWindow[team][0] = k;
        PlaySound(SFX_BROWSE);
        return;
    }
}

// The counterpart towards higher slot numbers: from 0, 2, 5 the search starts at 6, finds 7 and
// leaves 2, 5, 7. Here the rows are copied from the top down for the same reason.
void CStatisticsMenu::UpScoreIndex(int team)
{
    team &= 1;
    const CTeam* t = Team(team);
    if (!t)
        return;
    for (int k = m_aRatingWindow[team][kWindow - 1] + 1; k < CTeam::kSquadSize; ++k) {
        if (!t->m_SquadSlot[k].hasPlayed)
            continue;
        for (int j = 0; j < kWindow - 1; ++j)
            m_aRatingWindow[team][j] = m_aRatingWindow[team][j + 1];
        m_aRatingWindow[team][kWindow - 1] = k;
        PlaySound(SFX_BROWSE);
        return;
    }
}

// Forwards to the free function of the same name. The leading :: is needed, since the plain name
// would find this method, which takes no argument.
void CStatisticsMenu::ClearCardAndInjuryInfo()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    ::ClearCardAndInjuryInfo(ai ? ai->GetDevice() : nullptr);
}

// Handles at most one key per call, with pause before confirm and confirm before the arrows.
void CStatisticsMenu::UpdateKeypad()
{
    CKeypad* keypad = m_pGame ? m_pGame->GetKeypad(0) : nullptr;
    if (!keypad)
        return;
    if (keypad->IsKeyPressed(KEY_PAUSE)) {
        OnKeyBack();
        return;
    }
    if (keypad->IsKeyPressed(KEY_CONFIRM)) {
        PlaySound(SFX_CONFIRM);
        GoNext();
        return;
    }
    if (m_nStatPage != 1)
        return;
    // Page 1: left and right choose the team whose list the up and down keys scroll.
    if (keypad->IsKeyPressed(KEY_LEFT) || keypad->IsKeyPressed(KEY_RIGHT)) {
        m_nPreviousItem = m_nCurrentItem;
        m_nCurrentItem = keypad->IsKeyPressed(KEY_RIGHT) ? 1 : 0;
    } else if (keypad->IsKeyPressed(KEY_UP)) {
        OnItemMoveUp();
    } else if (keypad->IsKeyPressed(KEY_DOWN)) {
        OnItemMoveDown();
    }
}

void CStatisticsMenu::OnKeyBack()
{
    // Only the view from the league hub has a way back; after a match the screen goes on.
    if (m_bViewOnly) {
        PlaySound(SFX_BACK);
        GoBack();
    }
}

// Outside league mode the whole screen is a button that acts when the finger lifts. Page 1 makes
// an exception for the scroll areas, so they have to be tested before the tap counts as going on.
void CStatisticsMenu::UpdateTouchpad()
{
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_GV_LEAGUE) {
        CMenu::UpdateTouchpad();
        return;
    }
    CTouchpad* touchpad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!touchpad || !touchpad->IsUp())
        return;
    if (m_nStatPage == 0) {
        PlaySound(SFX_CONFIRM);
        GoNext();
        return;
    }
    const _TouchPoint p = touchpad->GetPosition();
    const _TouchList* list = GetCurrentTouchList();
    // The count is capped at the size of the array before it is used as a loop bound.
    const int count = list ? (list->count < _TouchList::kMaxAreas ? list->count : _TouchList::kMaxAreas) : 0;
    // Runs backwards, so where areas overlap the one later in the list wins.
    for (int i = count - 1; i >= 0; --i) {
        const _TouchArea& a = list->areas[i];
        if (!a.Contains(p.x, p.y))
            continue;
        m_nPreviousItem = m_nCurrentItem;
        // An area starting right of the screen's middle belongs to team 1. The choice is made
        // before the scroll call, because the move acts on the current team.
        m_nCurrentItem = a.x > 240 ? 1 : 0;
        if (a.action == ACTION_UP)
            OnItemMoveUp();
        else if (a.action == ACTION_DOWN)
            OnItemMoveDown();
        return;
    }
    PlaySound(SFX_CONFIRM);
    GoNext();
}

// Has two uses: in league mode it returns to the hub, otherwise it restarts a match paused under
// this menu. GoNext calls it too when the match is not over.
void CStatisticsMenu::GoBack()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_GV_LEAGUE) {
        m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
        ClearCardAndInjuryInfo();
        return;
    }
    CGameState* state = m_pGame ? m_pGame->GetCurrenState() : nullptr;
    // The next period starts just when the match really is held under a menu, so a call in another
    // state does not kick off a period.
    if (ai && state && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH &&
        state->GetState() == CGameState::STATE_UNDER_MENU) {
        state->SetState(CGameState::STATE_RUNNING);
        // The multiplayer child waits for the host's kick-off.
        StartNextPeriod(ai, !m_pMPManager || m_pMPManager->IsHost());
    }
    if (ai)
        ai->SetCvCUpdateRatio(m_nSavedCvCRate);
}

// Completes the agreement between the two devices after a press has set m_bWaitingForPeer. Until
// then neither branch does anything.
void CStatisticsMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager)
        return;
    CMPM3State* cur = m_pMPManager->GetCurMPState();
    if (m_pMPManager->IsCurrentMPState(MPM3_STATE_RESULT)) {
        auto* result = static_cast<CMPM3State_Result*>(cur);
        // The vote is set again on each call while this device waits.
        if (m_bWaitingForPeer)
            result->SetOwnVoteA(1);
        if (m_bWaitingForPeer && !m_bPeerConfirmed && result->GetVoteA(0) && result->GetVoteA(1)) {
            // Has to be set before GoNext, which returns at once while it is waiting without
            // confirmation.
            m_bPeerConfirmed = true;
            GoNext();
        }
    } else if (m_pMPManager->IsCurrentMPState(MPM3_STATE_KICKOFF)) {
        // A session already in its kick-off state counts as agreement for the child, which may not
        // have seen both votes in the result state.
        if (!m_pMPManager->IsHost() && m_bWaitingForPeer && !m_bPeerConfirmed) {
            m_bPeerConfirmed = true;
            GoNext();
        }
    }
}

void CStatisticsMenu::LeaveToMenus(int menu)
{
    // A new achievement is announced first; the announcement goes on to the same screen.
    if (m_pMPManager || !CTrophyDisplayMenu::AnnounceBefore(m_pGame, menu)) {
        m_pFactory->ChangeMenu(menu, 0, 0);
        m_pGame->SetGameState(CGameState::GS_MENU);
    }
    ClearCardAndInjuryInfo();
}

// Each test narrows down the exit: page turn, agreement in a session, then the kind of match.
// Where the match is not over, competition and friendly paths both end in GoBack, which starts the
// next period.
void CStatisticsMenu::GoNext()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int mode = m_pFactory->GetFactoryMode();
    // Further presses have no effect until the other device has confirmed.
    if (m_bWaitingForPeer && !m_bPeerConfirmed)
        return;
    // The ratings page follows the figures only in the handover state, and is left out in league
    // mode and after a shoot-out period. The windows are rebuilt here so that players who came on
    // since entry are included.
    if (m_nStatPage == 0 && tm && tm->m_ShareStatus.matchState == MATCH_STATE_HANDOVER &&
        mode != FACTORY_MODE_GV_LEAGUE && tm->m_ShareStatus.period != PERIOD_SHOOTOUT) {
        m_nStatPage = 1;
        initializeScoreIndex();
        return;
    }
    if (m_pMPManager) {
        if (m_pMPManager->IsCurrentMPState(MPM3_STATE_RESULT)) {
            // The child starts waiting here if the first vote is missing. The host passes on and
            // is stopped by the wait further down.
            if (!m_pMPManager->IsHost()) {
                auto* result = static_cast<CMPM3State_Result*>(m_pMPManager->GetCurMPState());
                if (!result->GetVoteA(0) && !m_bPeerConfirmed) {
                    m_bWaitingForPeer = true;
                    return;
                }
            }
        } else if (!m_pMPManager->IsCurrentMPState(MPM3_STATE_KICKOFF)) {
            // In any other session state the press is ignored and the screen stays.
            return;
        }
    }

    // Reached by every way out that gets past the tests above, including the start of the next
    // period. Playback is stopped before the effects are unloaded.
    if (CSoundManager* sound = m_pGame->GetSoundManager()) {
        sound->Stop();
        sound->UnloadAllEffect();
    }
    if (tm && tm->CanEndMatch())
        GV_LOG_INFO("[CStatisticsMenu] full time: %d-%d", tm->m_Team[0].m_iGoals, tm->m_Team[1].m_iGoals);
    if (mode == FACTORY_MODE_SHOOT_OUT) {
        LeaveToMenus(MENU_REMATCH);
        return;
    }
    if (mode == FACTORY_MODE_GV_LEAGUE) {
        m_pFactory->ChangeMenu(MENU_GV_LEAGUE_MAIN, 0, 0);
        ClearCardAndInjuryInfo();
        return;
    }
    CTournament* tournament = m_pGame->GetTournament();
    const bool inTournament = tournament && tournament->IsInTournament();
    // Stays -1 outside a tournament, so none of the career or league tests below can match.
    const int kind = inTournament ? tournament->GetCurTourType() : -1;
    const bool over = MatchOver();
    if (kind == CL_MANAGER_CAREER || kind == CL_PLAYER_CAREER || kind == CL_GV_LEAGUE) {
        if (!over) {
            GoBack();
            return;
        }
        CMyAchievement* achievements = m_pGame->GetAchievement();
        // A player career hands its result over through the legend object; the other two kinds
        // record it with SetMyMatchValue.
        if (kind == CL_PLAYER_CAREER) {
            HandOverPlayerCareer(CTournament::GetBecomeLegend());
        } else {
            SetMyMatchValue(false);
        }
        if (kind == CL_GV_LEAGUE) {
            // The round is advanced before the save, so the stored league already stands at the
            // next round.
            if (IMatchRuler* ruler = CTournament::GetCurTournament())
                ruler->IncRound();
            tournament->AutoSaveTournament();
            LeaveToMenus(MENU_GV_LEAGUE_MAIN);
            return;
        }
        // Reached by the manager and player careers; the league has returned above.
        if (achievements)
            achievements->UpdateAchievementInCupMode();
        LeaveToMenus(MENU_ALL_MATCH_RESULT);
        return;
    }
    // Cups, leagues and matches outside any competition.
    if (m_pMPManager && !m_bPeerConfirmed) {
        m_bWaitingForPeer = true;
        return;
    }
    if (!over) {
        GoBack();
        return;
    }
    if (inTournament) {
        SetMyMatchValue(false);
        initializeScoreIndex();
        LeaveToMenus(MENU_ALL_MATCH_RESULT);
        return;
    }
    // Match history is written for matches outside a competition and not for cups, leagues or
    // careers.
    WriteMatchHistory();
    // The result screen shows over the match scene and the game state stays, unless a new
    // achievement is announced first (not in a match against another device: its result screen
    // waits for both players, and the announcement follows when that screen is left).
    if (m_pMPManager || !CTrophyDisplayMenu::AnnounceBefore(m_pGame, MENU_REMATCH))
        m_pFactory->ChangeMenu(MENU_REMATCH, 0, 0);
    // Needed on this path because it does not go through LeaveToMenus, which clears them
    // elsewhere.
    ClearCardAndInjuryInfo();
}

// ---- drawing -----------------------------------------------------------------------------------

void CStatisticsMenu::DrawBG(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_GV_LEAGUE) {
        CMenu::DrawBG(g);
    } else if (m_bWaitingForPeer) {
        return;
    } else {
        // The paused match stays in sight behind a dimmed veil.
        g->SetARGBColor(0x80000000);
        g->FillRect(0, 0, kScreenW, kScreenH);
    }
    // The view starts 10 pixels lower to make room for its title and loses 10 in height, so the
    // bottom edge stays put: 44 + 232 and 54 + 222 both end at 276 on page 0.
    const int y = kStatsHeaderY + (m_bViewOnly ? 10 : 0);
    Panel(g, kStatsPanelX, y, kStatsPanelW, (m_nStatPage == 0 ? 232 : 240) - (m_bViewOnly ? 10 : 0));
    g->SetARGBColor(0xFFFFFFFF);
}

void CStatisticsMenu::DrawTitle(CGraphics* g)
{
    if (m_pFactory->GetFactoryMode() == FACTORY_MODE_GV_LEAGUE)
        CMenu::DrawTitle(g, kTextViewTitle);
}

void CStatisticsMenu::FollowSession() { UpdateDataFromMPManager(); }

void CStatisticsMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (m_bWaitingForPeer) {
        DrawWaiting(g, true);
        return;
    }
    if (m_nStatPage == 0)
        DrawTeamStatistics(g);
    else
        drawPlayerScore(g);
    if (ShowsOnlineRating())
        DrawOnlineRating(g);
    // The hint is left out in league mode, where UpdateTouchpad does not treat a tap anywhere as
    // going on.
    if (m_pFactory->GetFactoryMode() != FACTORY_MODE_GV_LEAGUE)
        Text(g, Font(FONT_SMALL), kTextContinue, kScreenW / 2, kFooterY, CGraphics::HCENTER | CGraphics::VCENTER,
             kTextSecondary);
}

// All three conditions must hold, so the line stays hidden at half time even in a ranked match.
bool CStatisticsMenu::ShowsOnlineRating() const
{
    // Only a ranked lobby match changes the rating.
    return OnlineSession().IsServiceOpen() && Lobby().m_nMatchState == ONLINE_MATCH_RANKED && MatchOver();
}

void CStatisticsMenu::DrawOnlineRating(CGraphics* g)
{
    using namespace MenuStyle;
    CProfileManager* profiles = Lobby().GetProfileManager();
    const CPlayerProfile* own = profiles ? profiles->GetProfile(-1) : nullptr;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    const CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int change = tm ? tm->m_iOnlineResult : 0;
    const int y = kOnlineRatingY;
    Row(g, kStatsPanelX + 12, y - 10, kStatsPanelW - 24, 20, false);
    // sizeof does not evaluate its operand, so this holds even when own is null. The extra zeroed
    // byte ends a name that fills its whole field.
    char name[sizeof own->name + 1] = {};
    if (own)
        std::memcpy(name, own->name, strnlen(own->name, sizeof own->name));
    // An online name (15 characters at most) fits the small font's half of the line.
    Text(g, Font(FONT_SMALL), name, kStatsPanelX + 20, y, CGraphics::LEFT | CGraphics::VCENTER, kText);
    char text[64];
    // The plus sign is added by hand, as %d writes just the minus: 12 shows as +12, -8 as -8 and 0
    // without a sign.
    std::snprintf(text, sizeof text, "%s: %s%d", StringInGame::GetText(kTextOnlineRating), change > 0 ? "+" : "",
                  change);
    Text(g, Font(FONT_SMALL), text, kStatsPanelX + kStatsPanelW - 20, y, CGraphics::RIGHT | CGraphics::VCENTER,
         change > 0 ? kGreen : change < 0 ? kRed : kText);
    // Drawing repeats every frame, so the flag keeps this to one log line per visit; OnEnter
    // clears it.
    if (!m_bRatingLogged) {
        m_bRatingLogged = true;
        GV_LOG_INFO("[CStatisticsMenu] rating line: %s, %s", name, text);
    }
}

void CStatisticsMenu::DrawTeamStatistics(CGraphics* g)
{
    using namespace MenuStyle;
    const int dy = m_bViewOnly ? 10 : 0;
    const bool view = m_pFactory->GetFactoryMode() == FACTORY_MODE_GV_LEAGUE;
    // In shoot-out mode the rows keep their captions, but each figure is replaced by a fixed text.
    const bool hidden = m_pFactory->GetFactoryMode() == FACTORY_MODE_SHOOT_OUT;
    CTeam* t0 = Team(0);
    CTeam* t1 = Team(1);
    int team[2] = {t0 ? t0->m_iTeamID : -1, t1 ? t1->m_iTeamID : -1};
    int goals[2] = {t0 ? t0->m_iGoals : 0, t1 ? t1->m_iGoals : 0};
    // The live teams may not be those of the stored match, so the identities and goals come from
    // what OnEnter saved.
    if (view) {
        team[0] = m_aViewTeam[0];
        team[1] = m_aViewTeam[1];
        goals[0] = m_aViewGoals[0];
        goals[1] = m_aViewGoals[1];
    }

    // Header: the two flags, the short names and the score.
    const int hy = kStatsHeaderY + dy + 8;
    for (int side = 0; side < 2; ++side) {
        if (team[side] < 0)
            continue;
        // The right flag is placed by its left edge, so its width is taken off to give the same
        // 12-pixel margin as on the left.
        m_pFactory->DrawFlag(g, team[side], side == 0 ? kStatsPanelX + 12 : kStatsPanelX + kStatsPanelW - 12 - CMenuFactory::kFlagW, hy);
        Text(g, Font(FONT_TITLE), CDataBase::GetTeamAbbrName(team[side]), side == 0 ? 160 : 320, hy + 16,
             CGraphics::HCENTER | CGraphics::VCENTER, kText);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d", goals[0]);
    Text(g, Font(FONT_TITLE), text, 214, hy + 16, CGraphics::HCENTER | CGraphics::VCENTER, kGold);
    Text(g, Font(FONT_TITLE), MenuText::kScoreSeparator, 240, hy + 16, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    std::snprintf(text, sizeof text, "%d", goals[1]);
    Text(g, Font(FONT_TITLE), text, 266, hy + 16, CGraphics::HCENTER | CGraphics::VCENTER, kGold);

    // The header can be drawn without the teams, but every row below reads both.
    if (!t0 || !t1)
        return;
    const int p = PossessionPercent(t0->m_iPossessionTime, t1->m_iPossessionTime);
    for (int row = 0; row < 8; ++row) {
        const int y = kStatsRowY + dy + row * kStatsRowPitch;
        Row(g, kStatsPanelX + 12, y, kStatsPanelW - 24, kStatsRowH, false);
        const int cy = y + kStatsRowH / 2;
        if (kStatsRowLabel[row] >= 0)
            Text(g, Font(FONT_SMALL), kStatsRowLabel[row], 240, cy, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        else {
            g->SetARGBColor(row == 5 ? kStatsYellowCard : kRedCard);
            g->FillRect(235, cy - 6, 10, 13);
        }
        for (int side = 0; side < 2; ++side) {
            const CTeam& t = side == 0 ? *t0 : *t1;
            switch (row) {
            case 0: std::snprintf(text, sizeof text, "%d (%d)", t.m_iShootCount, t.m_iDangerShootCount); break;
            case 1: std::snprintf(text, sizeof text, "%d", t.m_iCornerCount); break;
            case 2: std::snprintf(text, sizeof text, "%d", t.m_iFreeKickCount); break;
            case 3: std::snprintf(text, sizeof text, "%d", t.m_iFoulCount); break;
            case 4: std::snprintf(text, sizeof text, "%d (%d)", t.m_iOffsideCount, t.m_iPenaltyCount); break;
            case 5: std::snprintf(text, sizeof text, "%d", t.m_iYellowCards); break;
            case 6: std::snprintf(text, sizeof text, "%d", t.m_iRedCards); break;
            // The away share is the rest to 100, so the two always add up despite rounding: 2000
            // against 1000 gives 66 and 34.
            default: std::snprintf(text, sizeof text, "%d%%", side == 0 ? p : 100 - p); break;
            }
            const char* shown = hidden ? StringInGame::GetText(kTextHidden) : text;
            Text(g, Font(FONT_BODY), shown, side == 0 ? 110 : 370, cy, CGraphics::HCENTER | CGraphics::VCENTER, kText);
        }
    }
}

// Follows two steps of indexing: a window row holds a squad entry, and that entry's current value
// is the slot used for the number, name and rating.
void CStatisticsMenu::drawPlayerScore(CGraphics* g)
{
    using namespace MenuStyle;
    const int dy = m_bViewOnly ? 10 : 0;
    Text(g, Font(FONT_BUTTON), kTextRatings, 240, kStatsHeaderY + dy + 16, CGraphics::HCENTER | CGraphics::VCENTER, kText);
    // Set only on the child in the result state; its figures are then read from the session
    // instead of the local score.
    auto* result = m_pMPManager && m_pMPManager->IsCurrentMPState(MPM3_STATE_RESULT) && !m_pMPManager->IsHost()
                       ? static_cast<CMPM3State_Result*>(m_pMPManager->GetCurMPState())
                       : nullptr;
    const char* decimal = StringInGame::GetText(kTextDecimal);
    for (int side = 0; side < 2; ++side) {
        CTeam* team = Team(side);
        if (!team)
            continue;
        const int x = kStatsColumnX[side];
        // The team's short name over its column, gold while the keys scroll it.
        Text(g, Font(FONT_SMALL), CDataBase::GetTeamAbbrName(team->m_iTeamID), x + kStatsColumnW / 2, kRatingRowY + dy - 14,
             CGraphics::HCENTER | CGraphics::VCENTER, m_nCurrentItem == side ? kGold : kTextSecondary);
        for (int row = 0; row < kWindow; ++row) {
            const int entry = m_aRatingWindow[side][row];
            if (entry < 0 || entry >= CTeam::kSquadSize || !team->m_SquadSlot[entry].hasPlayed)
                continue;
            // The remainder keeps the slot inside the player records whatever the entry holds.
            const int slot = team->m_SquadSlot[entry].current % CTeam::kSquadSize;
            const int y = kRatingRowY + dy + row * kRatingPitch;
            Row(g, x, y, kStatsColumnW, kRatingH, false);
            const int cy = y + kRatingH / 2;
            char text[24];
            std::snprintf(text, sizeof text, "%d", slot + 1);
            Text(g, Font(FONT_SMALL), text, x + 20, cy, CGraphics::RIGHT | CGraphics::VCENTER, kTextSecondary);
            char name[kDBNameLength + 1];
            RecordNameOf(team->m_PlayerDataBase[slot], name);
            // Long names are cut at the rating's column rather than running into it.
            g->SetClip(x + 26, y, 116, kRatingH);
            Text(g, Font(FONT_SMALL), name, x + 28, cy, CGraphics::LEFT | CGraphics::VCENTER, kText);
            // The clip ends at x + 142, while the rating is drawn up to x + 176, so it has to be
            // lifted first.
            g->ResetClip();
            int whole = 0, tenth = 0;
            const int rating = team->GetPlyTotalScoreInOneMatch(slot);
            if (result) {
                // Both teams share one list, with side 1 following a full squad of side 0. These
                // values are in tenths, so 68 reads 6.8, whereas the local score is in hundredths
                // and goes through splitPlayerScore.
                const int b = result->GetRating(side * CTeam::kSquadSize + slot);
                whole = b / 10;
                tenth = b % 10;
            } else {
                splitPlayerScore(rating, whole, tenth);
            }
            if (team->m_PlayerDataBase[slot].playerId == kHeroId)
                m_nHeroRating = rating;
            std::snprintf(text, sizeof text, "%d%s%d", whole, decimal, tenth);
            Text(g, Font(FONT_BODY), text, x + kStatsColumnW - 8, cy, CGraphics::RIGHT | CGraphics::VCENTER, kGold);
        }
        // The scroll buttons, lit where the list goes on.
        for (int dir = 0; dir < 2; ++dir) {
            const MenuLayoutEntry* e = GetAreaLayout(FindArea(kScrollArea[side][dir]));
            if (!e)
                continue;
            // More rows exist upwards when the top row is not the first participant, and downwards
            // when the bottom row is not the last. With window 0, 2, 5 and last participant 7,
            // just the lower arrow is lit.
            const bool more = dir == 0 ? m_aRatingWindow[side][0] != m_aFirstParticipant[side]
                                       : m_aRatingWindow[side][kWindow - 1] != m_aLastParticipant[side];
            Row(g, e->x, e->y, e->w, e->h, false);
            const uint32_t c = more ? kTeal : kTextDisabled;
            g->SetARGBColor(c);
            const int cx = e->x + e->w / 2, cy = e->y + e->h / 2;
            for (int i = 0; i < 7; ++i) {
                const int w = 2 * i + 1;
                g->FillRect(cx - i, dir == 0 ? cy - 4 + i : cy + 3 - i, w, 1);
            }
            g->SetARGBColor(0xFFFFFFFF);
        }
    }
}
