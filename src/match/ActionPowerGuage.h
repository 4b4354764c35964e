#pragma once
// The power gauge of one controller input. Interim: the clearing operations the match flow
// calls, until the input issue replaces it.

class CInput;

class CActionPowerGuage {
public:
    CActionPowerGuage() {}
    virtual ~CActionPowerGuage() {}

    void Initialize(CInput* input) { m_pInput = input, m_iOneTwo = 0; }
    // Not charging, not ready, the record cleared.
    void ClearPowerGuage() { m_bCharging = false, m_bReady = false, ++m_nClears; }
    void ClearOneTwoPass() { m_iOneTwo = 0; }
    void DoOneTwoPass() { m_iOneTwo = 1; }
    int IsOneTwoPass() const { return m_iOneTwo; }
    int GetClearCount() const { return m_nClears; }

private:
    int m_iOneTwo;
    CInput* m_pInput;
    bool m_bCharging;
    bool m_bReady;
    int m_nClears;
};
