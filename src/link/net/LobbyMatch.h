#pragma once
// ILobbyMatch: a match launched from the online lobby, as the multiplayer manager and its states
// see it. The lobby session that launched the match answers and hands itself to the manager it
// makes; a local-network match, and every match on the match server, has none. Through it the
// net reaches the online service's ratings and the lobby's match settings without knowing the
// service.
class ILobbyMatch {
public:
    // The match counts for the players' ratings: a ranked lobby match, the profiles at hand.
    virtual bool IsRankedMatch() const = 0;
    // The rating's start and end of a ranked match, and its result sent to the service (the
    // request's result: 1 sent, 0 refused).
    virtual void OnRankedMatchStart() = 0;
    virtual void OnRankedMatchEnd() = 0;
    virtual int SendRankedMatchResult(int ownGoals, int otherGoals) = 0;
    // The lobby's word on this player: element 0 the role (1 created the room, 2 joined it,
    // 3 quick match), elements 1 to 4 the room's four match settings; 0 past the end.
    virtual int UserInfoInLobby(int index) const = 0;

protected:
    ~ILobbyMatch() = default;
};
