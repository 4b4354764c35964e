#pragma once
// CAIBase: the common base of the match managers. It gives each of them direct pointers to all
// the others, so any manager calls any other by name; CAIManager wires them once at start-up
// with SetupManager. Plain base class, no virtual operations; it owns nothing.

class CDevice;
class CInputManager;
class CVectorHelper;
class CFootBall;
class CTeamManager;
class CAnimationManager;
class CPlayerShove;
class CGVCamera;
class CAIManager;

class CAIBase {
public:
    CAIBase();

    void SetupManager(CDevice* device, CInputManager* inputManager, CVectorHelper* vectorHelper, CFootBall* football,
                      CTeamManager* teamManager, CAnimationManager* animationManager, CPlayerShove* playerShove,
                      CGVCamera* camera, CAIManager* aiManager);

    CDevice* m_pDevice;
    CInputManager* m_pInputManager;
    CVectorHelper* m_pVectorHelper;
    CFootBall* m_pFootBall;
    CTeamManager* m_pTeamManager;
    CAnimationManager* m_pAnimationManager;
    CPlayerShove* m_pPlayerShove;
    CGVCamera* m_pCamera;
    CAIManager* m_pAIManager;

protected:
    // Draws from the match context's random sequence (0 before the managers are wired).
    int Random(int n) const;
    int Random(int a, int b) const;
};
