#pragma once
// What several screens of the menus share: the text ids that more than one of them shows, the
// link's modes and the multiplayer session's states they test, and a few small helpers.

#include "screens/ScreensApp.h"

class CTournament;

// Text ids shown by more than one screen.
namespace MenuText {

// The answers of the pop-ups and the way back.
constexpr int kYes = 238;
constexpr int kNo = 239;
constexpr int kOk = 303;
constexpr int kBack = 1071;
// Labels of the competitions' hubs and tables.
constexpr int kGroup = 103;
constexpr int kScoreSeparator = 1246;
constexpr int kDecimal = 1624;
constexpr int kPosition = 1313;
constexpr int kWeek = 1209;
constexpr int kCupTitle = 1591, kLeagueTitle = 1592;
constexpr int kTableTitle = 98, kFixturesTitle = 1792, kScorersTitle = 271, kAssistsTitle = 272, kBestTitle = 273;
constexpr int kFriendly = 1573, kNationalCup = 47, kLeagueCup = 69, kChampionsCup = 1836;
// The first of the areas' names (one text a continent), and the national teams' label.
constexpr int kFirstArea = 1008;
constexpr int kNational = 1483;
// The online records: rank, player, win rate and the results.
constexpr int kRank = 1648, kPlayer = 1649, kWinRate = 1737;
constexpr int kWon = 1734, kDrawn = 1735, kLost = 1736;

} // namespace MenuText

namespace MenuCommon {

// The game's tournament, none without a game.
inline CTournament* Tournament(IGameApp* game) { return game ? game->GetTournament() : nullptr; }
// v brought into 0..n-1 (negative values counted from the end), 0 when there is nothing.
inline int Wrap(int v, int n) { return n > 0 ? ((v % n) + n) % n : 0; }

} // namespace MenuCommon
