#pragma once
// CAIBase: the common base of the match managers. It gives each of them direct pointers to all
// the others, so any manager calls any other by name; CAIManager wires them once at start-up
// with SetupManager. Plain base class, no virtual operations; it owns nothing.

class CDevice;
class CInputManager;
class CVectorHelper;
class CFootBall;
class CTeamManager;
class CAnimationStore;
class CPlayerShove;
class IMatchCamera;
class CAIManager;
class IMatchLink;

class CAIBase {
public:
    CAIBase();

    void SetupManager(CDevice* device, CInputManager* inputManager, CVectorHelper* vectorHelper, CFootBall* football,
                      CTeamManager* teamManager, CAnimationStore* animationManager, CPlayerShove* playerShove,
                      IMatchCamera* camera, CAIManager* aiManager);

    CDevice* m_pDevice = nullptr;
    CInputManager* m_pInputManager = nullptr;
    CVectorHelper* m_pVectorHelper = nullptr;
    CFootBall* m_pFootBall = nullptr;
    CTeamManager* m_pTeamManager = nullptr;
    CAnimationStore* m_pAnimationManager = nullptr;
    CPlayerShove* m_pPlayerShove = nullptr;
    IMatchCamera* m_pCamera = nullptr;
    CAIManager* m_pAIManager = nullptr;

    // The other device of a two-device match; null otherwise.
    IMatchLink* MatchLink() const;

protected:
    // Draws from the match context's random sequence (0 before the managers are wired).
    int Random(int n) const;
    int Random(int a, int b) const;
};
