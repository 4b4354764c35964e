/*
 * Answers the achievement tracker's questions about the match in progress by walking from the
 * CGame pointer to live objects at each call; nothing is cached. Match settings come from the AI
 * manager's device, period, possession and shoot-out counts from its team manager, link mode from
 * the multiplayer manager, and the lobby's match kind and ranking from the online session. Where
 * the game or a manager is missing, a getter returns a fixed fallback. UserSide decides which team
 * is the user's, so the possession, shoot-out and squad answers all depend on it.
 */
#include "shell/AchievementFacts.h"

#include "link/net/MultiPlayerManager3.h"
#include "link/service/OnlineState.h"
#include "link/service/ProfileManager.h"
#include "competition/DataBaseRecords.h"
#include "competition/IMatchRuler.h"
#include "competition/Tournament.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "shell/Game.h"

namespace {

CDevice* Device(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetDevice() : nullptr;
}

CTeamManager* Teams(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

} // namespace

int CAchievementFacts::GetDifficulty()
{
    CDevice* d = Device(m_pGame);
    return d ? d->m_NewMatchInfo.difficulty : 0;
}

int CAchievementFacts::GetAIType()
{
    CDevice* d = Device(m_pGame);
    return d ? d->GetAIType() : 0;
}

int CAchievementFacts::GetMatchType()
{
    CDevice* d = Device(m_pGame);
    return d ? d->m_NewMatchInfo.matchType : 0;
}

// Without a device this and GetStadium give -1, while difficulty, AI type and match type give 0,
// so a caller's test for "no match" differs between them.
int CAchievementFacts::GetBallType()
{
    CDevice* d = Device(m_pGame);
    return d ? d->m_NewMatchInfo.ballType : -1;
}

int CAchievementFacts::GetStadium()
{
    CDevice* d = Device(m_pGame);
    return d ? d->m_NewMatchInfo.stadium : -1;
}

int CAchievementFacts::GetPeriod()
{
    CTeamManager* tm = Teams(m_pGame);
    return tm ? tm->GetPeriod() : 0;
}

int CAchievementFacts::UserSide()
{
    // Starts as home; the two checks below can only move it to 1, so a network side of 0 leaves a
    // tournament away result standing.
    int side = 0;
    CTournament* tournament = CTournament::GetTournament();
    if (tournament && tournament->IsInTournament() && CTournament::GetCurTournament() &&
        !CTournament::GetCurTournament()->IsHomeTeam())
        side = 1;
    CMultiPlayerManager3* mp = m_pGame ? m_pGame->GetMultiPlayerManager() : nullptr;
    if (mp && mp->GetNetworkMode() != NETWORK_NONE && mp->GetLocalSide() == 1)
        side = 1;
    return side;
}

CTeam* CAchievementFacts::UserTeam()
{
    CTeamManager* tm = Teams(m_pGame);
    return tm ? tm->GetTeam(UserSide()) : nullptr;
}

int CAchievementFacts::GetPossessionPercent()
{
    CTeamManager* tm = Teams(m_pGame);
    if (!tm) return 0;
    const int side = UserSide();
    // Held in 64 bits because the multiplication by 100 would overflow a 32-bit int above
    // 21,474,836.
    const int64_t mine = tm->GetTeam(side)->m_iPossessionTime;
    const int64_t total = mine + tm->GetTeam(side ^ 1)->m_iPossessionTime;
    // Rounds down: times of 2 and 1 give 200 / 3 = 66. Before either side has any possession the
    // total is 0, and the test avoids dividing by it.
    return total > 0 ? int(mine * 100 / total) : 0;
}

bool CAchievementFacts::IsShootOutWinCounted()
{
    CTeamManager* tm = Teams(m_pGame);
    CTeam* team = UserTeam();
    if (!tm || !team) return false;
    // With 10 kicks, 7 goals and an index of 1, both sides are 5 and the win counts. The halving
    // drops an odd kick, so 11 kicks would give the same answer.
    return tm->GetShootOutKickCount() / 2 == team->m_iGoals - team->m_iShootOutGoalIndex - 1;
}

int CAchievementFacts::NetworkMode() const
{
    CMultiPlayerManager3* mp = m_pGame ? m_pGame->GetMultiPlayerManager() : nullptr;
    return mp ? mp->GetNetworkMode() : int(NETWORK_NONE);
}

bool CAchievementFacts::IsLocalLinkMatch()
{
    const int mode = NetworkMode();
    return mode == NETWORK_LAN || mode == NETWORK_BLUETOOTH;
}

bool CAchievementFacts::IsOnlineMatch() { return NetworkMode() == NETWORK_RELAY; }

// GetOnlineMatchState returns the lobby's value without mapping it, so the build must stop if the
// two constants ever drift apart.
static_assert(IAchievementFacts::kRankedOnlineMatch == ONLINE_MATCH_RANKED, "the tracker's ranked match kind is the lobby's");

int CAchievementFacts::GetOnlineMatchState()
{
    // The kind of the lobby match (ranked, friend, ...), which the lobby session keeps.
    return m_pGame ? m_pGame->GetOnlineSession().OnlineState().m_nMatchState : ONLINE_MATCH_NONE;
}

int CAchievementFacts::GetOnlineProfileValue()
{
    // Field 7 of the user's own profile reply: his place in the all-time ranking.
    CProfileManager* profiles = m_pGame ? m_pGame->GetOnlineSession().OnlineState().GetProfileManager() : nullptr;
    const CPlayerProfile* own = profiles ? profiles->GetProfile(-1) : nullptr;
    return own ? own->total.rank : 0;
}

int CAchievementFacts::GetPlayerId(const CPlayer* player)
{
    // The -1 for a player without a database record is an id that GetSquadSlot rejects, so the two
    // calls can be chained.
    return player && player->m_pDataBase ? player->m_pDataBase->playerId : -1;
}

int CAchievementFacts::GetSquadSlot(int playerId)
{
    CTeam* team = UserTeam();
    // Negative ids are turned away before the search, so "no player" cannot match a slot that
    // happens to hold the same number.
    if (!team || playerId < 0) return -1;
    for (int slot = 0; slot < CMyAchievement::kSquadSlots; ++slot)
        if (team->m_PlayerDataBase[slot].playerId == playerId) return slot;
    return -1;
}
