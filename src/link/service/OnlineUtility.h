#pragma once
// The game's own web component for four small service operations: the lobby server's address
// (plain, or for a game invitation), the user's online state, the user's score in the online
// league (the GV league) and a page of that league's ranking. Progress is published through the
// session's status words (m_nState, m_nProcessState: 0 done, 1 busy, 2 failed), which the online
// menus poll. The online session makes the one instance with the service, registers the lobby
// controller as its observer and pumps it every frame.
#include "competition/GVLeagueRuler.h"
#include "link/service/VXPlayerWebComponent.h"

class COnlineSession;

class COnlineUtility : public CVXPlayerWebComponent {
public:
    static constexpr int kPageRows = 10;
    // The ten rows of the current page, then the user's own row.
    static constexpr int kOwnRow = kPageRows;

    explicit COnlineUtility(COnlineSession& session);
    ~COnlineUtility() override {}

    // 107: the lobby server's address; 108: the same for an invitation to name's game.
    int SendGetLobbyServer();
    int SendGameInvitationGetLobbyServer(const char* name);
    // 97: only the states 2 and 3 are sent; any other reports OnRequestFailure(97, -100).
    int sendSetUserState(int state);
    int SubmitGVLeageuScore(unsigned short teamId, const char* teamName, int score);
    int GetGVLeageuRanking(int first, int teamId, const char* country);

    void Cancel() override;
    void OnUpdateSuccess(int id) override;
    void OnUpdateFailure(int id) override;

    // The league function in flight: GFN_LEAGUE_SCORE, GFN_LEAGUE_RANKING or -1.
    int GetLeagueFunction() const { return m_nLeagueFunction; }
    // The rows the league ranking screen draws (the page, then the own row): the league ruler's
    // while a GV league is the current competition, else the utility's own.
    stGVRankingItem* GetRankingRows();

private:
    void ParseRecord(stGVRankingItem& row);

    COnlineSession& m_session;
    int m_nLeagueFunction = -1;
    stGVRankingItem m_Rows[kPageRows + 1] = {};
};
