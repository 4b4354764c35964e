#pragma once
// The names of a two-device match's numbers, from the match up: the multiplayer manager's
// synchronisation states, the link types and the kinds of an online lobby match. The match
// enters the link's states at its phases, so the vocabulary lives here, where the match, the
// links, the screens and the match server all see the same names.

// The multiplayer manager's states; each state's own messages carry the type state + 7.
enum MPMANAGER3_STATE {
    MPM3_STATE_NONE = 0,
    MPM3_STATE_IDLE = 1,
    MPM3_STATE_SELECTSIDE = 2,
    MPM3_STATE_SELECTTEAM = 3,
    MPM3_STATE_MATCHSETTING = 4,
    MPM3_STATE_SELECTSTRIP = 5,
    MPM3_STATE_SUBMAIN = 6,
    MPM3_STATE_LOADING = 7,
    MPM3_STATE_ENTRANCE = 8,
    MPM3_STATE_UNUSED_9 = 9,
    MPM3_STATE_KICKOFF = 10,
    MPM3_STATE_PLACEMENT = 11,
    MPM3_STATE_PENALTY = 12,
    MPM3_STATE_HALFEND = 13,
    MPM3_STATE_RESULT = 14,
    MPM3_STATE_CARD = 15,
    MPM3_STATE_PLAYING = 16,
};

// The message type of a state's own messages.
constexpr int MPM3MessageTypeOf(int state) { return state + 7; }

// The link type (CGameNetwork's network mode): none outside multiplayer.
enum NetworkMode {
    NETWORK_NONE = 0,
    NETWORK_LAN = 1,
    NETWORK_BLUETOOTH = 2,
    // Both devices are children of the match server, which a lobby match was launched on.
    NETWORK_RELAY = 3,
};

// The kind of an online lobby match (the lobby session's m_nMatchState).
enum OnlineMatchKind {
    ONLINE_MATCH_NONE = 0,
    ONLINE_MATCH_FRIEND = 1,
    ONLINE_MATCH_RANKED = 2,
    // The user starts a friendly or a ranked match with a partner he invited.
    ONLINE_MATCH_INVITER = 3,
    ONLINE_MATCH_INVITER_RANKED = 4,
    // The user answers a partner's invitation.
    ONLINE_MATCH_INVITED = 5,
};
