#pragma once
// Texts and small formats the cup, league and career result screens share: the name of a
// competition, of an honour, the season label, a win rate and a cup stage.

#include <cstddef>

namespace CompetitionTexts {

// The name of a competition kind (0..17); the online league for anything else.
int CompetitionName(int clType);
// The name of an honour of a season: a trophy (0..15) or a player's title or a placing.
int HonourName(int kind);
// The stage a career's league cup reached (0..5), clamped to the table.
int LeagueCupStage(int stage);
// The stage of the national cup (Part of the player career's national record).
int NationalCupStage(int stage);
// The stage the champions cup reached, as the season summary reads it; -1 (255) did not play.
int ChampionsCupStage(int stage);
// "2009 - 2010" for season 0.
void SeasonLabel(char* out, size_t size, int season, bool spaced);
// A win rate in hundredths of a per cent: "54%" when whole (or always in the short form),
// otherwise "54" + separator + "17%".
void WinRate(char* out, size_t size, int rate, bool alwaysDecimals);

// The texts of the honours that are not competitions.
enum {
    TEXT_TOP_SCORER = 1129,
    TEXT_TOP_ASSISTANT = 1130,
    TEXT_BEST_PLAYER = 65,
    TEXT_HONOUR_19 = 66,
    TEXT_RUNNER_UP = 67,
    TEXT_THIRD_PLACE = 68,
    TEXT_DECIMAL = 1624,
};

} // namespace CompetitionTexts
