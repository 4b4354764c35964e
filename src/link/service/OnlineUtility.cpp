/*
 * Builds the lobby, user state and league requests as text fields separated by bars, and reads the
 * two league replies token by token. A send method first writes the session's status words, then
 * builds the text and hands it to SendChecked together with whether it fitted. The answer comes
 * back later through OnUpdateSuccess or OnUpdateFailure, chosen by function id: league replies
 * fill the ranking rows and finish the process state here, while other ids go on to the base
 * class.
 */
#include "link/service/OnlineUtility.h"

#include "competition/Tournament.h"
#include "link/service/OnlineSession.h"
#include "link/service/OnlineState.h"

#include <cstdlib>
#include <cstring>

COnlineUtility::COnlineUtility(COnlineSession& session)
    : CVXPlayerWebComponent(session.Sockets())
    , m_session(session)
{
}

stGVRankingItem* COnlineUtility::GetRankingRows()
{
    // Both arrays must have the same layout, ten page rows and the own row at index 10, because
    // callers index the returned pointer without knowing which array it is.
    static_assert(CGVLeagueRuler::kRankingRows == kPageRows + 1, "the ruler keeps the page and the own row");
    CGVLeagueRuler* league = CTournament::GetGVLeague();
    return league ? league->GetRankingItems() : m_Rows;
}

int COnlineUtility::SendGetLobbyServer()
{
    // The status words are set before anything is sent, so a refusal reported during the send is
    // not overwritten by busy afterwards.
    m_session.OnlineState().m_nState = COnlineState::STATE_LOBBY_SERVER;
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_BUSY;
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s", FN_LOBBY_SERVER, m_nGameId, UIDText());
    return SendChecked(FN_LOBBY_SERVER, fits, r);
}

int COnlineUtility::SendGameInvitationGetLobbyServer(const char* name)
{
    m_session.OnlineState().m_nState = COnlineState::STATE_LOBBY_SERVER;
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_BUSY;
    std::string r;
    // A null name is sent as an empty field, since %s needs a valid pointer.
    const bool fits = Append(r, "f|%d|i|%u|u|%s|cn|%s", FN_INVITATION_LOBBY_SERVER, m_nGameId, UIDText(), name ? name : "");
    return SendChecked(FN_INVITATION_LOBBY_SERVER, fits, r);
}

int COnlineUtility::sendSetUserState(int state)
{
    m_session.OnlineState().m_nState = COnlineState::STATE_USER_STATE;
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_BUSY;
    // Checked after the status words are set, so whatever the refusal reports is the last word on
    // this operation.
    if (state != 2 && state != 3) {
        Refuse(FN_SET_USER_STATE);
        return 0;
    }
    std::string r;
    const bool fits = Append(r, "f|%d|i|%u|u|%s|a|%d|", FN_SET_USER_STATE, m_nGameId, UIDText(), state);
    return SendChecked(FN_SET_USER_STATE, fits, r);
}

int COnlineUtility::SubmitGVLeageuScore(unsigned short teamId, const char* teamName, int score)
{
    m_session.OnlineState().m_nState = COnlineState::STATE_LEAGUE_SCORE;
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_BUSY;
    m_nLeagueFunction = GFN_LEAGUE_SCORE;
    std::string r;
    const bool fits = Append(r, "g|%d|i|%u|u|%s|l|-5|t|1|s|%d|tid|%d|tname|%s|", GFN_LEAGUE_SCORE, m_nGameId, UIDText(), score,
                             int(teamId), teamName ? teamName : "");
    const int sent = SendChecked(GFN_LEAGUE_SCORE, fits, r);
    // Without a request there will be no reply to end the busy state, so a menu polling it would
    // wait on; the failure is published here and the league function is cleared.
    if (!sent) {
        m_nLeagueFunction = -1;
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
    }
    return sent;
}

int COnlineUtility::GetGVLeageuRanking(int first, int teamId, const char* country)
{
    // Sets the process state but leaves m_nState as it was, unlike the other requests here.
    m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_BUSY;
    m_nLeagueFunction = GFN_LEAGUE_RANKING;
    stGVRankingItem* rows = GetRankingRows();
    // A page may hold fewer than ten records, so rank 0 marks the rows that the reply does not
    // fill. The other fields of those rows keep their old contents, and the own row stays until
    // the reply comes.
    for (int i = 0; i < kPageRows; ++i)
        rows[i].rank = 0;
    std::string r;
    bool fits = Append(r, "g|%d|i|%u|u|%s|p|10|t|1|l|-5|x|%d|", GFN_LEAGUE_RANKING, m_nGameId, UIDText(), first);
    // Filters are added just when given: with first 1, teamId -1 and an empty country the text
    // ends at "x|1|". Once a part does not fit, the later ones are skipped and SendChecked is told
    // so.
    if (teamId >= 0)
        fits = fits && Append(r, "tid|%d|", teamId);
    if (country && *country)
        fits = fits && Append(r, "country|%s|", country);
    const int sent = SendChecked(GFN_LEAGUE_RANKING, fits, r);
    if (!sent) {
        m_nLeagueFunction = -1;
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
    }
    return sent;
}

void COnlineUtility::Cancel()
{
    // The base class cancels first; the idle state set after it also makes the controller's
    // IsProcess return false.
    CVXPlayerWebComponent::Cancel();
    m_session.OnlineState().m_nState = COnlineState::STATE_IDLE;
}

// Reads one record from the parser's current position: rank, name, score, team, one unused field,
// country. The order of the calls is the record's format, so a call added or removed shifts the
// fields behind it.
void COnlineUtility::ParseRecord(stGVRankingItem& row)
{
    char token[256];
    row.rank = std::atoi(GetNextResponseToken(token, sizeof token));
    GetNextResponseToken(token, sizeof token);
    std::memset(row.name, 0, sizeof row.name);
    // The row is zeroed first and at most size - 1 bytes are copied, so a long name is cut and
    // still ends in a zero.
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
    if (id == FN_G_LEAGUE_SCORE) {
        // Walks the tokens up to the first empty one. The token after "r" is the user's new rank;
        // if it is empty, the own row keeps its old rank.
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
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
    } else if (id == FN_G_LEAGUE_RANKING) {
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
            // The position is remembered because testing the first field consumes it;
            // StartResponseParser goes back so that ParseRecord reads the rank again.
            const int left = GetResponseRestLength();
            GetNextResponseToken(token, sizeof token);
            if (!token[0])
                break;
            StartResponseParser(mark, left);
            ParseRecord(rows[i]);
        }
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_DONE;
    } else {
        CVXPlayerWebComponent::OnUpdateSuccess(id);
    }
    // Reached for any reply, so no league function is shown as in flight once an answer has been
    // handled.
    m_nLeagueFunction = -1;
}

void COnlineUtility::OnUpdateFailure(int id)
{
    if (id == FN_G_LEAGUE_SCORE || id == FN_G_LEAGUE_RANKING)
        m_session.OnlineState().m_nProcessState = COnlineState::PROCESS_FAILED;
    else
        CVXPlayerWebComponent::OnUpdateFailure(id);
    m_nLeagueFunction = -1;
}
