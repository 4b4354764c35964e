#pragma once
// CFootBall: the match ball. It never integrates its motion tick by tick: every kick, header,
// throw, deflection or rebound computes the whole rest of the flight at once into a buffer of up
// to 300 positions (one per nominal AI step of 50 ticks), with a spin entry per position and
// three marks on the way (target, destination, out-to frame). Each tick the ball interpolates
// between two buffered positions, checks posts, bar, nets and boards, samples the goals and, in
// open play, judges the ball out of play. Because the future is known, players and keepers ask
// it where it will be and when, and plan from the answers. A held ball follows the holder's hand.
// CAIManager creates the one ball at start-up; CDevice::NewMatch resets it for each match.
//
// FootBall.cpp holds the state, the tick, holding and the queries; FootBallFlight.cpp the flight
// model of each kick kind; FootBallEnvironment.cpp posts, bar, nets, boards, goals and out of play.

#include "engine/m3d/M3DXVector.h"
#include "match/AIBase.h"
#include "match/FootBallCaptureInfo.h"

#include <cstdint>

class CPlayer;
class CTeam;

// Kick kinds; each has its own flight model.
enum FOOTBALLSTATE {
    FOOTBALLSTATE_NONE = 0,
    FOOTBALLSTATE_DRIBBLE = 1,
    FOOTBALLSTATE_SHOOT = 2,
    FOOTBALLSTATE_LOBSHOOT = 3,
    FOOTBALLSTATE_PASS = 4,
    FOOTBALLSTATE_LONGPASS = 5,
    FOOTBALLSTATE_THROUGHPASS = 6,
    FOOTBALLSTATE_LONGBALL = 7,
    FOOTBALLSTATE_CROSS = 8,
    FOOTBALLSTATE_PASS2 = 10,
    FOOTBALLSTATE_REFLECT = 12,
    FOOTBALLSTATE_REFLECT_OVERHEAD = 13
};

// A cubic Bezier curve in fixed point: the parameter t runs over 0..2^32 for 0..1.
class CBezier3D {
public:
    CBezier3D();

    // points: P0..P3; count: segments of the curve (count + 1 points).
    void InitializeBezier(M3DXVector3 points[4], int count);
    // Writes frames first..first+count and returns first + count; writes nothing and returns
    // first when the curve would reach limit.
    int ComputeBezierPoints(M3DXVector3* frames, int first, int limit);
    // One point at the current parameter, then the parameter and index advance.
    void ComputeBezierPoint(M3DXVector3* out);
    void SetIndex(int index);

    M3DXVector3 m_P0;
    // P1 - P0, P2 - P0, P3 - P0, each times 4.
    M3DXVector3 m_D1, m_D2, m_D3;
    uint32_t m_uStep = 0;
    uint32_t m_uParam = 0;
    int32_t m_iIndex = 0;
    int32_t m_iCount = 0;

private:
    // The curve at the top 16 bits of t (T) and of 1 - t (S).
    M3DXVector3 Evaluate(uint32_t T, uint32_t S) const;
};

struct _FootBallSpin {
    uint16_t angle = 0;
    // 0x8000 without curl, 10000 or 55536 by the side of the curl.
    uint16_t tilt = 0;
};

struct _FootBallPositionBuffer {
    static const int kFrames = 300;

    M3DXVector3 pos[kFrames];
    // Control points of a long pass curve and the velocity it hands over at its end.
    M3DXVector3 bezierPoints[4];
    M3DXVector3 handOverVelocity;
    CBezier3D bezier;
    int32_t currentFrame = 0;
    // Ticks already spent towards the next frame, 0..49.
    int32_t subStep = 0;
    // Valid frames; 0 = no flight.
    int32_t frameCount = 0;
    _FootBallSpin spin[kFrames]{};
};

struct _FOOTBALL_FramePosInfo {
    int32_t frame = 0;
    M3DXVector3 position;
};


// Replaces the frames strictly between from and to by the straight line between the two.
void lineInterpolation(M3DXVector3* frames, int from, int to);
M3DXVector3 SwapVecter3ZY(M3DXVector3 v);

class CFootBall : public CAIBase {
public:
    static const int kLastFrame = _FootBallPositionBuffer::kFrames - 1;

    CFootBall();
    virtual ~CFootBall();

    // ---- kicking and holding ----
    // Starts a flight of the given kind (parameters by kind: see each flight computation).
    void SetBallOutTo(FOOTBALLSTATE kind, int p1, int p2, int p3 = 0, int p4 = 0, int p5 = 0, int p6 = 0);
    // Rebound from a point (null: the present position) with a velocity (null: none).
    void SetBallOutTo_Reflect_Hit(M3DXVector3* from = nullptr, M3DXVector3* velocity = nullptr);
    // The ball inside or against a net.
    void SetBallOutTo_Reflect_Net(M3DXVector3* from = nullptr, M3DXVector3* velocity = nullptr);
    void SetCapture(CPlayer* holder);
    CPlayer* GetCapture() const { return m_pHolder; }
    void ReleaseCapture();
    // The ball lies dead at (x, 0, z).
    void PutDownFootball(int x, int z);
    void ResetStatus();

    // ---- queries ----
    int IsBallMoving() const { return m_eState != FOOTBALLSTATE_NONE; }
    void GetFutureFramePos(float frames, M3DXVector3* out) const;
    void GetFutureFramePos(int frames, M3DXVector3* out) const;
    void GetBallCurrentDest(M3DXVector3* out, int* frame) const;
    void GetBallTargetPosition(M3DXVector3* out, int* frame) const;
    int IsBallArriveTarget() const;
    int GetTargetPointFrame() const { return m_iTargetFrame; }
    int IsBallArriveOutToParam() const;
    void GetBallStartPosition(M3DXVector3* out) const;
    void GetBallMovingToward(M3DXVector3* out) const;
    int GetBallInfoByHeight(int h, M3DXVector3* out, int* frame) const;
    int GetBallFrameByPositionShadow(int x, int z) const;
    int GetBallFrameByPositionShadowInCross(int z) const;
    void GetArriveEdgeInfo(int towardsMinusX, int limit, _FOOTBALL_FramePosInfo* out) const;
    void GetLastParam(int* p1, int* p2, int* p3, int* p4) const;
    CTeam* GetKickTeam() const;
    int IsBallInForbiddenZone(int end) const;
    int GetTickTimeOffset() const;

    // ---- per tick ----
    void UpdateBallInfo();
    void UpdateBallInfo_AtEnd() {}
    // 1 when a post or the bar was hit (the flight has been replaced).
    int JudgeEnvironmentReflect();
    // Net test of goal 0 (+x) or goal 1 (-x); 1 when the ball was sent into a net rebound.
    int ImpactDetect_GoalGate(int end);
    // Board test; 1 when the ball rebounded off a board.
    int ImpactDetect_Adv();
    // Where the line through a and b crosses the plane x = +-135424 on a's side.
    void GetBallPassPoint(M3DXVector3* a, M3DXVector3* b, M3DXVector3* out) const;
    void UpdateMatchStateByBall();
    void UpdateGoalInfo();
    void Goal();
    // A shift register: old samples fall off the top.
    void PushInGoal() { m_iGoalBits = static_cast<int32_t>(static_cast<uint32_t>(m_iGoalBits) << 1 | 1u); }
    void PushOutOfGoal() { m_iGoalBits = static_cast<int32_t>(static_cast<uint32_t>(m_iGoalBits) << 1); }
    void ResetGoal() { m_iGoalBits = 0; }
    void UpdateFootBallAnimationInfo();

    // ---- flight computations ----
    void SetBallOutTo_Dribble(int x, int z, int speed);
    void SetBallOutTo_Shoot(int end, int aimZ, int power, int loft, int extraPower, int curl, int recompute);
    void SetBallOutTo_LobShoot(int end, int aimZ, int power, int curl);
    void SetBallOutTo_Pass(int x, int z);
    void SetBallOutTo_ThroughPass(int x, int z, int receiverTeam, int receiverIndex);
    void SetBallOutTo_LongPass(int x, int z, int apex, int startBend, int endBend, int byKeeper);
    void SetBallOutTo_Reflect(int x, int z, int startSpeed, int endSpeed, int frameBudget, int downSpeed);
    void SetBallOutTo_Reflect_OverHead(int x, int z, int speed, int endSpeed, int apex);
    // Bounce-and-roll continuation: writes from at the current frame and continues from the next.
    void CalFuturePhysicalInfo(M3DXVector3* from, M3DXVector3* velocity, int turn);
    void CheckDestPoint(int frame);
    int CalculateReachOutToParamFrameIndex(int x, int z) const;

    int32_t m_LastParam[4] = {};
    // Render rotation: spin angle (16-bit), heading of the flight, spin tilt.
    int32_t m_iSpinAngle = 0;
    int32_t m_iHeading = 0;
    int32_t m_iSpinTilt = 0;
    // Position shifted right by 4.
    int32_t m_RenderPosition[3] = {};
    _FootBallPositionBuffer m_Buffer{};
    M3DXVector3 m_TargetPoint;
    int32_t m_iTargetFrame = 0;
    M3DXVector3 m_DestPoint;
    // -1 while not known.
    int32_t m_iDestFrame = 0;
    int32_t m_iOutToFrame = 0;
    M3DXVector3 m_Position;
    M3DXVector3 m_PrevPosition;
    // Position minus previous position, per tick.
    M3DXVector3 m_Velocity;
    int32_t m_iHeld = 0;
    FOOTBALLSTATE m_eState{};
    // Every kick and put-down adds one; players compare it to notice a new kick.
    int32_t m_iKickCounter = 0;
    // One bit per tick, bit 0 the latest: the ball was inside a goal.
    int32_t m_iGoalBits = 0;
    CPlayer* m_pHolder = nullptr;
    // 1 for a rebound or a header: the keeper and the team AI treat the ball as uncontrolled.
    int32_t m_iRebound = 0;
    // 1 after a shot with a special shooting behaviour (PLAYER_BEHAVIOR_HEADER_JUMP_RIGHT_M,
    // PLAYER_BEHAVIOR_HEADER180_JUMP, PLAYER_BEHAVIOR_HEADER_DIVING), 0 after any other kick.
    int32_t m_iSpecialShot = 0;

private:
    // Frame 0's spin entry continues the ball's present spin.
    void StartSpin(int tilt);
    void AddSpin(int frame, int increment, int tilt);
    void SetFirstLanding(int frame, bool* landed);
    void EndFlightAt(int lastFrame);
    // A kick at the ball's own ground position: the ball stays where it is.
    void StayInPlace();
    // Render position and rotation from the present position and flight.
    void UpdateRenderValues();
    CPlayer* GetShooter() const;
    int GetWeather() const;
    int GetMatchState() const;
    int GetAIType() const;
    bool IsPenaltyMode() const;
    bool IsTouchPadTutorial() const;
    void PlaySFX(int number) const;
    void PlayStream(int number) const;
    // A sound pick 0..n from the sound manager's own sequence; 0 without sound.
    int SoundRandom(int n) const;
    void PlayBankSound(int number) const;
    // Post and bar rebound common tail: sounds, commentary and the crowd.
    void OnWoodworkHit(int goalEnd);
};
