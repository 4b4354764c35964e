#pragma once
// CMatchRecording: everything the headless runner keeps of one match, tick by tick: where the
// ball, the 22 players and the referee stood, the match state and clock, and the events and
// statistics read off the match as it ran. The runner owns one and fills it after every match
// tick; the JSON line, the trace hash and any later viewer of a match read it, so a match is
// simulated only once whatever is made of it.

#include <cstdint>
#include <string>
#include <vector>

class CAIManager;
class CPlayer;

// The goal lines lie at x = -kGoalLineX and +kGoalLineX (logic units).
constexpr int kGoalLineX = 135168;

// Kinds of event; the names are what the JSON shows.
enum MatchEventKind {
    EVENT_KICKOFF,
    EVENT_GOAL,
    EVENT_SHOT,
    EVENT_SAVE,
    EVENT_THROWIN,
    EVENT_GOALKICK,
    EVENT_CORNER,
    EVENT_OFFSIDE,
    EVENT_FREEKICK,
    EVENT_PENALTY,
    EVENT_YELLOW,
    EVENT_RED,
    EVENT_INJURY,
    EVENT_SUBSTITUTION,
    EVENT_PERIOD_END,
    EVENT_SHOOTOUT_KICK,
    EVENT_KIND_COUNT
};
const char* MatchEventName(int kind);

struct MatchEvent {
    int32_t tick = 0;
    int32_t clock = 0;
    int32_t kind = 0;
    int32_t side = 0;    // -1 when no side is concerned
    int32_t player = 0;  // database player id, -1 for nobody
};

// One tick as it ended: positions in logic units.
struct MatchFrame {
    int32_t clock = 0;
    uint8_t matchState = 0;
    uint8_t period = 0;
    uint8_t refereeShown = 0;
    uint8_t ballOwner = 0;  // side * 11 + place, 255 for a free ball
    int32_t ball[3] = {};
    int32_t player[2][11][2] = {};  // x, z
    int16_t facing[2][11] = {};
    int32_t referee[2] = {};
    // Bit side * 11 + place set while that player takes part (not sent off, substituted or away).
    uint32_t onPitch = 0;
    // Each side's formation index (it may change late in a match).
    uint8_t formation[2] = {};
    // Set for a side whose keeper began to get up from a dive or fall this tick: his position was
    // moved on to where the save left his body.
    uint8_t keeperGetUp[2] = {};
};

// From this tick on, a place of a side is held by the player with this shirt number (squad slot
// + 1), or he has been sent off. The first tick lists all 22 places; later only changes.
struct MatchLineUpChange {
    int32_t tick = 0;
    uint8_t side = 0;
    uint8_t place = 0;
    uint8_t number = 0;
    uint8_t sentOff = 0;
};

// How a period began: which way each side attacked and the formation spots (grid cells of the
// side's attacking frame: column along, row across) of places 1..10; place 0 is the keeper.
struct MatchPeriodStart {
    int32_t tick = 0;
    uint8_t period = 0;
    uint8_t attackPlusX[2] = {};
    int16_t formation[2] = {};
    int8_t spot[2][11][2] = {};
};

// A kick of the ball in play (the ball's kick counter moved on and it flies, rolls or is
// deflected), outside the shoot-out: who struck it with which behaviour, what kind of flight, from
// where, and whether a shot's flight crossed the goal line inside the goal.
struct MatchKick {
    int32_t tick = 0;
    int8_t side = 0;  // -1 when nobody is known as the kicker
    int8_t place = 0;
    uint8_t kind = 0;  // the ball's flight kind
    uint8_t matchState = 0;
    int16_t behavior = 0;
    uint8_t onTarget = 0;
    int32_t ball[3] = {};
};

// The taker of a throw-in, goal kick, corner, free kick or penalty once he is chosen, and where the
// ball lies for it.
struct MatchRestart {
    int32_t tick = 0;
    uint8_t kind = 0;  // MatchEventKind
    int8_t side = 0;
    int8_t place = 0;
    int32_t spot[2] = {};  // x, z
};

// Which keeper started for a side: the squad slot at place 0 on the first tick, and the first
// keeper of the roster who could play (not injured, not sent off), -1 when none.
struct MatchKeeperStart {
    int8_t started = 0;
    int8_t firstChoice = 0;
};

// Per side; index 0 is the home side.
struct MatchSideStats {
    int shots = 0;
    int shotsOnTarget = 0;
    int passes = 0;
    int fouls = 0;
    int yellow = 0;
    int red = 0;
    int corners = 0;
    int offsides = 0;
    int throwIns = 0;
    int goalKicks = 0;
    int freeKicks = 0;
    int penalties = 0;
    int saves = 0;
    int64_t possessionTicks = 0;
};

class CMatchRecording {
public:
    // Forgets the last match (whether frames are kept stays as it was set).
    void Reset();
    // Whether every tick's frame is kept for Frames() (the default), or only the last one: the
    // figures, the replay page and the shape picture read the frames; the match's line does not.
    void KeepFrames(bool keep) { m_bKeepFrames = keep; }
    // Reads the match after one tick of the match logic.
    void CaptureTick(CAIManager* ai);
    // A period is over and the next one starts (the runner's statistics-screen continue).
    void NotePeriodEnd(CAIManager* ai);
    // Goals at the end of play before a shoot-out, and the final score.
    void Finish(CAIManager* ai);

    // Every tick's frame, when frames are kept; empty otherwise.
    const std::vector<MatchFrame>& Frames() const { return m_Frames; }
    const std::vector<MatchEvent>& Events() const { return m_Events; }
    const std::vector<MatchLineUpChange>& LineUpChanges() const { return m_LineUp; }
    const std::vector<MatchPeriodStart>& PeriodStarts() const { return m_PeriodStarts; }
    const std::vector<MatchKick>& Kicks() const { return m_Kicks; }
    const std::vector<MatchRestart>& Restarts() const { return m_Restarts; }
    const MatchKeeperStart& KeeperStart(int side) const { return m_KeeperStart[side & 1]; }
    const MatchSideStats& Stats(int side) const { return m_Stats[side & 1]; }
    // Possession of the home side in percent; the away side has the rest.
    int HomePossessionPercent() const;
    uint64_t TraceHash() const { return m_uTrace; }
    int Ticks() const { return m_iTicks; }
    int Periods() const { return m_iPeriods; }
    int Goals(int side) const { return m_iGoals[side & 1]; }
    bool HadShootOut() const { return m_bShootOut; }
    int ShootOutGoals(int side) const { return m_iShootOutGoals[side & 1]; }
    // Mean position of each outfield place over the open play he took part in, in his side's
    // attacking frame (attacking +x).
    void MeanOutfieldPositions(int side, int out[11][2]) const;
    // The longest stoppage: ticks from the whistle (a goal, a ball out of play, a foul, an
    // offside) to the restart of play, whatever states it passed through (a card and the free kick
    // after it are one stoppage); the kick-off of a period counts from its own start.
    int LongestRestartTicks() const { return m_iLongestRestart; }

private:
    void AddEvent(int kind, int side, const CPlayer* player);
    void AddEventById(int kind, int side, int playerId);
    void OnStateChange(CAIManager* ai, int from, int to);
    void OnKick(CAIManager* ai);
    void HashFrame(const MatchFrame& f);
    // Who holds each place and how a new period began; read by the viewers, not the hash.
    void CaptureLineUp(CAIManager* ai);
    void NoteKeeperStart(CAIManager* ai);
    static int PlayerId(const CPlayer* player);

    std::vector<MatchFrame> m_Frames;
    bool m_bKeepFrames = true;
    int m_iTicks = 0;
    // The frame of the last tick, filled here and copied to the list when frames are kept.
    MatchFrame m_LastFrame;
    std::vector<MatchEvent> m_Events;
    std::vector<MatchLineUpChange> m_LineUp;
    std::vector<MatchPeriodStart> m_PeriodStarts;
    std::vector<MatchKick> m_Kicks;
    std::vector<MatchRestart> m_Restarts;
    MatchKeeperStart m_KeeperStart[2] = {{-1, -1}, {-1, -1}};
    // The last line-up entry of each place: number, sent-off mark; 0 before the first tick.
    uint8_t m_LastLineUp[2][11][2] = {};
    MatchSideStats m_Stats[2] = {};
    uint64_t m_uTrace = 0;
    int m_iPeriods = 0;
    // The score before any shoot-out.
    int m_iGoals[2] = {};
    int m_iShootOutGoals[2] = {};
    bool m_bShootOut = false;
    int m_iLongestRestart = 0;
    int m_iStoppageTicks = 0;
    // A goal was scored: its kick-off is recorded once the kicker is placed.
    bool m_bKickOffAfterGoal = false;
    // The restart event of the current state while its taker is not yet chosen; -1 none.
    int m_iTakerPending = -1;

    // What the last tick left, to see changes.
    bool m_bStarted = false;
    int m_iLastState = -1;
    int m_iLastKickCounter = 0;
    int m_iLastGoals[2] = {};
    int m_iLastYellow[2] = {};
    int m_iLastRed[2] = {};
    int m_iLastSubstitutions[2] = {};
    // A shot on target waits for a keeper's touch (a save) or a goal; -1 none.
    int m_iShotSide = -1;
    const CPlayer* m_pLastToucher = nullptr;
    // A keeper touched a shot on target: his side, -1 none, until the save is settled.
    int m_iSaveSide = -1;
    const CPlayer* m_pSaveKeeper = nullptr;
    // Each keeper's count of touches as his side's score record keeps it.
    int m_iKeeperTouches[2] = {};
    // Each keeper's behaviour at the last tick.
    int m_iKeeperBehavior[2] = {};
    // Sum of positions over the open-play ticks each player took part in, his side's frame.
    int64_t m_PosSum[2][11][2] = {};
    int64_t m_PosTicks[2][11] = {};
};
