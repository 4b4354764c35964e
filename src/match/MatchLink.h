#pragma once
// IMatchLink: the other device of a two-device match, as the match sees it. The multiplayer
// manager answers; the application hands it to the match context when multiplayer is entered and
// takes it back when it is left, so a single-device match (and every headless one) has none.
// The match flow enters the link's synchronisation states at its phases, the controllers read
// which footballer each player controls, and an online lobby match reports its start, end and
// result through it.

#include "match/LinkIds.h"

// A player slot of the link (one per AID).
struct MPPlayerInfo {
    unsigned char valid = 0;
    char name[32] = {};
    signed char team = 0;           // -1 none, else the side
    unsigned char playerNumber = 0; // the controlled footballer's index in his side, 255 none
};

class IMatchLink {
public:
    virtual bool IsHost() const = 0;
    // The match is under way on both devices (the controllers follow the link only then).
    virtual bool IsMatchRunning() const = 0;
    // Non-zero in a network match; 3 for an online lobby match.
    virtual int GetNetworkMode() const = 0;
    // The side this device's player plays.
    virtual int GetLocalSide() const = 0;
    virtual int GetOwnAID() const = 0;
    virtual int GetAIDForAI() const = 0;
    virtual int GetValidPlayerCount() const = 0;
    // The AID (1 or 2) of the i-th valid peer, 0 when none.
    virtual int GetAIDFromValidChildByIndex(int i) const = 0;
    // The slot of an AID (-1 the own one), null when it is not valid.
    virtual MPPlayerInfo* GetPlayerInfoByAID(int aid) = 0;

    // The state change at a phase of the match flow, with its three values.
    virtual void EnterMPState(int state, int a1, int a2, int a3) = 0;
    virtual bool IsCurrentMPState(int state) const = 0;
    // Tells the peer which footballers the two players control.
    virtual int SendPlayerSwitchInfo() = 0;
    // In the penalty state: the host's shoot-out result arrived and was not shown yet; true once,
    // then it counts as shown.
    virtual bool TakeShootScore() = 0;

    // An online lobby match of the logged-in user: its start and end are counted and its result
    // sent (the service's answer comes back).
    virtual bool IsOnlineLobbyMatch() const = 0;
    virtual void OnLobbyMatchStart() = 0;
    virtual void OnLobbyMatchEnd() = 0;
    virtual int SendLobbyMatchResult(int ownGoals, int otherGoals) = 0;

protected:
    ~IMatchLink() = default;
};
