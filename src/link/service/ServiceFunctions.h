#pragma once
// The online web service's function numbers. A request names its function after "f|" (the
// service's own functions, served by the clients of the service) or after "g|" (the game's own
// functions); a reply names the function it answers, and the reply of a "g" function reaches the
// observer as the number + kGameReplyOffset. Every request, every reply handler and every test
// names its function here.

// "f" functions, by the client that sends them.
enum ServiceFunction {
    // A failure that belongs to no request: the network failed (the screens' OnNetworkError).
    FN_NO_FUNCTION = 0,
    // Leaderboard client.
    FN_HIGH_SCORE = 0,
    FN_RANK_GET = 12,
    FN_RANK_AROUND_PLAYER = 13,
    // Download client.
    FN_DOWNLOAD_FILE = 5,
    // Login client.
    FN_LOGIN = 15,
    FN_KEEP_ALIVE = 16,
    FN_LOGOUT = 17,
    FN_APNS_INFO = 83,
    // Account client.
    FN_REGISTER = 11,
    FN_CHANGE_USER_NAME = 14,
    FN_CHANGE_PASSWORD = 50,
    FN_CHANGE_EMAIL = 51,
    FN_RETRIEVE_PASSWORD = 52,
    FN_GET_COUNTRY = 53,
    FN_CHANGE_COUNTRY = 54,
    FN_USED_APP = 57,
    FN_USER_UID = 58,
    FN_USER_GAME_LIST = 63,
    FN_USER_STATE = 64,
    FN_GET_STORE_DATA = 65,
    FN_SET_STORE_DATA = 66,
    FN_REPUTATION = 67,
    FN_POINT_REPUTATION = 68,
    FN_BEST_SCORE = 69,
    FN_USER_PHOTO = 70,
    FN_UPLOAD_PHOTO = 71,
    FN_DEL_STORE_DATA = 72,
    FN_USER_TROPHY = 79,
    FN_SET_USER_TROPHY = 80,
    FN_USER_INFO = 81,
    FN_UPDATE_USER_INFO = 82,
    FN_TROPHY_ICON = 84,
    FN_AWARD_TROPHY = 85,
    FN_GAME_TROPHY_LIST = 86,
    FN_USER_GAME_TROPHY_LIST = 87,
    FN_ADV_RSS = 88,
    FN_ADV_ATTACHMENT = 89,
    FN_GAME_ICON = 90,
    FN_GENERAL_CONDITION = 98,
    FN_ATTENTION = 99,
    FN_DOWNLOAD_AVATAR = 101,
    FN_DEL_CUSTOM_AVATAR = 102,
    FN_AVATAR_LIST = 103,
    // Friends client.
    FN_ADD_FRIEND = 59,
    FN_DEL_FRIEND = 60,
    FN_FRIENDS = 61,
    FN_CONFIRM_FRIEND = 62,
    FN_FRIEND_COUNT = 73,
    // Messages client.
    FN_MESSAGE_COUNT = 74,
    FN_MESSAGE_HEADER = 75,
    FN_READ_MESSAGE = 76,
    FN_SEND_MESSAGE = 77,
    FN_DELETE_MESSAGE = 78,
    FN_SENT_MESSAGE_COUNT = 91,
    FN_SENT_MESSAGE_HEADER = 92,
    FN_READ_SENT_MESSAGE = 93,
    FN_DELETE_SENT_MESSAGE = 94,
    // The game's own features: the online utility, the replay upload.
    FN_SET_USER_STATE = 97,
    FN_CHECK_VIDEO = 104,
    FN_ADD_VIDEO_INFO = 105,
    FN_ADD_VIDEO_DATA = 106,
    FN_LOBBY_SERVER = 107,
    FN_INVITATION_LOBBY_SERVER = 108,
};

// The reply of a "g" function arrives as its number + this.
constexpr int kGameReplyOffset = 500;

// "g" functions: the number a request carries (the profile manager, the online utility).
enum GameFunction {
    GFN_PROFILE = 58,
    GFN_SIGNATURE = 59,
    GFN_RANKING = 60,
    GFN_MATCH_RESULT = 61,
    GFN_ADD_START = 62,
    GFN_ADD_END = 63,
    GFN_LEAGUE_SCORE = 101,
    GFN_LEAGUE_RANKING = 112,
};

// The reply ids of the "g" functions.
enum GameFunctionReply {
    FN_G_PROFILE = GFN_PROFILE + kGameReplyOffset,
    FN_G_SIGNATURE = GFN_SIGNATURE + kGameReplyOffset,
    FN_G_RANKING = GFN_RANKING + kGameReplyOffset,
    FN_G_MATCH_RESULT = GFN_MATCH_RESULT + kGameReplyOffset,
    FN_G_ADD_START = GFN_ADD_START + kGameReplyOffset,
    FN_G_ADD_END = GFN_ADD_END + kGameReplyOffset,
    FN_G_LEAGUE_SCORE = GFN_LEAGUE_SCORE + kGameReplyOffset,
    FN_G_LEAGUE_RANKING = GFN_LEAGUE_RANKING + kGameReplyOffset,
};
