#pragma once
#include <cstdint>

// The sound files the mixer knows by number. Music numbers 0..3 index kcMusicFiles, effect
// numbers 0..786 index kcSFXFiles; each names "Sound/<name>.wav" in the application folder.
// The content tool writes exactly these files, so both sides share this one table.

constexpr int kSndMusicCount = 4;
constexpr int kSndSfxCount = 787;

// Ranges of the effect numbers.
constexpr int kSndMatchFirst = 0;        // whistles, kicks, post, net
constexpr int kSndPhraseFirst = 14;      // commentary phrases
constexpr int kSndPhraseLast = 128;
constexpr int kSndCrowdFirst = 129;
constexpr int kSndCrowdLast = 153;
constexpr int kSndNameFirst = 154;       // player-name calls
constexpr int kSndNameLast = 768;
constexpr int kSndNameCount = kSndNameLast - kSndNameFirst + 1;
constexpr int kSndStadiumFirst = 769;    // stadium-name calls
constexpr int kSndStadiumLast = 781;
constexpr int kSndMenuFirst = 782;       // menu sounds
constexpr int kSndMenuLast = 786;

extern const char kcMusicFiles[kSndMusicCount][32];
extern const char kcSFXFiles[kSndSfxCount][44];

// The surnames the player-name calls speak, as the match's name captions look them up: entry i of
// kcNameList (lower-case letters, a further recording of the same surname with ".1") is spoken by
// sound kSndNameFirst + kcNameIndexList[i]. Sorted in ascending byte order.
extern const char kcNameList[kSndNameCount][16];
extern const uint16_t kcNameIndexList[kSndNameCount];
