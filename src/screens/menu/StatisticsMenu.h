#pragma once
// CStatisticsMenu (menu 25): the screen every match ends on, shown over the paused match at the
// end of every period that another period follows and after the final whistle. Page 0 shows the
// two teams' statistics, page 1 every participant's match rating (a window of seven per team that
// scrolls). Going on after a period resumes the match with the next period's kick-off (GoBack);
// going on after the final whistle hands the match over to the competition (the current ruler, the
// player career's records, an online match's history record) and chooses the next screen: the
// round results in a competition or career, the online league's hub, or the result screen after a
// single or multiplayer match. Opened from the online league's hub (factory mode 10) it shows the
// last league match again and only leads back there.
//
// StatisticsMenu.cpp holds the screen; MatchHandOver.cpp the hand-over after the final whistle.

#include "screens/menu/Menu.h"

#include <cstdint>

class CBecomeLegend;
class CTeam;

// Ratings are hundredths on 550..1000, shown with one decimal: 655 reads 6.6.
void splitPlayerScore(int rating, int& whole, int& tenth);

class CStatisticsMenu : public CMenu {
public:
    // The rating line of a ranked online match that is over.
    bool ShowsOnlineRating() const;
    static constexpr int kWindow = 7;
    static constexpr int kHeroId = 5229;
    // Touch variants: 0 after a match, 1 viewed from the online league's hub.
    enum { VARIANT_MATCH = 0, VARIANT_VIEW = 1 };

    explicit CStatisticsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateKeypad() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override { DownScoreIndex(m_nCurrentItem); }
    void OnItemMoveDown() override { UpScoreIndex(m_nCurrentItem); }
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void OnItemPressed() override {}
    void OnKeyBack() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void FollowSession() override;

    void initializeScoreIndex();
    // Scroll one team's rating list one participant up (Down...) or down (Up...).
    void DownScoreIndex(int team);
    void UpScoreIndex(int team);
    // Hands the played match to the current ruler, in the order the rulers expect.
    void SetMyMatchValue(bool nationalMatch);
    void ClearCardAndInjuryInfo();
    void UpdateDataFromMPManager();

    // Growth points the player career's hero earns for a match rating.
    static int GrowthPointsForRating(int rating);
    // Writes an online name into the match-history record's 16-byte field: at most 15
    // characters and always a terminator (a profile name may fill 16 bytes without one).
    static void PutHistoryName(uint8_t* field, const char* name);
    // Team 0's share of the possession in percent (0..100) from the two possession times.
    static int PossessionPercent(int time0, int time1);

    int GetPage() const { return m_nStatPage; }
    bool IsViewOnly() const { return m_bViewOnly; }
    bool IsWaitingForPeer() const { return m_bWaitingForPeer; }
    int GetHeroRating() const { return m_nHeroRating; }
    int GetSavedCvCRate() const { return m_nSavedCvCRate; }
    int GetWindowEntry(int team, int row) const { return m_aRatingWindow[team & 1][row]; }
    int GetFirstParticipant(int team) const { return m_aFirstParticipant[team & 1]; }
    int GetLastParticipant(int team) const { return m_aLastParticipant[team & 1]; }

private:
    // The player career's own bookkeeping after his match (growth, season record, man of the
    // match, a place in the eleven).
    void HandOverPlayerCareer(CBecomeLegend* career);
    // An online match outside a competition: the match-history record.
    void WriteMatchHistory();
    // The next period, or the hand-over of a finished match and the next screen.
    void LeaveToMenus(int menu);
    void drawPlayerScore(class CGraphics* g);
    void DrawTeamStatistics(class CGraphics* g);
    bool MatchOver() const;
    void DrawOnlineRating(CGraphics* g);
    CTeam* Team(int side) const;

    int m_nStatPage;
    bool m_bViewOnly = false;
    bool m_bWaitingForPeer = false;
    bool m_bPeerConfirmed = false;
    bool m_bRatingLogged = false;
    int m_aRatingWindow[2][kWindow] = {};
    int m_aFirstParticipant[2] = {};
    int m_aLastParticipant[2] = {};
    int m_nSavedCvCRate = 0;
    int m_nHeroRating = 0;
    // The online league's last match when viewed from its hub: teams and goals.
    int m_aViewTeam[2] = {};
    int m_aViewGoals[2] = {};
};
