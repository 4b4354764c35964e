#include "link/service/OnlineUtility.h"

#include "competition/Tournament.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"

#include <cstdlib>
#include <cstring>

COnlineUtility::COnlineUtility(COnlineSession& session)
    : m_session(session)
{
}

stGVRankingItem* COnlineUtility::GetRankingRows()
{
    static_assert(CGVLeagueRuler::kRankingRows == kPageRows + 1, "the ruler keeps the page and the own row");
    CGVLeagueRuler* league = CTournament::GetGVLeague();
    return league ? league->GetRankingItems() : m_Rows;
}

int COnlineUtility::SendGetLobbyServer()
{
    m_session.OnlineState().m_nState = 17;
    m_session.OnlineState().m_nProcessState = 1;
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s", 107, m_nGameId, UIDText());
    return SendChecked(107, fits, r);
}

int COnlineUtility::SendGameInvitationGetLobbyServer(const char* name)
{
    m_session.OnlineState().m_nState = 17;
    m_session.OnlineState().m_nProcessState = 1;
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|cn|%s", 108, m_nGameId, UIDText(), name ? name : "");
    return SendChecked(108, fits, r);
}

int COnlineUtility::sendSetUserState(int state)
{
    m_session.OnlineState().m_nState = 16;
    m_session.OnlineState().m_nProcessState = 1;
    if (state != 2 && state != 3) {
        Refuse(97);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|a|%d|", 97, m_nGameId, UIDText(), state);
    return SendChecked(97, fits, r);
}

int COnlineUtility::SubmitGVLeageuScore(unsigned short teamId, const char* teamName, int score)
{
    m_session.OnlineState().m_nState = 23;
    m_session.OnlineState().m_nProcessState = 1;
    m_nLeagueFunction = 101;
    std::string r;
    const bool fits = Append(r, "g|%d|i|%u|u|%s|l|-5|t|1|s|%d|tid|%d|tname|%s|", 101, m_nGameId, UIDText(), score,
                             int(teamId), teamName ? teamName : "");
    const int sent = SendChecked(101, fits, r);
    if (!sent) {
        m_nLeagueFunction = -1;
        m_session.OnlineState().m_nProcessState = 2;
    }
    return sent;
}

int COnlineUtility::GetGVLeageuRanking(int first, int teamId, const char* country)
{
    m_session.OnlineState().m_nProcessState = 1;
    m_nLeagueFunction = 112;
    stGVRankingItem* rows = GetRankingRows();
    for (int i = 0; i < kPageRows; ++i)
        rows[i].rank = 0;
    std::string r;
    bool fits = Append(r, "g|%d|i|%u|u|%s|p|10|t|1|l|-5|x|%d|", 112, m_nGameId, UIDText(), first);
    if (teamId >= 0)
        fits = fits && Append(r, "tid|%d|", teamId);
    if (country && *country)
        fits = fits && Append(r, "country|%s|", country);
    const int sent = SendChecked(112, fits, r);
    if (!sent) {
        m_nLeagueFunction = -1;
        m_session.OnlineState().m_nProcessState = 2;
    }
    return sent;
}

void COnlineUtility::Cancel()
{
    CVXPlayerWebComponent::Cancel();
    m_session.OnlineState().m_nState = 0;
}

void COnlineUtility::ParseRecord(stGVRankingItem& row)
{
    char token[256];
    row.rank = std::atoi(GetNextResponseToken(token, sizeof token));
    GetNextResponseToken(token, sizeof token);
    std::memset(row.name, 0, sizeof row.name);
    std::memcpy(row.name, token, strnlen(token, sizeof row.name - 1));
    row.score = GetNextResponseIntToken();
    row.team = GetNextResponseIntToken();
    GetNextResponseToken(token, sizeof token);
    GetNextResponseToken(token, sizeof token);
    std::memset(row.country, 0, sizeof row.country);
    std::memcpy(row.country, token, strnlen(token, sizeof row.country - 1));
}

void COnlineUtility::OnUpdateSuccess(int id)
{
    char token[256];
    if (id == 601) {
        for (;;) {
            GetNextResponseToken(token, sizeof token);
            if (!token[0])
                break;
            if (std::strcmp(token, "r") == 0) {
                GetNextResponseToken(token, sizeof token);
                if (!token[0])
                    break;
                GetRankingRows()[kOwnRow].rank = std::atoi(token);
            }
        }
        m_session.OnlineState().m_nProcessState = 0;
    } else if (id == 612) {
        stGVRankingItem* rows = GetRankingRows();
        GetNextResponseToken(token, sizeof token);
        // A page without the user's row empties it: an earlier page's row may belong to another
        // filter or be out of date.
        if (std::strcmp(token, "y") == 0)
            ParseRecord(rows[kOwnRow]);
        else
            rows[kOwnRow] = stGVRankingItem();
        for (int i = 0; i < kPageRows; ++i) {
            // A record whose first field is empty ends the list.
            char* mark = GetResponseRest();
            const int left = GetResponseRestLength();
            GetNextResponseToken(token, sizeof token);
            if (!token[0])
                break;
            StartResponseParser(mark, left);
            ParseRecord(rows[i]);
        }
        m_session.OnlineState().m_nProcessState = 0;
    } else {
        CVXPlayerWebComponent::OnUpdateSuccess(id);
    }
    m_nLeagueFunction = -1;
}

void COnlineUtility::OnUpdateFailure(int id)
{
    if (id == 601 || id == 612)
        m_session.OnlineState().m_nProcessState = 2;
    else
        CVXPlayerWebComponent::OnUpdateFailure(id);
    m_nLeagueFunction = -1;
}
