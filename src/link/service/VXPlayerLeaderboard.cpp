/*
 * Submits scores and reads back ranking tables as fields separated by bars. The send methods build
 * one request text and pass it to SendChecked together with whether it fitted. OnUpdateSuccess
 * picks the parser by function number, stores the table or the player's position, then rewinds the
 * reply for the base class. The getters read the stored table through EntryAt, and the pointers
 * they return last until the next ranking is parsed.
 */
#include "link/service/VXPlayerLeaderboard.h"

#include <cstring>

int CVXPlayerLeaderboard::sendHighScore(int s, int l, int t)
{
    std::string request;
    // A negative l leaves the whole field out instead of sending the number.
    const bool fits = l < 0 ? Append(request, "f|%d|i|%u|u|%s|t|%d|s|%d|", FN_HIGH_SCORE, m_nGameId, UIDText(), t, s)
                            : Append(request, "f|%d|i|%u|u|%s|l|%d|t|%d|s|%d|", FN_HIGH_SCORE, m_nGameId, UIDText(), l, t, s);
    return SendChecked(FN_HIGH_SCORE, fits, request);
}

int CVXPlayerLeaderboard::sendHighScore(const char* fields)
{
    std::string request;
    // Null fields make fits false and skip the second Append. The text goes through "%s", so a
    // percent sign in it is not taken as a format.
    const bool fits = Append(request, "f|%d|i|%u|u|%s|", FN_HIGH_SCORE, m_nGameId, UIDText()) && fields &&
                      Append(request, "%s", fields);
    return SendChecked(FN_HIGH_SCORE, fits, request);
}

int CVXPlayerLeaderboard::SendRank(int function, int l, int p, int t)
{
    std::string request;
    bool fits = Append(request, "f|%d|i|%u|u|%s|p|%d|t|%d|", function, m_nGameId, UIDText(), p, t);
    // For l = 2, p = 0, t = 1 the request ends in "p|0|t|1|l|2|"; a negative l drops the last
    // pair.
    if (l >= 0)
        fits = fits && Append(request, "l|%d|", l);
    return SendChecked(function, fits, request);
}

int CVXPlayerLeaderboard::sendRankGet(int l, int p, int t)
{
    return SendRank(FN_RANK_GET, l, p, t);
}

int CVXPlayerLeaderboard::sendRankGetAroundPlayer(int l, int p, int t)
{
    return SendRank(FN_RANK_AROUND_PLAYER, l, p, t);
}

void CVXPlayerLeaderboard::addScoreEntry(std::string& buf, int score, int l, int t, const int* values, int n)
{
    // The main score is sl 0 and the extra values follow as sl 1 to n, each repeating l and t.
    // Score 500, l 2, t 1 and one value 7 give "l|2|t|1|sl|0|s|500|l|2|t|1|sl|1|s|7|".
    buf += "l|" + std::to_string(l) + "|t|" + std::to_string(t) + "|sl|0|s|" + std::to_string(score) + "|";
    for (int k = 1; values && k <= n; ++k)
        buf += "l|" + std::to_string(l) + "|t|" + std::to_string(t) + "|sl|" + std::to_string(k) + "|s|" +
               std::to_string(values[k - 1]) + "|";
}

const CVXPlayerLeaderboard::Entry* CVXPlayerLeaderboard::EntryAt(int index) const
{
    return m_bHaveTable && index >= 0 && index < static_cast<int>(m_Entries.size()) ? &m_Entries[std::size_t(index)]
                                                                                    : nullptr;
}

int CVXPlayerLeaderboard::getLeaderboardEntry(int index, const char** name, int* position, int* score,
                                              const int** values, int* count) const
{
    // A bad index returns 0 and leaves the outputs untouched; any output pointer may be null.
    const Entry* e = EntryAt(index);
    if (!e)
        return 0;
    if (name)
        *name = e->name.c_str();
    if (position)
        *position = e->position;
    if (score)
        *score = e->score;
    if (values)
        *values = e->values.empty() ? nullptr : e->values.data();
    if (count)
        *count = static_cast<int>(e->values.size());
    return 1;
}

const char* CVXPlayerLeaderboard::getLeaderboardEntryPlayerName(int index) const
{
    const Entry* e = EntryAt(index);
    return e ? e->name.c_str() : nullptr;
}

int CVXPlayerLeaderboard::getLeaderboardEntryPlayerPosition(int index) const
{
    const Entry* e = EntryAt(index);
    return e ? e->position : -1;
}

int CVXPlayerLeaderboard::getLeaderboardEntryPlayerScore(int index) const
{
    const Entry* e = EntryAt(index);
    // A missing entry gives kNoValue here, whereas the position getter gives -1.
    return e ? e->score : kNoValue;
}

const int* CVXPlayerLeaderboard::getLeaderboardEntryPlayerScoreData(int index) const
{
    const Entry* e = EntryAt(index);
    return e && !e->values.empty() ? e->values.data() : nullptr;
}

void CVXPlayerLeaderboard::ParseRanking(bool header)
{
    m_Entries.clear();
    // Stays false until the header is accepted, so getLeaderboardSize tells "no table" (-1) from
    // an empty one (0).
    m_bHaveTable = false;
    m_nValuesPerEntry = 0;
    const int k = m_nValuesPerEntry;
    char token[256];
    char* rest = GetResponseRest();
    // The number of entries is derived from the bars, counted before any token is taken.
    int bars = 0;
    for (const char* c = rest; c && *c; ++c)
        bars += *c == '|';
    if (header) {
        GetNextResponseToken(token, sizeof token);
        // "y" announces the player's own row ahead of the table: position, a name that is skipped,
        // score and k values. "n" means no such row; any other token leaves no table.
        if (std::strcmp(token, "y") == 0) {
            const int position = GetNextResponseIntToken();
            GetNextResponseToken(token, sizeof token);
            const int score = GetNextResponseIntToken();
            m_Values.clear();
            for (int v = 0; v < k; ++v)
                m_Values.push_back(GetNextResponseIntToken());
            // A negative position turns both position and score into kNoValue.
            m_nPosition = position < 0 ? kNoValue : position;
            m_nScore = position < 0 ? kNoValue : score;
            bars -= k + 3;
        } else if (std::strcmp(token, "n") != 0) {
            return;
        }
    }
    m_bHaveTable = true;
    // An entry has k + 3 fields. With k = 0, "y|4|ann|90|1|bob|95|" has 7 bars; the player's row
    // takes 3, and 4 / 3 gives one entry, the division absorbing the bar after "y".
    int count = bars > 0 ? bars / (k + 3) : 0;
    if (count > kMaxEntries)
        count = kMaxEntries;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.position = GetNextResponseIntToken();
        GetNextResponseToken(token, sizeof token);
        e.name = token;
        e.score = GetNextResponseIntToken();
        for (int v = 0; v < k; ++v)
            e.values.push_back(GetNextResponseIntToken());
        m_Entries.push_back(e);
    }
}

void CVXPlayerLeaderboard::OnUpdateSuccess(int id)
{
    // Remembered before parsing moves on, so that the base handler below starts from the same
    // place.
    char* data = GetResponseRest();
    const int length = GetResponseRestLength();
    if (id == FN_HIGH_SCORE) {
        char token[32];
        // The position is the fourth token of a score reply; the three before it are skipped.
        for (int i = 0; i < 3; ++i)
            GetNextResponseToken(token, sizeof token);
        m_nPosition = GetNextResponseIntToken();
    } else if (id == FN_RANK_GET) {
        ParseRanking(true);
    } else if (id == FN_RANK_AROUND_PLAYER) {
        ParseRanking(false);
    }
    StartResponseParser(data, length);
    CVXPlayerWebComponent::OnUpdateSuccess(id);
}
