#pragma once
// The factory mode: the flow a screen shared by several flows serves. A screen that leads into a
// shared screen sets the mode first (CMenuFactory::SetFactoryMode); the shared screen reads it on
// entry, on next and on back to choose its texts, its data and where it goes. A value names one
// flow step; where two flows share a value, the second name is an alias of the first.

enum FactoryMode {
    FACTORY_MODE_NONE = -1,

    // Single matches, competitions and training.
    FACTORY_MODE_CUPS = 0,
    FACTORY_MODE_LEAGUES = 1,
    FACTORY_MODE_SHOOT_OUT = 2,
    FACTORY_MODE_IN_MATCH = 3,          // a screen opened from the pause screen
    FACTORY_MODE_TRAINING_QUIT = 4,     // the question that leaves a training for the training screen
    FACTORY_MODE_TRAINING = 6,
    FACTORY_MODE_NEW_COMPETITION = 7,   // the user's team of a new cup or league
    FACTORY_MODE_MANUAL_DRAW = 8,       // a new cup whose groups are drawn by hand
    FACTORY_MODE_GV_LEAGUE = 10,
    FACTORY_MODE_REMATCH_QUIT = 12,     // the after-match screen asks to quit
    FACTORY_MODE_REPLAY_RATED = 15,
    // The competition hub's save question shares the value of the cups.
    FACTORY_MODE_COMPETITION_SAVE = FACTORY_MODE_CUPS,

    // The manager career.
    FACTORY_MODE_ML_CAREER = 13,        // a new career, and the hub's quit question
    FACTORY_MODE_ML_BUY = 14,
    FACTORY_MODE_ML_LEAGUE = 16,
    FACTORY_MODE_ML_LEAGUE_CUP = 17,
    FACTORY_MODE_ML_CHAMPIONS_CUP = 18,
    FACTORY_MODE_ML_RELEASE = 34,
    FACTORY_MODE_ML_NO_MATCH = 56,      // the notice of a day without the user's match
    FACTORY_MODE_ML_SAVE = 58,

    // The player career.
    FACTORY_MODE_BAL_CAREER = 19,       // a new career, and the hub's quit question
    FACTORY_MODE_BAL_CREATION = 20,     // the hero's nationality, appearance and style
    FACTORY_MODE_BAL_OFFERS = 21,       // the league choice and the first offers
    FACTORY_MODE_BAL_CARD = 22,         // the hero's card during creation
    FACTORY_MODE_BAL_CARD_FROM_HUB = 23,
    FACTORY_MODE_BAL_TRANSFER = 24,
    FACTORY_MODE_BAL_CLUB = 25,
    FACTORY_MODE_BAL_NATIONAL = 26,
    FACTORY_MODE_BAL_LEAGUE = 27,
    FACTORY_MODE_BAL_LEAGUE_CUP = 28,
    FACTORY_MODE_BAL_CHAMPIONS_CUP = 29,
    FACTORY_MODE_BAL_NATIONAL_CUP = 30,
    FACTORY_MODE_BAL_GROWTH_CALL_UP = 31,
    FACTORY_MODE_BAL_GROWTH_NEW_SKILLS = 32,
    FACTORY_MODE_BAL_GROWTH_BOTH = 33,
    FACTORY_MODE_BAL_OFFER_1 = 51,      // the line-up view of the first offers, 51..53
    FACTORY_MODE_BAL_OFFER_2 = 52,
    FACTORY_MODE_BAL_OFFER_3 = 53,
    FACTORY_MODE_BAL_NO_MATCH = 57,     // the notice of a day without the hero's match
    FACTORY_MODE_BAL_SAVE = 59,
    FACTORY_MODE_BAL_CLUB_STATISTICS = 62,
    FACTORY_MODE_BAL_NATIONAL_STATISTICS = 63,

    // The database editor, 35..49.
    FACTORY_MODE_EDITOR = 35,
    FACTORY_MODE_EDITOR_MOVE_SOURCE = 36,
    FACTORY_MODE_EDITOR_MOVE_DEST = 37,
    FACTORY_MODE_EDITOR_LINEUP = 38,
    FACTORY_MODE_EDITOR_FORMATION = 39,
    FACTORY_MODE_EDITOR_RENAME_PLAYER = 40,
    FACTORY_MODE_EDITOR_RENAME_TEAM = 41,
    FACTORY_MODE_EDITOR_RENAME_ABBR = 42,
    FACTORY_MODE_EDITOR_MOVED = 44,
    FACTORY_MODE_EDITOR_PLAYER_RENAMED = 47,
    FACTORY_MODE_EDITOR_TEAM_RENAMED = 48,
    FACTORY_MODE_EDITOR_ABBR_RENAMED = 49,

    // Replays.
    FACTORY_MODE_REPLAY_PLAYING = 54,   // a replay plays in the match, whose viewer opens the list
    FACTORY_MODE_REPLAY_DELETE = 55,

    // The notice of a damaged file the start kept aside and replaced.
    FACTORY_MODE_FILE_SET_ASIDE = 60,

    // The host of a local link left the player list.
    FACTORY_MODE_MP_HOST_LEFT = 241,
};
