#pragma once
// IMatchHost: what the match asks of the program that runs it. The application object answers
// in the game; a headless run (the match runner, most tests) sets none, and the match then plays
// as a plain computer-against-computer friendly with no keys, touches or achievements. The owner
// hands it to the AI manager before the set-up steps; the match context keeps it.

class CKeypad;
class CMyAchievement;
class CTouchScreen;
class CTouchpad;

class IMatchHost {
public:
    // The flow the menus set up (0 a single match; 7 the first-match tutorial, which the match
    // context may switch to itself).
    virtual int GetGameMode() const = 0;
    virtual void SetGameMode(int mode) = 0;
    // A penalty shoot-out alone, without a match before it.
    virtual bool IsPenaltyMode() const = 0;
    // A stored highlight is being watched, not a match played.
    virtual bool IsSaveReplayMode() const = 0;
    // The player-switch option (0 automatic, 1 by hand).
    virtual int GetMatchPlayerSwitch() const = 0;
    virtual CMyAchievement* GetAchievement() const = 0;
    // The input devices the match's controllers read; null where there is none.
    virtual CKeypad* GetKeypad(int i) const = 0;
    virtual CTouchScreen* GetTouchScreen() const = 0;
    virtual CTouchpad* GetTouchpad() const = 0;

protected:
    ~IMatchHost() = default;
};
