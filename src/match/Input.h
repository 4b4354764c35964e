#pragma once
// CInput: one human controller in a match: the local player (reading the main keypad, which the
// touch screen and the keyboard feed) or a multiplayer peer (reading the keypad that takes the
// peer's key words). It knows the side it plays for and the footballer it controls, answers key
// questions, turns key bits into one of eight directions, recognises dribble tricks from key
// sequences, and owns the power gauge that turns kick keys into kicks. CInputManager owns the
// inputs; the players ask theirs every tick and the team switches the controlled footballer.

#include <cstdint>

class CActionPowerGuage;
class CInputManager;
class CKeypad;
class CPlayer;

// Trick codes of the special-dribble record.
enum {
    INPUT_TRICK_NONE = 0,
    INPUT_TRICK_DRAGBACK = 0x2005,
    INPUT_TRICK_ROULETTE = 0x4005,
    INPUT_TRICK_CROSSOVER = 0x8005,
    INPUT_TRICK_FLIPFLAP = 0xC005
};

class CInput {
public:
    CInput(CInputManager* manager, int kind, int index, int side, int reserved);
    virtual ~CInput();
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    void Initialize() {}

    bool IsKeyPressed(int mask) const;
    bool IsKeyHold(int mask) const;
    bool IsKeyReleased(int mask) const;
    bool IsKeyDoublePressed(int mask) const;
    bool IsAnyKeyPressed() const;
    bool IsAnyKeyHold() const;
    uint16_t GetActionCache() const;
    uint16_t GetDirectionCache() const;
    void ClearCache(int action, int direction);

    // 0 local, 1 remote.
    int GetInputType() const { return m_iInputKind != 0 ? 1 : 0; }
    CPlayer* GetAssociatePlayer() const { return m_pPlayer; }
    void SetAssociatePlayer(CPlayer* player);
    void ModifyTeamID(int side);
    CActionPowerGuage* GetPowerGuage() const { return m_pPowerGuage; }
    CKeypad* GetKeypad() const { return m_pKeypad; }

    // 16-sector direction of key bits: 0 up, 2 up-right, .. 14 up-left, -1 none.
    static int GetDirection(unsigned bits);
    int GetHoldDirection() const;
    int GetPressDirection() const;
    int GetTwicePressDirection() const;
    // Where d lies from the facing: 0 ahead, 1 and 2 the two sides, 3 behind.
    static int GetDribbleInputDir(unsigned short d, unsigned short facing);

    // The trick detector, every tick for the controlled player.
    void UpdateInput();
    void ClearSpecialDribble();

    // The special-dribble record.
    uint16_t m_nTrickCode = 0;
    int16_t m_nTrickDir = 0;
    int32_t m_iTrickArmed = 0;
    int32_t m_iTrickSide = 0;
    uint16_t m_nTrickConfirmed = 0;
    uint16_t m_nTrickFrames = 0;

    CPlayer* m_pPlayer = nullptr;
    CActionPowerGuage* m_pPowerGuage = nullptr;
    CKeypad* m_pKeypad = nullptr;
    // Set when the controlled player changes; cleared when a peer drops.
    int32_t m_iSwitched = 0;
    // 0 local; a peer's id for remote inputs.
    int32_t m_iIndex = 0;
    // Side 0 or 1; -1 when a peer dropped.
    int32_t m_iTeamID = 0;
    // 0 local, else the position in the manager's list.
    int32_t m_iInputKind = 0;
    CInputManager* m_pManager = nullptr;
    // Set by the player's trick handling, cleared when a swipe restarts a trick.
    int32_t m_iTrickReleaseLatch = 0;

private:
    void UpdateNoTrick(int facing);
    void UpdatePendingTrick(int facing);
    int GetMatchState() const;
};
