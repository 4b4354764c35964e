#pragma once
// The match renderer and animation store: one instance lives in the AI manager for the whole
// run. This part holds the 138 player actions (one animation set each, loaded at match set-up)
// and the behaviour key-frame table that tells the players' ball-contact logic when and where a
// foot, the head or the hands meet the ball. Interim: the drawing, the replay ring, the kits and
// the goal nets come with the match presentation.

#include "match/AIBase.h"

#include <cstdint>
#include <vector>

class CM3DDevice2;
class CKineticGoal;
class CM3DTextureManager;
class CM3DXAnimationController;
class CM3DXAnimationSet;

constexpr int kPlayerActionCount = 138;
constexpr int kPlayerBehaviorCount = 225;

// Animation file name of each action, in 36-byte slots; loaded as "Act\" + name.
extern const char szActName[kPlayerActionCount][36];

// One loaded action: its set (owned by the manager's controller), period (1024 a key) and
// length in frames, ((period / 1024) + 2) x 2 / 3.
struct _AnimationSetInfo {
    CM3DXAnimationSet* pSet;
    int32_t nPeriod;
    int32_t nFrames;
};

// The key-frame record of one behaviour, 28 bytes, as the global data holder keeps it and the
// ball-contact logic copies it into the head of its contact record.
struct _PlayerKeyFrameInfo {
    int16_t nKeyFrame;     // AI step at which the ball is met
    int16_t nLastFrame;    // last step of the contact window
    uint8_t nFlag;         // start key frame of the behaviours that start part-way
    int16_t nReach;        // forward distance of the contact point
    int16_t nNear;         // distance window around the contact point
    int16_t nFar;
    int16_t nLow;          // band of ball heights
    int16_t nHigh;
    int16_t nDirection;    // sector of the contact point relative to the facing
    int16_t nScale;        // steps the body keeps its run before the contact
    int16_t nAction;       // the action the behaviour plays
    int32_t nBehavior;     // the record's own behaviour
};
static_assert(sizeof(_PlayerKeyFrameInfo) == 28, "the key-frame record is 28 bytes");

// "KeyFrameInfo.dat": a 32-bit record count, then 10-byte records in behaviour order.
constexpr int kKeyFrameFileRecordSize = 10;

// Length in frames of an animation of the given period: ((period / 1024) + 2) x 2 / 3.
inline int FramesOfPeriod(int period) { return ((period / 1024) + 2) * 2 / 3; }

// The action a behaviour plays; 0 (WAIT) outside 1..224.
int GetPlayerActionFromBehavior(int behavior);
// Copies the behaviour's record; 1, or 0 for a behaviour outside 0..224 (out is then cleared).
int GetPlayerKeyFrameInfo(int behavior, _PlayerKeyFrameInfo* out);
// Fills the key-frame table from "KeyFrameInfo.dat" (a loose file beside the executable first,
// then the packs). 1 on success. A missing, short or malformed file, or one with more records
// than behaviours, is reported on stderr, leaves the table as it was and returns 0.
int LoadKeyFrameInfo();
// Parses the file's bytes into a table of 225 records; false when they do not hold together.
bool ParseKeyFrameInfo(const uint8_t* data, int32_t size, _PlayerKeyFrameInfo* table);
// The file's bytes for 225 records in behaviour order (the content tool writes them).
std::vector<uint8_t> WriteKeyFrameInfo(const _PlayerKeyFrameInfo* table);
// The table the players read: in the global data holder.
_PlayerKeyFrameInfo* GetKeyFrameTable();

class CAnimationManager : public CAIBase {
public:
    CAnimationManager();
    virtual ~CAnimationManager();
    CAnimationManager(const CAnimationManager&) = delete;
    CAnimationManager& operator=(const CAnimationManager&) = delete;

    // At match set-up: loads the 138 actions and the key-frame table. 0, or 0x80004005 when an
    // animation or the table cannot be loaded (each is reported); the match must not start then.
    int Initialize(CM3DDevice2* device);
    // Null for an action outside 0..137.
    const _AnimationSetInfo* GetAnimationSetInfo(int action) const;
    // Deletes the animation sets (when the match state is left).
    void ReleaseAnimationInfo();

    CM3DXAnimationController* GetAnimationController() const { return m_pController; }

    // Interim: the drawing and the replay ring's bookkeeping, without drawing, until the match
    // presentation replaces them.
    static constexpr int kReplayFrames = 150;
    int LoadMeshAndTexture(CM3DTextureManager*) { return 0; }
    void RenderAll(int) {}
    void RenderReplayAll() {}
    void RenderOffsideLine() {}
    void RenderFreeKickCircle() {}
    // Interim: the free-kick distance circle around a spot (render units), kept for drawing.
    void EnableFreeKickCircle(int x, int y, int z)
    {
        m_FreeKickCircle[0] = x;
        m_FreeKickCircle[1] = y;
        m_FreeKickCircle[2] = z;
        m_bFreeKickCircle = true;
    }
    bool IsFreeKickCircleOn() const { return m_bFreeKickCircle; }

    // Keeps the current frame in the ring.
    void StorageReplayInfo();
    int GetReplayWritePos() const { return m_nWritePos; }
    int GetStoredFrames() const { return m_nStored; }
    void StartReplay();
    void EndReplay() { m_bReplaying = false; }
    bool IsReplaying() const { return m_bReplaying; }
    void ForwardReplayCursor();
    int IsReplayCursorReachEnd() const { return m_nCursorLeft <= 0; }
    // Keeps the play just finished as a highlight.
    void SaveReplayInfo(int matchState) { m_nLastHighlightState = matchState; }
    int GetLastHighlightState() const { return m_nLastHighlightState; }

    void SetRefereeCardType(int type) { m_nRefereeCardType = type; }
    int GetRefereeCardType() const { return m_nRefereeCardType; }
    void BuildPlayerTexture() { ++m_nKitBuilds; }
    int GetKitBuilds() const { return m_nKitBuilds; }

    // The goal nets, goal 0 at +x and goal 1 at -x; owned.
    CKineticGoal* GetKineticGoal(int end) { return m_pKineticGoal[end & 1]; }

private:
    int m_FreeKickCircle[3] = {};
    bool m_bFreeKickCircle = false;
    int m_nWritePos = 0;
    int m_nStored = 0;
    int m_nCursorLeft = 0;
    bool m_bReplaying = false;
    int m_nLastHighlightState = -1;
    int m_nRefereeCardType = 0;
    int m_nKitBuilds = 0;

    CM3DDevice2* m_pDevice = nullptr;
    CM3DXAnimationController* m_pController = nullptr;
    _AnimationSetInfo m_AnimationSets[kPlayerActionCount] = {};
    CKineticGoal* m_pKineticGoal[2] = {};
};
