#pragma once
// One human controller of a match: the side it plays for, the footballer it controls and its
// power gauge. Interim: the members the match flow reads, with the key words set directly,
// until the input issue replaces it.

#include <cstdint>

class CActionPowerGuage;
class CInputManager;
class CPlayer;

class CInput {
public:
    CInput(CInputManager* manager, int kind, int index, int side, int reserved);
    virtual ~CInput();

    int IsKeyPressed(unsigned mask) const { return (m_nPressed & mask) != 0; }
    int IsKeyHold(unsigned mask) const { return (m_nHeld & mask) != 0; }
    // 0 local, 1 remote.
    int GetInputType() const { return m_iInputKind != 0 ? 1 : 0; }
    CPlayer* GetAssociatePlayer() const { return m_pPlayer; }
    void SetAssociatePlayer(CPlayer* player);
    void ModifyTeamID(int side) { m_iTeamID = side; }
    // Direction (16 sectors) of the held keys, -1 none.
    int GetHoldDirection() const { return -1; }
    uint16_t GetDirectionCache() const { return m_nDirectionCache; }
    CActionPowerGuage* GetPowerGuage() const { return m_pPowerGuage; }

    // Interim: the keypad's words for this update.
    void SetKeys(unsigned pressed, unsigned held) { m_nPressed = pressed, m_nHeld = held; }

    CPlayer* m_pPlayer;
    CActionPowerGuage* m_pPowerGuage;
    int32_t m_iSwitched;
    int32_t m_iIndex;
    int32_t m_iTeamID;
    int32_t m_iInputKind;
    CInputManager* m_pManager;

private:
    unsigned m_nPressed;
    unsigned m_nHeld;
    uint16_t m_nDirectionCache;
};
