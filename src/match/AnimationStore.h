#pragma once
// The animation store: the match's side of the match renderer. One instance lives in the AI
// manager for the whole run. It holds the 138 player actions (one animation set each, loaded at
// match set-up, whose lengths time every player's action), the behaviour key-frame table that
// tells the players' ball-contact logic when and where a foot, the head or the hands meet the
// ball, the 22 bound players, both goal nets, and the replay ring: the last 150 frames of the
// match as compact snapshots of players, ball and nets, which every replay plays back.
// AnimationStore.cpp holds the actions, the key-frame table and the set-up; ReplayRing.cpp the ring.
//
// The drawing (models, kits, markers) belongs to the presentation's CAnimationManager, which
// derives from this class and overrides the drawing hooks; a headless match runs with the store
// alone, whose hooks draw nothing.

#include "match/AIBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CM3DDevice2;
class CKineticGoal;
class CPlayer;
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
    CM3DXAnimationSet* pSet = nullptr;
    int32_t nPeriod = 0;
    int32_t nFrames = 0;
};

// The 138 actions parsed once, for stores that nothing draws. Nothing writes into a set once it
// is loaded (only a renderer binds a set's tracks to its models, and it binds its own store's
// sets), so every match of a run can take the same sets instead of parsing them again.
class CPlayerActionSets {
public:
    // Parses the actions from the packs; each one missing or damaged is reported and leaves its
    // entry empty and Complete() false.
    static std::shared_ptr<const CPlayerActionSets> Load();
    ~CPlayerActionSets();
    CPlayerActionSets(const CPlayerActionSets&) = delete;
    CPlayerActionSets& operator=(const CPlayerActionSets&) = delete;

    bool Complete() const { return m_bComplete; }
    // The 138 actions in action order, as a store hands them out.
    const _AnimationSetInfo* Infos() const { return m_Info; }

private:
    CPlayerActionSets();
    // Owns the sets.
    CM3DXAnimationController* m_pController = nullptr;
    _AnimationSetInfo m_Info[kPlayerActionCount] = {};
    bool m_bComplete = false;
};

// The key-frame record of one behaviour, 28 bytes, as the global data holder keeps it and the
// ball-contact logic copies it into the head of its contact record.
struct _PlayerKeyFrameInfo {
    int16_t nKeyFrame = 0;  // AI step at which the ball is met
    int16_t nLastFrame = 0; // last step of the contact window
    uint8_t nFlag = 0;      // start key frame of the behaviours that start part-way
    int16_t nReach = 0;     // forward distance of the contact point
    int16_t nNear = 0;      // distance window around the contact point
    int16_t nFar = 0;
    int16_t nLow = 0;       // band of ball heights
    int16_t nHigh = 0;
    int16_t nDirection = 0; // sector of the contact point relative to the facing
    int16_t nScale = 0;     // steps the body keeps its run before the contact
    int16_t nAction = 0;    // the action the behaviour plays
    int32_t nBehavior = 0;  // the record's own behaviour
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
// The table the players read.
_PlayerKeyFrameInfo* GetKeyFrameTable();

// One player of a replay frame, 16 bytes.
struct _ReplayPlayerInfo {
    int16_t x = 0, y = 0, z = 0;  // render units
    // When a one-shot facing override is pending for the current action, the override.
    int16_t facing = 0;
    int16_t mirror = 0; // 0 or 1
    int16_t action = 0; // PLAYER_ACTION
    uint32_t time = 0;  // the 16-bit animation time, zero-extended
};
static_assert(sizeof(_ReplayPlayerInfo) == 16, "a replayed player is 16 bytes");

// The shape of at most one moving net panel of one goal, 1192 bytes.
struct _DoorNetReplayInfo {
    static constexpr int kMaxRows = 42;
    static constexpr int kColumns = 14;

    int32_t columns = 0; // 14
    int32_t rows = 0;    // 42 for the top and back, 14 for a side
    // 0 none, 1 top, 2 back, 3 first (left) side, 4 second (right) side.
    int32_t panel = 0;
    uint8_t side = 0;
    uint8_t unused = 0;
    // Row by row; only rows x columns are meaningful.
    int16_t height[kMaxRows][kColumns] = {};
    int16_t unused2 = 0;
};
static_assert(sizeof(_DoorNetReplayInfo) == 1192, "a net record is 1192 bytes");

// One recorded frame, 1556 bytes, little-endian without padding: the same bytes go into the
// saved highlights of the replay store.
struct _ReplayInfo_OneFrame {
    static constexpr int kPlayers = 22;

    // Team 0's eleven, then team 1's, in on-pitch order.
    _ReplayPlayerInfo player[kPlayers]{};
    int16_t ballX = 0, ballY = 0, ballZ = 0;  // render units
    int16_t ballRotX = 0, ballRotY = 0, ballRotZ = 0;
    _DoorNetReplayInfo net{};
};
static_assert(sizeof(_ReplayInfo_OneFrame) == 1556, "a replay frame is 1556 bytes");
static_assert(offsetof(_ReplayInfo_OneFrame, ballX) == 352 && offsetof(_ReplayInfo_OneFrame, net) == 364,
              "the replay frame's fields sit where the saved highlights keep them");

// The ring of the last 150 frames and its four values, 233416 bytes, stored and saved together.
struct _ReplayInfoRing {
    static constexpr int kFrames = 150;

    _ReplayInfo_OneFrame frame[kFrames]{};
    int32_t writeIndex = 0; // where the next frame goes, 0..149
    int32_t frameCount = 0; // valid frames, 0..150
    int32_t replayPos = 0;  // the ring index under the cursor, 0..149
    int32_t cursor = 0;     // frames played since the replay started, 0..count - 1
};
static_assert(sizeof(_ReplayInfoRing) == 233416, "the ring with its four values is 233416 bytes");

class CAnimationStore : public CAIBase {
public:
    CAnimationStore();
    virtual ~CAnimationStore();
    CAnimationStore(const CAnimationStore&) = delete;
    CAnimationStore& operator=(const CAnimationStore&) = delete;

    // At match set-up: loads the 138 actions and the key-frame table, binds the 22 players at the
    // origin, clears the replay ring and the highlight store, and sets up both goal nets at
    // rest. 0, or 0x80004005 when an animation or the table cannot be loaded (each is reported);
    // the match must not start then.
    // A store that nothing draws (no device) can be given the actions already parsed: it then
    // takes those sets, and keeps them alive, instead of parsing its own.
    int Initialize(CM3DDevice2* device, std::shared_ptr<const CPlayerActionSets> actions = nullptr);
    // Null for an action outside 0..137.
    const _AnimationSetInfo* GetAnimationSetInfo(int action) const;
    // Deletes the animation sets and both goal nets (when the match state is left).
    void ReleaseAnimationInfo();

    CM3DXAnimationController* GetAnimationController() const { return m_pController; }
    // The 3D device Initialize was given (null in a headless match).
    CM3DDevice2* GetM3DDevice() const { return m_pM3DDevice; }
    // Bound player i: team 0's eleven, then team 1's; null before Initialize.
    CPlayer* GetBoundPlayer(int i) const { return i >= 0 && i < kBoundPlayers ? m_pPlayer[i] : nullptr; }

    // The stepwise loader of the match's models: 0x80004005 while unfinished, 0 when done. The
    // store's own steps on the match's data (the ring cleared, the nets set moving, the
    // highlight store reset) run in one call; the renderer adds its models.
    virtual int LoadMeshAndTexture(CM3DTextureManager* textures);
    // Drawing hooks of the renderer. The replay scene applies the frame under the replay
    // position (the renderer then draws it).
    virtual void RenderAll(int) {}
    virtual void RenderReplayAll();
    virtual void RenderOffsideLine() {}
    virtual void RenderFreeKickCircle() {}
    // The free-kick distance circle around a spot (render units): the renderer draws it closing
    // and fading while its counter runs down from 64, two a drawn frame.
    void EnableFreeKickCircle(int x, int y, int z)
    {
        m_FreeKickCircle[0] = x;
        m_FreeKickCircle[1] = y;
        m_FreeKickCircle[2] = z;
        m_iFreeKickCircleCounter = kFreeKickCircleStart;
    }
    static constexpr int kFreeKickCircleStart = 64;
    bool IsFreeKickCircleOn() const { return m_iFreeKickCircleCounter > 0; }
    const int* GetFreeKickCircleCentre() const { return m_FreeKickCircle; }
    int GetFreeKickCircleCounter() const { return m_iFreeKickCircleCounter; }
    // One drawn frame of the circle.
    void StepFreeKickCircle() { m_iFreeKickCircleCounter -= 2; }
    // The spot of the set piece being placed (render units), kept for drawing.
    void SetPlacementSpot(int x, int y, int z)
    {
        m_PlacementSpot[0] = x;
        m_PlacementSpot[1] = y;
        m_PlacementSpot[2] = z;
    }
    const int* GetPlacementSpot() const { return m_PlacementSpot; }

    // ---- replay ring (ReplayRing.cpp) ----
    static constexpr int kReplayFrames = _ReplayInfoRing::kFrames;
    // Clears the ring with its four values and the backup frame.
    void StartNewReplayRecord();
    // Captures the scene into the current frame and keeps it in the ring unless the scene is
    // one a replay should not show.
    void StorageReplayInfo();
    // Saves the live scene and puts the cursor on the oldest frame.
    void StartReplay();
    // Brings the live scene back.
    void EndReplay();
    void ForwardReplayCursor();
    void BackwardReplayCursor();
    int IsReplayCursorReachEnd() const;
    void StorageReplayInfo_OneFrame(_ReplayInfo_OneFrame* frame);
    // Applies a frame to players, ball and nets; a frame read from a file is checked first.
    void RecoverReplayInfo_OneFrame(const _ReplayInfo_OneFrame* frame);

    int GetReplayWritePos() const { return m_Replay.writeIndex; }
    int GetStoredFrames() const { return m_Replay.frameCount; }
    int GetReplayPosition() const { return m_Replay.replayPos; }
    int GetReplayCursor() const { return m_Replay.cursor; }
    _ReplayInfoRing* GetReplayRing() { return &m_Replay; }
    const _ReplayInfo_OneFrame& GetCurrentFrame() const { return m_CurrentFrame; }
    const _ReplayInfo_OneFrame& GetBackupFrame() const { return m_BackupFrame; }
    // The hold on the frame after an offside in an offside replay.
    bool IsOffsideHold() const { return m_iOffsideHold != 0; }
    int GetOffsideHoldCounter() const { return m_iOffsideHoldCounter; }
    void CancelOffsideHold() { m_iOffsideHold = m_iOffsideHoldCounter = 0; }

    // ---- highlights (ReplayRing.cpp) ----
    // Up to six highlights, each a whole stored-replay record (ReplayRecord.h): the match set-up,
    // the time and names, the players' looks, the replay ring with its four values, both teams'
    // match record blocks and goal counts. Goals keep the front of the list in order of time,
    // the other plays follow oldest first; a goal pushes out the oldest ordinary play before any
    // goal, and an ordinary play finds no room among six goals.
    static constexpr int kHighlightSlots = 6;
    // Keeps the ring of the play just finished as a highlight of the kind (the match state of the
    // replay that shows it: 2 a goal).
    void SaveReplayInfo(int kind);
    // Fills a record of ReplayRecord::kRecordBytes from the live match (also the replay screens'
    // way to build a slot to save). For a goal the time and the names are the last goal's.
    void SaveReplayInfo(uint8_t* record, bool goal) const;
    int GetLastHighlightState() const { return m_nLastHighlightState; }
    int GetHighlightCount() const { return m_iGoalHighlights + m_iOtherHighlights; }
    int GetGoalHighlightCount() const { return m_iGoalHighlights; }
    // The record kept in a slot of the list (null for an empty slot).
    const uint8_t* GetHighlight(int slot) const
    {
        return slot >= 0 && slot < GetHighlightCount() ? m_pHighlight[slot] : nullptr;
    }
    // The reel between periods: the live match is kept aside; each switch puts the next
    // highlight under the cursor (0 when there is none: the kits are rebuilt and nothing else
    // changes); the end brings the live match back.
    void StartReplayInHalfMatch();
    int SwitchToNextReplay(bool);
    void EndReplayInHalfMatch();
    // Puts a stored record's ring, clock, goal counts and keeper kits into the match for
    // replaying, its cursor on the first recorded frame. A record whose size, indices or team
    // blocks are out of range is refused (false, the reason in the log and in why) and nothing
    // changes.
    bool ApplaySavedReplay(const uint8_t* record, size_t size, std::string* why = nullptr);
    // A host's snapshot on a multiplayer client: players and ball take the received places (their
    // logic positions and movement follow), then the frame goes into the ring by the usual rules.
    void RecoverRemoteInfo_OneFrame(const _ReplayInfo_OneFrame* frame);
    // The saved replay to watch: the replay list reads a slot's whole record into this buffer (made
    // on first use, kept for the run); ApplaySavedReplay() puts it into the match, or refuses a
    // damaged record with the reason logged (nothing changes then).
    uint8_t* GetSavedReplayBuffer();
    bool ApplaySavedReplay();
    // Highlight store: no goals, no others, nothing shown.
    void ResetHighlightStore();
    int GetHighlightIndex() const { return m_iHighlightIndex; }

    virtual void SetRefereeCardType(int type) { m_nRefereeCardType = type; }
    int GetRefereeCardType() const { return m_nRefereeCardType; }
    // Builds the 22 kit textures again (after a substitution); the renderer's work.
    virtual void BuildPlayerTexture() { ++m_nKitBuilds; }
    int GetKitBuilds() const { return m_nKitBuilds; }

    // The goal nets, goal 0 at +x and goal 1 at -x; owned.
    CKineticGoal* GetKineticGoal(int end) { return m_pKineticGoal[end & 1]; }

    static constexpr int kBoundPlayers = 22;

private:
    // Creates both nets, settled under their pull when asked (a new net starts moving).
    void CreateKineticGoals(bool settle);
    void DeleteKineticGoals();

    int m_FreeKickCircle[3] = {};
    int m_iFreeKickCircleCounter = 0;
    int m_PlacementSpot[3] = {};
    int m_nLastHighlightState = -1;
    int m_nRefereeCardType = 0;
    int m_nKitBuilds = 0;

    CM3DDevice2* m_pM3DDevice = nullptr;
    CM3DXAnimationController* m_pController = nullptr;
    _AnimationSetInfo m_AnimationSets[kPlayerActionCount] = {};
    // The shared actions the sets above belong to, when the store was given them.
    std::shared_ptr<const CPlayerActionSets> m_pSharedActions;
    CKineticGoal* m_pKineticGoal[2] = {};

    // The ring, the live scene saved when a replay starts, and the frame captured this tick (or
    // shown by the replay).
    _ReplayInfoRing m_Replay{};
    _ReplayInfo_OneFrame m_BackupFrame{};
    _ReplayInfo_OneFrame m_CurrentFrame{};
    int32_t m_iOffsideHoldCounter = 0;
    int32_t m_iOffsideHold = 0;

    CPlayer* m_pPlayer[kBoundPlayers] = {};

    // Highlight store.
    int32_t m_iGoalHighlights = 0;
    int32_t m_iOtherHighlights = 0;
    int32_t m_iHighlightIndex = -1;
    int32_t m_iScratchSaved = 0;
    // The highlights' records, and the live match kept aside while the reel runs.
    uint8_t* m_pHighlight[kHighlightSlots] = {};
    uint8_t* m_pScratch = nullptr;
    uint8_t* m_pSavedReplay = nullptr;
    // Puts a record's ring (with its four values as stored), clock and goal counts back.
    void RestoreRecord(const uint8_t* record);
};
