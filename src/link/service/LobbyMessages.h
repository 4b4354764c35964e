#pragma once
// The message types of the online lobby's protocol (the int after a frame's two leading bytes):
// the requests the game sends, the replies to them (always the request's type + 1) and the
// pushes the lobby sends unasked. Every builder, the client's dispatch and the session
// controller name a message here.

enum LobbyRequest {
    LOBBY_REQ_ESTABLISH_CONNECTION = 1,
    LOBBY_REQ_FINISH_CONNECTION = 3,
    LOBBY_REQ_LOGIN = 5,
    LOBBY_REQ_KEEP_ALIVE = 9,
    LOBBY_REQ_CREATE_LOBBY = 11,
    LOBBY_REQ_LOBBY_LIST = 13,
    LOBBY_REQ_JOIN_LOBBY = 15,
    LOBBY_REQ_LEAVE_LOBBY = 19,
    LOBBY_REQ_LOBBY_INFO = 22,
    LOBBY_REQ_KICK_OUT = 24,
    LOBBY_REQ_SET_GAME_PARAMETER = 33,
    LOBBY_REQ_SET_USER_PARAMETER = 36,
    LOBBY_REQ_SET_PLAYER_STATUS = 39,
    LOBBY_REQ_LAUNCH_GAME = 42,
    LOBBY_REQ_REJOIN_LOBBY = 45,
    LOBBY_REQ_FIND_BY_NAME = 52,
    LOBBY_REQ_FIND_FOR_FRIENDS = 54,
    LOBBY_REQ_AUTO_MATCH = 56,
    LOBBY_REQ_CANCEL_AUTO_MATCH = 74,
};

// The reply to a request is its type + 1.
constexpr int LobbyReplyTo(LobbyRequest request) { return request + 1; }

enum LobbyReply {
    LOBBY_REPLY_ESTABLISH_CONNECTION = LobbyReplyTo(LOBBY_REQ_ESTABLISH_CONNECTION),
    LOBBY_REPLY_FINISH_CONNECTION = LobbyReplyTo(LOBBY_REQ_FINISH_CONNECTION),
    LOBBY_REPLY_LOGIN = LobbyReplyTo(LOBBY_REQ_LOGIN),
    LOBBY_REPLY_KEEP_ALIVE = LobbyReplyTo(LOBBY_REQ_KEEP_ALIVE),
    LOBBY_REPLY_CREATE_LOBBY = LobbyReplyTo(LOBBY_REQ_CREATE_LOBBY),
    LOBBY_REPLY_LOBBY_LIST = LobbyReplyTo(LOBBY_REQ_LOBBY_LIST),
    LOBBY_REPLY_JOIN_LOBBY = LobbyReplyTo(LOBBY_REQ_JOIN_LOBBY),
    LOBBY_REPLY_LEAVE_LOBBY = LobbyReplyTo(LOBBY_REQ_LEAVE_LOBBY),
    LOBBY_REPLY_LOBBY_INFO = LobbyReplyTo(LOBBY_REQ_LOBBY_INFO),
    LOBBY_REPLY_KICK_OUT = LobbyReplyTo(LOBBY_REQ_KICK_OUT),
    LOBBY_REPLY_SET_GAME_PARAMETER = LobbyReplyTo(LOBBY_REQ_SET_GAME_PARAMETER),
    LOBBY_REPLY_SET_USER_PARAMETER = LobbyReplyTo(LOBBY_REQ_SET_USER_PARAMETER),
    LOBBY_REPLY_SET_PLAYER_STATUS = LobbyReplyTo(LOBBY_REQ_SET_PLAYER_STATUS),
    LOBBY_REPLY_LAUNCH_GAME = LobbyReplyTo(LOBBY_REQ_LAUNCH_GAME),
    LOBBY_REPLY_REJOIN_LOBBY = LobbyReplyTo(LOBBY_REQ_REJOIN_LOBBY),
    LOBBY_REPLY_FIND_BY_NAME = LobbyReplyTo(LOBBY_REQ_FIND_BY_NAME),
    LOBBY_REPLY_FIND_FOR_FRIENDS = LobbyReplyTo(LOBBY_REQ_FIND_FOR_FRIENDS),
    LOBBY_REPLY_AUTO_MATCH = LobbyReplyTo(LOBBY_REQ_AUTO_MATCH),
    LOBBY_REPLY_CANCEL_AUTO_MATCH = LobbyReplyTo(LOBBY_REQ_CANCEL_AUTO_MATCH),
};

// Pushes: what the other player or the lobby did. The game reads 18, 35, 38 and 47 past.
enum LobbyPush {
    // A player came into the lobby: his name follows.
    LOBBY_PUSH_PLAYER_JOINED = 17,
    LOBBY_PUSH_PLAYER_NOTICE = 18,
    // The other player left the lobby or was removed from it.
    LOBBY_PUSH_PLAYER_LEFT = 21,
    // A guest waiting in a lobby for its host is done waiting.
    LOBBY_PUSH_GUEST_WAIT_OVER = 32,
    LOBBY_PUSH_GAME_PARAMETER_SET = 35,
    LOBBY_PUSH_USER_PARAMETER_SET = 38,
    // The host set his status: the guest starts the match.
    LOBBY_PUSH_PLAYER_STATUS_SET = 41,
    // The lobby's game was launched: its players are in a game.
    LOBBY_PUSH_GAME_LAUNCHED = 44,
    LOBBY_PUSH_PLAYER_REJOINED = 47,
    // The game server of the match: its host name, a short, its UDP port and the lobby's id.
    LOBBY_PUSH_GAME_SERVER = 50,
    // An auto-match found a partner.
    LOBBY_PUSH_AUTO_MATCH_FOUND = 76,
    // The account logged in to the lobby elsewhere.
    LOBBY_PUSH_LOGGED_IN_ELSEWHERE = 80,
};

// The older command set's commands: the letters a frame begins with.
namespace LobbyOlder {
inline constexpr char KEEP_ALIVE[] = "ga";
inline constexpr char ESTABLISH_WRITE[] = "sw";
inline constexpr char ESTABLISH_READ[] = "sr";
inline constexpr char FINISH[] = "sx";
inline constexpr char LOGIN[] = "gri";
inline constexpr char CREATE_SESSION[] = "grc";
inline constexpr char QUICK_GAME[] = "gru";
inline constexpr char JOIN_SESSION[] = "grj";
inline constexpr char LEAVE_SESSION[] = "grq";
inline constexpr char LIST_SESSIONS[] = "grl";
inline constexpr char START_GAME[] = "grs";
inline constexpr char FINISH_GAME[] = "grf";
inline constexpr char UPDATE_SESSION[] = "gre";
inline constexpr char KICK_PLAYER[] = "grk";
} // namespace LobbyOlder
