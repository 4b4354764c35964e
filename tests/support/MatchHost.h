#pragma once
// A host for a match built without the application, as the match's tests build it: the answers
// of an application that has not started a match of its own (a single match, no shoot-out alone,
// no stored highlight, the automatic player switch, no achievements, no touch screen), with the
// keypads and the touchpad the test hands it. A test changes an answer by setting its field.
#include "match/MatchHost.h"

namespace gvtest {

class MatchHost : public IMatchHost {
public:
    static constexpr int kKeypads = 3;

    int GetGameMode() const override { return gameMode; }
    void SetGameMode(int mode) override { gameMode = mode; }
    bool IsPenaltyMode() const override { return penaltyMode; }
    bool IsSaveReplayMode() const override { return saveReplayMode; }
    int GetMatchPlayerSwitch() const override { return playerSwitch; }
    CMyAchievement* GetAchievement() const override { return achievement; }
    CKeypad* GetKeypad(int i) const override { return i >= 0 && i < kKeypads ? keypads[i] : nullptr; }
    CTouchScreen* GetTouchScreen() const override { return touchScreen; }
    CTouchpad* GetTouchpad() const override { return touchpad; }

    int gameMode = 0;
    bool penaltyMode = false;
    bool saveReplayMode = false;
    int playerSwitch = 0;
    CMyAchievement* achievement = nullptr;
    // Not owned.
    CKeypad* keypads[kKeypads] = {};
    CTouchScreen* touchScreen = nullptr;
    CTouchpad* touchpad = nullptr;
};

} // namespace gvtest
