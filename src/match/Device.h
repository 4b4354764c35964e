#pragma once
// CDevice: the match context. Everything that describes the coming or running match apart from
// the moving objects: the kind of match (AI type, participation mode), the new-match record the
// set-up screens fill, the clock step of the match length, the formation table read from
// "form.bin", the training bookkeeping and whether this device is a multiplayer client.
// NewMatch turns the record into a ready match and UpdateAI is the match logic of one tick.
// It owns the match's random sequence and the tick step (the simulated milliseconds of one
// update), which it hands to the ball, the teams and the players: a match depends on its seed,
// its step and its inputs alone.
// CAIManager creates it in its first set-up step and owns it for the whole run.

#include "match/AIBase.h"
#include "match/MatchRandom.h"
#include "match/TeamFormation.h"

#include <cstddef>
#include <cstdint>

class CPlayer;
class CSoundManager;
class IMatchHost;
class IMatchLink;
class CStream;

// Who plays and how the match runs. 0 is a normal match; 1..4 and 6 are drills set up by the
// team; 5 is training (the training courses 7, 8 and 9 become 5).
enum AI_TYPE {
    AI_TYPE_NORMAL = 0,
    AI_TYPE_TRAINING = 5,
    AI_TYPE_COURSE_1 = 7,
    AI_TYPE_COURSE_2 = 8,
    AI_TYPE_TOUCHPAD = 9,
};

// The new-match record: 648 bytes, little-endian, stored whole inside every saved highlight.
struct _NewMatchInfo {
    int16_t refereeLeniency = 0; // 5..15; higher means fewer fouls and cards
    int16_t unused0 = 0;
    int32_t weather = 0;
    int32_t night = 0;
    int32_t matchType = 0; // the ruler's GetMatchType: 0 a draw may stand, 2 golden, 3 silver goal
    int32_t aiType = 0;
    int32_t participationMode = 0; // 0 normal, 1 career hero on the pitch, 2 computer v computer
    int16_t heroLineUpIndex = 0;
    int16_t heroIndex = 0; // the hero's place among the eleven, -1 off the pitch
    uint8_t tutorial = 0;
    uint8_t padding0[3] = {};
    int32_t difficulty = 0;
    int32_t matchLength = 0; // 0..4
    int16_t stadium = 0;
    int16_t ballType = 0;
    int16_t keeperKit[2] = {};
    int16_t substitutions = 0;
    int16_t teamId[2] = {};
    int16_t formation[2] = {};
    uint8_t autoLineUp[2] = {};
    // Per side and line-up slot (0..10 on the pitch, 11..25 on the bench): form level, member.
    uint8_t lineUp[2][26][2] = {};
    int16_t kit[2] = {};
    int32_t mentality[2] = {};
    // Per side and line-up slot: yellow count (i32), red mark (u8) and three bytes carried along.
    uint8_t cards[2][26][8] = {};
    uint8_t injury[2][26] = {};
    // The weather readout of a multiplayer match, which the host's settings fix for both devices.
    uint16_t wind = 0;
    int16_t temperature = 0;
};
static_assert(sizeof(_NewMatchInfo) == 648, "the new-match record is stored whole in saved highlights");
static_assert(offsetof(_NewMatchInfo, difficulty) == 32 && offsetof(_NewMatchInfo, stadium) == 40 &&
                  offsetof(_NewMatchInfo, teamId) == 50 && offsetof(_NewMatchInfo, lineUp) == 60 &&
                  offsetof(_NewMatchInfo, kit) == 164 && offsetof(_NewMatchInfo, cards) == 176 &&
                  offsetof(_NewMatchInfo, injury) == 592,
              "record layout");

// Training states: 1 no training, 2 the first-match tutorial's introduction, 3..10 the first
// course (introduction, six exercises, end), 11..18 the second, 25 the touch-pad tutorial's
// introduction and 26..41 its drills.
enum {
    TRAINING_STATE_NONE = 1,
    TRAINING_STATE_TUTORIAL_INTRO = 2,
    TRAINING_STATE_COURSE1_INTRO = 3,
    TRAINING_STATE_COURSE1_FIRST = 4,
    TRAINING_STATE_COURSE1_LAST = 9,
    TRAINING_STATE_COURSE1_END = 10,
    TRAINING_STATE_COURSE2_INTRO = 11,
    TRAINING_STATE_COURSE2_FIRST = 12,
    TRAINING_STATE_COURSE2_LAST = 17,
    TRAINING_STATE_COURSE2_END = 18,
    TRAINING_STATE_TOUCHPAD_INTRO = 25,
    TRAINING_STATE_TOUCHPAD_FIRST = 26,
    TRAINING_STATE_TOUCHPAD_LAST = 41,
    TRAINING_STATE_COUNT = 42
};
using _TrainingState = int;
// Steps of a touch-pad drill: 0 set up, 1 demonstration, 2 the player's turn, 3 over.
using _TouchPadStep = int;
enum { TP_STEP_SETUP = 0, TP_STEP_DEMONSTRATION = 1, TP_STEP_PLAY = 2, TP_STEP_OVER = 3 };

class CDevice : public CAIBase {
public:
    static constexpr int kNominalTickTimeOffset = 50;

    CDevice();
    virtual ~CDevice();

    // Reads "form.bin" from the packs; 1 when the whole table was read. A missing or short file
    // leaves an empty table and returns 0.
    int LoadFormationInfo();
    int LoadFormationInfo(CStream* stream);
    bool IsFormationLoaded() const { return m_bFormationLoaded; }
    // The formation record of a formation index 0..23; an index from a damaged record gives
    // formation 0.
    _TeamFormation* GetTeamFormationInfo(int index);
    // Grid line n (0..3) in units of 256.
    int GetRowGridLine(int n) const { return m_iRowGridLine[n & 3]; }
    int GetColumnGridLine(int n) const { return m_iColumnGridLine[n & 3]; }

    int GetAIType() const { return m_NewMatchInfo.aiType; }
    int GetParticipationMode() const { return m_NewMatchInfo.participationMode; }
    bool IsFirstMatchTutorial() const { return m_NewMatchInfo.tutorial != 0; }
    int GetClockStep() const { return m_iClockStep; }
    bool IsClient() const { return m_iClient != 0; }

    void SetSoundManager(CSoundManager* sound) { m_pSoundManager = sound; }
    CSoundManager* GetSoundManager() const { return m_pSoundManager; }
    // What the match asks of the program around it (null in a headless match), and the other
    // device of a two-device match (null otherwise).
    void SetHost(IMatchHost* host) { m_pHost = host; }
    IMatchHost* GetHost() const { return m_pHost; }
    void SetMatchLink(IMatchLink* link) { m_pLink = link; }
    IMatchLink* GetMatchLink() const { return m_pLink; }
    // The host's answers, with a headless match's defaults.
    int GetGameMode() const;
    bool IsPenaltyMode() const;
    bool IsSaveReplayMode() const;
    // Keys of the main keypad, none in a headless match.
    bool IsKeyPressed(int mask) const;
    bool IsKeyHold(int mask) const;
    void ClearKeyPress() const;

    // Resets the record (the context's own when null) to its defaults with a fresh referee.
    void InitializeNewMatchInfo(_NewMatchInfo* record);
    void NewMatch(int type, int client);
    // The match logic of one tick on the host or a single device, in a fixed order.
    void UpdateAI();
    void UpdateAIForClient();
    void AdvanceFrame();
    void AdvanceFrameForClient();

    // Training bookkeeping (DeviceTraining.cpp). The ball and the players report the moments
    // that define an exercise; the match state's overlay steps through the states.
    // Starts the bookkeeping of a match of this AI type; the AI type to play with.
    int InitTrainingState(int type);
    void SetTrainingState(_TrainingState state);
    // Marks the current state done and schedules the next one, which UpdateAI switches to once
    // more than 60 frames have passed.
    void SetNextTrainingState(_TrainingState state);
    void SwitchNextTrainingState();
    // 1 when the state is current and not done: it becomes the waited state and counts a frame.
    int WaitTrainingStateComplete(_TrainingState state);
    // 1 (the state is then done) when the waited state is current and has counted n frames.
    int IsWaitingStateComplete(_TrainingState state, unsigned n);
    // Counts the frames of a current state that is not done; 1 (and done) at the n-th call.
    int IsTrainingStateComplete(_TrainingState state, unsigned n);
    void SetResult(int result);
    int GetTrainingState() const { return m_iTrainingState; }
    int GetNextTrainingState() const { return m_iNextTrainingState; }
    bool IsTrainingStateDone() const { return m_iTrainingDone != 0; }
    // The touch-pad course (training states 25..41; no screen opens it). A is side 0's player
    // 10, B side 0's player 9, O side 1's player 10.
    // Steps 0 and 1 take A's input away; step 2 gives it back (not in states 26, 27, 36 and 39)
    // with the input command; step 1 starts the state's demonstration; step 0 cancels A's and O's
    // commands.
    void SetTPStep(_TouchPadStep step);
    void SetNextTPStep();
    // Per tick in states 26..41: when the demonstration ends, O's shot in state 41, and the
    // waiting players turned back to their set-up facing.
    void UpdateTPTraining();
    // The state's set-up: the keepers on their goal lines, A, B and O placed and turned (or out
    // of play), the ball at the feet of whoever starts with it; the step becomes step.
    void InitializeTouchPadTraining(_TouchPadStep step);

    static int ClockStepFromMatchLength(int length);

    // The match's random sequence: 0..n (n..0 for a negative n) and a..b, both ends included.
    int Random(int n) { return m_Random.Random(n); }
    int Random(int a, int b) { return m_Random.Random(a, b); }
    void SeedRandom(uint32_t seed) { m_Random.Seed(seed); }
    CMatchRandom* GetRandom() { return &m_Random; }
    // Simulated milliseconds of one match update: 50 unless the frame loop sets another step.
    int GetTickTimeOffset() const { return m_nTickTimeOffset; }
    void SetTickTimeOffset(int ticks) { m_nTickTimeOffset = ticks; }

    int32_t m_iClockStep = 0;
    _NewMatchInfo m_NewMatchInfo{};
    int32_t m_iClient = 0;
    CSoundManager* m_pSoundManager = nullptr;
    _TeamFormation m_FormationInfo[FormationFile::kFormationCount]{};
    uint8_t m_FormationHeader[2] = {};
    int16_t m_iRowGridLine[FormationFile::kGridLineCount] = {};
    int16_t m_iColumnGridLine[FormationFile::kGridLineCount] = {};
    int32_t m_iTrainingFrameCounter = 0;
    int32_t m_iNextTrainingState = 0;
    int32_t m_iWaitedTrainingState = 0;
    int32_t m_iTrainingState = 0;
    int32_t m_iTrainingDone = 0;
    int32_t m_iTrainingResult = 0;
    int32_t m_iTrainingResultArmed = 0;
    int32_t m_iTPStep = 0;
    IMatchHost* m_pHost = nullptr;
    IMatchLink* m_pLink = nullptr;

private:
    // A player of the touch-pad course (null without a team manager).
    CPlayer* TPPlayer(int side, int index) const;

    bool m_bFormationLoaded = false;
    CMatchRandom m_Random;
    int m_nTickTimeOffset = kNominalTickTimeOffset;
};
