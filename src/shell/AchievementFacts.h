#pragma once
// What the achievements ask of the match being played and of the online side, answered from the
// application's match context, team manager and multiplayer manager.
#include "competition/MyAchievement.h"

class CGame;
class CTeam;

class CAchievementFacts final : public IAchievementFacts {
public:
    explicit CAchievementFacts(CGame* game) : m_pGame(game) {}

    int GetDifficulty() override;
    int GetAIType() override;
    int GetMatchType() override;
    int GetBallType() override;
    int GetStadium() override;
    int GetPeriod() override;
    int GetPossessionPercent() override;
    bool IsShootOutWinCounted() override;
    bool IsLocalLinkMatch() override;
    bool IsOnlineMatch() override;
    int GetOnlineMatchState() override;
    int GetOnlineProfileValue() override;
    int GetPlayerId(const CPlayer* player) override;
    int GetSquadSlot(int playerId) override;

private:
    // The link type of the game's multiplayer session (NETWORK_NONE outside one).
    int NetworkMode() const;
    // The side the user plays (0 home, 1 away).
    int UserSide();
    CTeam* UserTeam();

    CGame* m_pGame;
};
