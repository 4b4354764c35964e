#pragma once
// The multiplayer match-synchronisation states: the manager owns one state object at a time,
// made at each state change. Interim: the base and, of the restart states, the shoot-out's shot
// flag that the client's match flow reads; the multiplayer issue builds the family here.

class CMultiPlayerManager3;

class CMPM3State {
public:
    CMPM3State(CMultiPlayerManager3* manager, int aid) : m_pManager(manager), m_iAID(aid) {}
    virtual ~CMPM3State() {}
    virtual int GetState() = 0;
    int GetAID() const { return m_iAID; }

protected:
    CMultiPlayerManager3* m_pManager;
    int m_iAID;
};

// The penalty and shoot-out restart (state 12).
class CMPM3State_Penalty : public CMPM3State {
public:
    CMPM3State_Penalty(CMultiPlayerManager3* manager, int aid) : CMPM3State(manager, aid) {}
    int GetState() override { return 12; }
    // A shoot-out result arrived from the host and was not used yet.
    bool IsShootScoreGot() const { return m_iShootScore == 1; }
    void SetShootScoreUsed() { m_iShootScore = 2; }
    // Interim: a host message with the shoot-out results arrived.
    void SetShootScoreGot()
    {
        if (m_iShootScore == 0)
            m_iShootScore = 1;
    }

private:
    int m_iShootScore = 0;
};
