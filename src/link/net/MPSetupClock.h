#pragma once
// The clocks of a two-device set-up. Each set-up screen counts down its own and, when it runs out,
// moves on by itself with what its player chose, confirmed; the match server gives every step that
// waits for the players' confirmations the time of its screens' clocks and a grace, and frees the
// seat of a game that has not confirmed by then (a game that stopped choosing, or a program that
// only holds the seat). The screens and the match server read these values from here alike.

#include "match/LinkIds.h"

namespace MPSetupClock {

// A set-up screen's clock: the teams, the stadium, the settings, the kits; in a match, the
// statistics between the periods and the pages the pause opens.
constexpr int kScreenSeconds = 60;
// The start of the match before it, with the line-up and strategy pages it opens, which share one
// clock.
constexpr int kLineUpSeconds = 90;
// What the match server gives a step beyond its screens' clocks: a screen that enters late and a
// slow frame rate, and still before the games' own time limit on the other player (20 s).
constexpr int kGraceSeconds = 10;

// The longest the screens of a state take on their clocks before they have confirmed for their
// player (0: none of its screens runs a clock the state waits on): the team screen; the stadium
// and then the settings; the kits; the start of the match; the loading, which has no clock of its
// own and is given a screen's; and between the periods the statistics (matchRunning: the line-up
// state is the pause then, and the result state the break).
constexpr int StateSeconds(int state, bool matchRunning)
{
    switch (state) {
    case MPM3_STATE_SELECTTEAM:
    case MPM3_STATE_SELECTSTRIP:
    case MPM3_STATE_LOADING:
        return kScreenSeconds;
    case MPM3_STATE_MATCHSETTING:
        return 2 * kScreenSeconds;
    case MPM3_STATE_SUBMAIN:
        return matchRunning ? 0 : kLineUpSeconds;
    case MPM3_STATE_RESULT:
        return matchRunning ? kScreenSeconds : 0;
    default:
        return 0;
    }
}

} // namespace MPSetupClock
