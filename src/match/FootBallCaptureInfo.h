#pragma once
// Where a keeper (or a throw-in taker) holds the ball in each frame of the animations that hold
// it: the ball-holding hand table, one entry per behaviour from PLAYER_BEHAVIOR_GK_GUARD to
// PLAYER_BEHAVIOR_GK_SAVE_RIGHT_JUMP_LOSE. A frame table row is the animation frame and the
// ball's offset from the player in his own facing frame (x to his right, y the ball's height, z
// backwards, logic units; turned by the facing like the player's model). Entries marked mirror
// read their table with x negated.
//
// The tables are made at build time from the keeper animations by gvanimtable (see
// tools/animtable/), so they always agree with the hands the player sees.

#include "match/player/PlayerBehavior.h"

#include <cstdint>

struct _FOOTBALL_CaptureFrame {
    int16_t nFrame = 0;
    int16_t x = 0, y = 0, z = 0;
};

struct _FOOTBALL_CaptureInfo {
    const _FOOTBALL_CaptureFrame* pFrames = nullptr; // null: the behaviour holds no ball
    int16_t nMirror = 0;
    // Rows of the table: a frame beyond the last row reads the last one.
    int16_t nRows = 0;
};

constexpr int kCaptureInfoFirstBehavior = PLAYER_BEHAVIOR_GK_GUARD;
constexpr int kCaptureInfoCount = 36;

// The built-in table: entry b - kCaptureInfoFirstBehavior for behaviour b.
extern const _FOOTBALL_CaptureInfo k_starrCaptureInfo[kCaptureInfoCount];
