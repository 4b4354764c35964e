/*
 * Turns a running match into a record by comparing the game's state on each tick with what was
 * seen before. CaptureTick drives it: it fills and hashes a frame, then derives restarts, kicks,
 * goals, cards, saves and possession from changes in states and counters. What one tick leaves
 * open, such as a restart's taker, a shot in flight or a save not yet settled, is held in members
 * until a later tick decides it, so ticks must be captured in order. Finish takes the closing
 * score, and Reset readies the object for another match.
 */
#include "MatchRecording.h"

#include "competition/DataBaseRecords.h"
#include "match/AIManager.h"
#include "match/FootBall.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/PlayerBehavior.h"

#include <bit>
#include <cstdlib>
#include <utility>

namespace {

// The inside of the goal mouth: between the posts and under the bar.
constexpr int kGoalHalfWidth = 10585;
constexpr int kGoalHeight = 6649;

// Indexed by event kind, so the order must follow the EVENT_ constants. A kind added without a
// name here would leave a null entry, which MatchEventName would hand on.
const char* const kEventNames[EVENT_KIND_COUNT] = {
    "kickoff", "goal",    "shot", "save",   "throw_in",   "goal_kick",    "corner",     "offside",
    "free_kick", "penalty", "yellow", "red", "injury", "substitution", "period_end", "shootout_kick"};

// A range test: it relies on the restart states being numbered together, from the kick-off to the
// penalty.
bool IsRestartState(int state)
{
    return state >= MATCH_STATE_KICKOFF && state <= MATCH_STATE_PENALTY;
}

// Play stands still for a restart: the goal and its kick-off, the set pieces, a card or an
// injury and the free kick or penalty after it. The end of a period and what follows it are no
// restart, though the kick-off that begins the next period is.
bool IsStoppageState(int state)
{
    return state == MATCH_STATE_GOAL || IsRestartState(state) || state == MATCH_STATE_CARD ||
           state == MATCH_STATE_INJURY;
}

// Long balls, through balls and crosses count as passes alongside the plain ones when OnKick adds
// up a side's passes.
bool IsPassKind(int kind)
{
    return kind == FOOTBALLSTATE_PASS || kind == FOOTBALLSTATE_LONGPASS || kind == FOOTBALLSTATE_THROUGHPASS ||
           kind == FOOTBALLSTATE_CROSS || kind == FOOTBALLSTATE_PASS2;
}

// Whether the flight just computed crosses the goal line of the attacked end inside the goal.
bool FlightOnTarget(const CFootBall* ball, int attackPlusX)
{
    const _FootBallPositionBuffer& b = ball->m_Buffer;
    // Mirrors x so that the attacked goal line lies at +kGoalLineX whichever way the side plays.
    const int sgn = attackPlusX ? 1 : -1;
    // Each step needs a frame and the one before it, hence the start at currentFrame + 1.
    for (int i = b.currentFrame + 1; i < b.frameCount && i < _FootBallPositionBuffer::kFrames; ++i) {
        const M3DXVector3& p = b.pos[i - 1];
        const M3DXVector3& q = b.pos[i];
        const int64_t px = int64_t(p.x) * sgn, qx = int64_t(q.x) * sgn;
        if (qx < kGoalLineX)
            continue;
        // Both ends of the step are past the line, so the ball was already over it and there is no
        // crossing to judge. Below this point px is short of the line and qx is not, so the
        // division cannot be by zero.
        if (px >= kGoalLineX)
            return false;
        // Where the step between the two frames meets the line.
        const int64_t t = ((kGoalLineX - px) << 16) / (qx - px);
        const int64_t z = p.z + ((int64_t(q.z) - p.z) * t >> 16);
        const int64_t y = p.y + ((int64_t(q.y) - p.y) * t >> 16);
        return std::llabs(z) <= kGoalHalfWidth && y <= kGoalHeight;
    }
    return false;
}

} // namespace

const char* MatchEventName(int kind)
{
    return kind >= 0 && kind < EVENT_KIND_COUNT ? kEventNames[kind] : "unknown";
}

// The vectors are moved out before a fresh object is assigned over this one and moved back after
// it; the assignment would otherwise drop their memory.
void CMatchRecording::Reset()
{
    // The lists keep their room: a run of matches records each into the same memory.
    std::vector<MatchFrame> frames = std::move(m_Frames);
    std::vector<MatchEvent> events = std::move(m_Events);
    std::vector<MatchLineUpChange> lineUp = std::move(m_LineUp);
    std::vector<MatchKick> kicks = std::move(m_Kicks);
    std::vector<MatchRestart> restarts = std::move(m_Restarts);
    // Whether frames are kept is a setting, not a result of the match, so it outlasts the reset.
    const bool keep = m_bKeepFrames;
    *this = CMatchRecording();
    m_bKeepFrames = keep;
    frames.clear();
    events.clear();
    lineUp.clear();
    kicks.clear();
    restarts.clear();
    m_Frames = std::move(frames);
    m_Events = std::move(events);
    m_LineUp = std::move(lineUp);
    m_Kicks = std::move(kicks);
    m_Restarts = std::move(restarts);
}

// -1 stands for no player, or for one without a database record.
int CMatchRecording::PlayerId(const CPlayer* player)
{
    return player && player->m_pDataBase ? int(player->m_pDataBase->playerId) : -1;
}

void CMatchRecording::AddEvent(int kind, int side, const CPlayer* player) { AddEventById(kind, side, PlayerId(player)); }

// During CaptureTick m_iTicks has already been raised, so an event's tick counts from one, while
// kicks and restarts store the frame index, m_iTicks - 1. On the first captured tick an event gets
// 1 and a kick gets 0.
void CMatchRecording::AddEventById(int kind, int side, int playerId)
{
    // Before the first tick no frame has been filled to take a clock from.
    const int clock = m_iTicks == 0 ? 0 : m_LastFrame.clock;
    m_Events.push_back(MatchEvent{int32_t(m_iTicks), clock, kind, side, playerId});
}

// Each frame carries on from the hash of the frames before it, so the order of ticks matters as
// well as their content. Facing, formations, ball owner and referee are left out and cannot change
// the trace; changing the type or layout of the two arrays would.
void CMatchRecording::HashFrame(const MatchFrame& f)
{
    // FNV-1a over the ball's and the players' positions, value by value, each value's bytes from
    // the lowest: on a little-endian machine that is the order they lie in memory, so the bytes
    // are read as they lie.
    static_assert(std::endian::native == std::endian::little, "the trace hash reads values as they lie in memory");
    auto mix = [this](const void* data, size_t size) {
        const unsigned char* b = static_cast<const unsigned char*>(data);
        uint64_t h = m_uTrace;
        for (size_t i = 0; i < size; ++i) {
            h ^= b[i];
            h *= 0x100000001B3ULL;
        }
        m_uTrace = h;
    };
    mix(f.ball, sizeof f.ball);
    mix(f.player, sizeof f.player);
}

// Called by CaptureTick when the match state differs from the last one seen. It records the event
// that the new state stands for and adds to the sides' counts; a restart's taker is left for
// CaptureTick to fill in.
void CMatchRecording::OnStateChange(CAIManager* ai, int from, int to)
{
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    const int restartSide = s.pRestartTeam ? s.pRestartTeam->m_iSide : -1;
    const int otherSide = restartSide < 0 ? -1 : 1 - restartSide;
    const bool shootOut = s.period == PERIOD_SHOOTOUT;
    // The shot's outcome is settled once play stops.
    if (to != MATCH_STATE_OPENPLAY && to != MATCH_STATE_GOAL)
        m_iShotSide = -1;

    // A taker still awaited from an earlier restart is given up here; that event keeps player -1.
    m_iTakerPending = -1;
    m_bKickOffAfterGoal = false;
    // Lets the end of the method tell whether this state added an event.
    const size_t before = m_Events.size();
    switch (to) {
    case MATCH_STATE_KICKOFF:
        AddEvent(EVENT_KICKOFF, restartSide, s.pRestartTaker);
        break;
    case MATCH_STATE_THROWIN:
        AddEvent(EVENT_THROWIN, restartSide, s.pRestartTaker);
        if (restartSide >= 0)
            ++m_Stats[restartSide].throwIns;
        break;
    case MATCH_STATE_GOALKICK:
        AddEvent(EVENT_GOALKICK, restartSide, s.pRestartTaker);
        if (restartSide >= 0)
            ++m_Stats[restartSide].goalKicks;
        break;
    case MATCH_STATE_CORNERKICK:
        AddEvent(EVENT_CORNER, restartSide, s.pRestartTaker);
        if (restartSide >= 0)
            ++m_Stats[restartSide].corners;
        break;
    case MATCH_STATE_OFFSIDE:
        // The side caught offside is the one that does not restart.
        AddEvent(EVENT_OFFSIDE, otherSide, s.pOffsidePlayer);
        if (otherSide >= 0)
            ++m_Stats[otherSide].offsides;
        break;
    case MATCH_STATE_FREEKICK:
        AddEvent(EVENT_FREEKICK, restartSide, s.pRestartTaker);
        // A free kick to one side is counted as a foul by the other. Offside has its own state and
        // case, so entering that adds no foul.
        if (restartSide >= 0) {
            ++m_Stats[restartSide].freeKicks;
            ++m_Stats[otherSide].fouls;
        }
        break;
    case MATCH_STATE_PENALTY:
        // Shoot-out kicks share the penalty state, but add neither a penalty nor a foul to the
        // statistics.
        if (shootOut) {
            AddEvent(EVENT_SHOOTOUT_KICK, restartSide, s.pRestartTaker);
        } else {
            AddEvent(EVENT_PENALTY, restartSide, s.pRestartTaker);
            if (restartSide >= 0) {
                ++m_Stats[restartSide].penalties;
                ++m_Stats[otherSide].fouls;
            }
        }
        break;
    case MATCH_STATE_INJURY:
        // The event belongs to the side of the injured player, not to the side that restarts.
        AddEvent(EVENT_INJURY, s.pFoulVictim ? s.pFoulVictim->GetTeamID() : -1, s.pFoulVictim);
        break;
    case MATCH_STATE_PERIODEND:
        AddEvent(EVENT_PERIOD_END, -1, nullptr);
        break;
    case MATCH_STATE_GOAL:
        // The kick-off after a goal is taken in the goal state itself; it is recorded once its
        // kicker is placed.
        m_bKickOffAfterGoal = !shootOut;
        break;
    default:
        break;
    }
    // A restart's taker is chosen once its players are placed; until then the last restart's
    // may still stand in the status.
    if (IsRestartState(to) && to != MATCH_STATE_OFFSIDE && m_Events.size() > before) {
        // Wipes the taker just recorded, which may be the last restart's, and remembers the event
        // by index, since a pointer could go stale when the vector grows. Offside is excluded
        // because its player is the one caught, not a taker.
        m_Events.back().player = -1;
        m_iTakerPending = int(m_Events.size()) - 1;
    }
    (void)from;
}

// Runs on a tick whose kick counter differs from the last one seen. It reads the last kicker and
// the flight the ball has been given, and leaves a shot on target in m_iShotSide for CaptureTick
// to settle. Shoot-out kicks are not recorded.
void CMatchRecording::OnKick(CAIManager* ai)
{
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    const CFootBall* ball = ai->GetFootBall();
    const CPlayer* kicker = s.pLastKicker;
    if (!kicker || !kicker->m_pTeam || s.period == PERIOD_SHOOTOUT)
        return;
    const int side = kicker->m_pTeam->m_iSide;
    const int kind = ball->m_eState;
    bool onTarget = false;
    if (kind == FOOTBALLSTATE_SHOOT || kind == FOOTBALLSTATE_LOBSHOOT) {
        ++m_Stats[side].shots;
        AddEvent(EVENT_SHOT, side, kicker);
        // Judged from the flight computed at the kick, not from where the ball ends up: a shot
        // that a defender then blocks still counts as on target.
        onTarget = FlightOnTarget(ball, kicker->m_pTeam->m_iAttackFlag);
        if (onTarget) {
            ++m_Stats[side].shotsOnTarget;
            m_iShotSide = side;
        } else {
            // A new shot off target also replaces an earlier one still waiting for its outcome.
            m_iShotSide = -1;
        }
    } else if (IsPassKind(kind) && s.matchState == MATCH_STATE_OPENPLAY) {
        ++m_Stats[side].passes;
    }
    // A ball put down for a restart is no kick.
    if (kind != FOOTBALLSTATE_NONE) {
        MatchKick k{};
        // The index of the frame captured on this tick, which is its place in m_Frames when frames
        // are kept.
        k.tick = int32_t(m_iTicks) - 1;
        k.side = int8_t(side);
        k.place = int8_t(kicker->m_iIndex);
        k.kind = uint8_t(kind);
        k.matchState = uint8_t(s.matchState);
        k.behavior = int16_t(kicker->GetBehavior());
        k.onTarget = uint8_t(onTarget ? 1 : 0);
        // Where the flight began: the ball has already moved on this tick.
        const M3DXVector3& from = ball->m_Buffer.frameCount > 0 ? ball->m_Buffer.pos[0] : ball->m_Position;
        k.ball[0] = from.x;
        k.ball[1] = from.y;
        k.ball[2] = from.z;
        m_Kicks.push_back(k);
    }
}

// Goals are handled before saves, so a goal on the same tick can cancel a save that is still
// waiting. State changes come before the kick, so play stopping clears an old shot before OnKick
// can note a new one.
void CMatchRecording::CaptureTick(CAIManager* ai)
{
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    const CFootBall* ball = ai->GetFootBall();

    // f is m_LastFrame itself, from which AddEventById takes the clock, so it must be filled
    // before any event is added.
    MatchFrame& f = m_LastFrame;
    f = MatchFrame{};
    ++m_iTicks;
    f.clock = s.clock;
    f.matchState = uint8_t(s.matchState);
    f.period = uint8_t(s.period);
    f.refereeShown = uint8_t(tm->CanRenderReferee() ? 1 : 0);
    // 255 means nobody has the ball. Players are numbered side * 11 + i, from 0 to 21: player 3 of
    // side 1 is 14. The bits of onPitch use the same numbers.
    f.ballOwner = 255;
    f.ball[0] = ball->m_Position.x;
    f.ball[1] = ball->m_Position.y;
    f.ball[2] = ball->m_Position.z;
    for (int side = 0; side < 2; ++side) {
        f.formation[side] = uint8_t(tm->m_Team[side].m_iFormation);
        for (int i = 0; i < 11; ++i) {
            CPlayer* p = tm->m_Team[side].GetPlayer(i);
            f.player[side][i][0] = p->m_Status.position.x;
            f.player[side][i][1] = p->m_Status.position.z;
            f.facing[side][i] = p->m_Status.facing;
            if (p->m_iControlMode != CONTROL_MODE_OFF)
                f.onPitch |= 1u << (side * 11 + i);
            if (s.pBallOwner == p)
                f.ballOwner = uint8_t(side * 11 + i);
        }
    }
    for (int side = 0; side < 2; ++side) {
        const int now = tm->m_Team[side].GetPlayer(0)->GetBehavior();
        // The flag needs the behaviour of the tick before: it is raised on the change from one of
        // the listed behaviours to getting up, not for getting up as such.
        const int before = m_iKeeperBehavior[side];
        const bool fallen = before == 154 || (before >= 155 && before <= 160) || before == 166 || before == 176 ||
                            before == 177 || (before >= 180 && before <= 185);
        f.keeperGetUp[side] = uint8_t(fallen && (now == PLAYER_BEHAVIOR_GET_UP || now == PLAYER_BEHAVIOR_GK_UP_TO_STAND));
        m_iKeeperBehavior[side] = now;
    }
    f.referee[0] = tm->m_Referee.m_Status.position.x;
    f.referee[1] = tm->m_Referee.m_Status.position.z;
    if (m_bKeepFrames)
        m_Frames.push_back(f);
    // Hashed whether or not frames are kept, so m_bKeepFrames has no effect on the trace.
    HashFrame(f);
    CaptureLineUp(ai);

    // The first tick takes the game's counters as the starting point, so values already standing
    // there do not turn into kicks, goals or cards.
    if (!m_bStarted) {
        m_bStarted = true;
        NoteKeeperStart(ai);
        m_iLastKickCounter = ball->m_iKickCounter;
        for (int side = 0; side < 2; ++side) {
            const CTeam& t = tm->m_Team[side];
            m_iLastGoals[side] = t.m_iGoals;
            m_iLastYellow[side] = t.m_iYellowCards;
            m_iLastRed[side] = t.m_iRedCards;
            m_iLastSubstitutions[side] = t.m_iSubstitutions;
        }
    }

    if (s.period == PERIOD_SHOOTOUT && !m_bShootOut) {
        m_bShootOut = true;
        // Freezes the match score from the tick before the shoot-out was first seen. Finish
        // subtracts it from the closing totals to get the shoot-out's goals.
        m_iGoals[0] = m_iLastGoals[0];
        m_iGoals[1] = m_iLastGoals[1];
    }
    if (s.matchState != m_iLastState) {
        OnStateChange(ai, m_iLastState, s.matchState);
        m_iLastState = s.matchState;
    }
    if (m_bKickOffAfterGoal && s.matchState == MATCH_STATE_GOAL && s.placementState >= PLACEMENT_STATE_POSITIONING &&
        s.placementState != PLACEMENT_STATE_LEAVE) {
        m_bKickOffAfterGoal = false;
        // No player is given yet; the next block fills him in, on this same tick if the taker is
        // already known.
        AddEvent(EVENT_KICKOFF, s.pRestartTeam ? s.pRestartTeam->m_iSide : -1, nullptr);
        m_iTakerPending = int(m_Events.size()) - 1;
    }
    if (m_iTakerPending >= 0 && s.pRestartTaker && s.placementState >= PLACEMENT_STATE_POSITIONING) {
        MatchEvent& e = m_Events[size_t(m_iTakerPending)];
        e.player = PlayerId(s.pRestartTaker);
        const CPlayer* taker = s.pRestartTaker;
        // Logged once, when the taker is known, with the ball's spot on that tick. A restart whose
        // taker is never found has an event but no entry here.
        m_Restarts.push_back(MatchRestart{int32_t(m_iTicks) - 1, uint8_t(e.kind),
                                          int8_t(taker->m_pTeam ? taker->m_pTeam->m_iSide : -1),
                                          int8_t(taker->m_iIndex), {ball->m_Position.x, ball->m_Position.z}});
        m_iTakerPending = -1;
    }
    // A stoppage runs from the whistle to the restart, whichever states it passes through.
    m_iStoppageTicks = IsStoppageState(s.matchState) && s.period != PERIOD_SHOOTOUT ? m_iStoppageTicks + 1 : 0;
    // The count runs on through neighbouring stoppage states: 100 ticks for a card and then 200
    // for the free kick make 300, and one tick outside them sets it back to zero. Comparing on
    // every tick means a stoppage still running at the end is counted too.
    if (m_iStoppageTicks > m_iLongestRestart)
        m_iLongestRestart = m_iStoppageTicks;

    const bool kicked = ball->m_iKickCounter != m_iLastKickCounter;
    if (kicked) {
        m_iLastKickCounter = ball->m_iKickCounter;
        OnKick(ai);
    }
    // Copied before the loop below overwrites m_iLastGoals; the save logic needs to know whether a
    // goal fell on this tick.
    const int goalsBefore[2] = {m_iLastGoals[0], m_iLastGoals[1]};

    for (int side = 0; side < 2; ++side) {
        CTeam& t = tm->m_Team[side];
        if (t.m_iGoals > m_iLastGoals[side]) {
            // The scorer as the side's goal record has him.
            const int record = t.m_iGoals - 1;
            // Goal records are numbered from zero, so the third goal is record 2. Past the last
            // record the goal is still an event, with scorer -1.
            AddEventById(EVENT_GOAL, side, record < CTeam::kMaxGoalRecords ? t.m_GoalInfo[record].scorerId : -1);
            m_iShotSide = -1;
        }
        CPlayer* carded = t.m_iCardPlayerIndex >= 0 && t.m_iCardPlayerIndex <= 10 ? t.GetPlayer(t.m_iCardPlayerIndex)
                                                                                  : nullptr;
        // Runs once for each card added since the last tick, so two cards shown together give two
        // events.
        for (int k = m_iLastYellow[side]; k < t.m_iYellowCards; ++k) {
            AddEvent(EVENT_YELLOW, side, carded);
            ++m_Stats[side].yellow;
        }
        for (int k = m_iLastRed[side]; k < t.m_iRedCards; ++k) {
            AddEvent(EVENT_RED, side, carded);
            ++m_Stats[side].red;
        }
        // No player is named here; who came on shows in the line-up change that CaptureLineUp logs
        // for the slot.
        if (t.m_iSubstitutions != m_iLastSubstitutions[side])
            AddEvent(EVENT_SUBSTITUTION, side, nullptr);
        m_iLastGoals[side] = t.m_iGoals;
        m_iLastYellow[side] = t.m_iYellowCards;
        m_iLastRed[side] = t.m_iRedCards;
        m_iLastSubstitutions[side] = t.m_iSubstitutions;
    }

    // A shot on target ends with the defending keeper's touch or anybody else's. A keeper's touch
    // (a catch, or a parry or block that leaves the ball loose) is a save unless the ball still
    // goes in before anybody else plays it.
    bool goalNow = false;
    // Either side's score counts, so a ball put into one's own net also cancels a waiting save.
    for (int side = 0; side < 2; ++side)
        goalNow = goalNow || tm->m_Team[side].m_iGoals != goalsBefore[side];
    for (int side = 0; side < 2; ++side) {
        CTeam& t = tm->m_Team[side];
        // The game's own save count for the player in slot 0. A rise matters only while the other
        // side has a shot on target in flight.
        const int touches = t.GetOnFieldPlyScoreInfo(0, PLYSCORE_SAVE);
        if (touches > m_iKeeperTouches[side] && m_iShotSide == 1 - side) {
            // Only provisional: the save is not counted until the block further down sees what
            // became of the ball.
            m_iSaveSide = side;
            m_pSaveKeeper = t.GetPlayer(0);
            m_iShotSide = -1;
        }
        // Updated even without a shot in flight, so an earlier touch is not mistaken for a save
        // when the next shot comes.
        m_iKeeperTouches[side] = touches;
    }
    // The player with the ball or, while it is loose, the last to kick it.
    const CPlayer* toucher = s.pBallOwner ? s.pBallOwner : s.pLastKicker;
    if (toucher != m_pLastToucher) {
        if (m_iShotSide >= 0 && toucher && toucher->m_pTeam) {
            if (toucher->m_pTeam->m_iSide != m_iShotSide && toucher->IsGK()) {
                m_iSaveSide = toucher->m_pTeam->m_iSide;
                m_pSaveKeeper = toucher;
                m_iShotSide = -1;
            } else if (toucher->m_pTeam->m_iSide != m_iShotSide || toucher != s.pLastKicker || s.pBallOwner) {
                // Any other touch ends the shot. It survives only when the new toucher is on the
                // shooting side, is the last kicker and nobody has the ball, as when a volley
                // makes the shooter himself the new toucher on the tick he shoots.
                m_iShotSide = -1;
            }
        }
        m_pLastToucher = toucher;
    }
    if (m_iSaveSide >= 0) {
        if (goalNow) {
            m_iSaveSide = -1;
        } else if (s.pBallOwner || s.matchState != MATCH_STATE_OPENPLAY || kicked) {
            // The save counts once somebody has the ball, play stops or a new kick is made. After
            // a parry on tick 500 and a clearance on tick 512, with no goal between, it is counted
            // at 512; the event carries that later tick and clock, not those of the parry.
            ++m_Stats[m_iSaveSide].saves;
            AddEvent(EVENT_SAVE, m_iSaveSide, m_pSaveKeeper);
            m_iSaveSide = -1;
        }
    }

    if (s.matchState == MATCH_STATE_OPENPLAY) {
        // Ticks with neither side in possession go to nobody, so the two shares are of the time
        // the ball was held.
        if (s.possessionSide == 0 || s.possessionSide == 1)
            ++m_Stats[s.possessionSide].possessionTicks;
        for (int side = 0; side < 2; ++side) {
            // Each side in its own frame, attacking +x.
            const int sgn = tm->m_Team[side].m_iAttackFlag ? 1 : -1;
            for (int i = 0; i < 11; ++i) {
                // A player off the pitch is left out of both the sum and the tick count, so his
                // parked position does not pull the mean.
                if (!(f.onPitch & (1u << (side * 11 + i))))
                    continue;
                // Both coordinates change sign, which turns the pitch half round instead of
                // mirroring it, so left stays left: (-3000, 800) for a side attacking -x is added
                // as (3000, -800).
                m_PosSum[side][i][0] += int64_t(f.player[side][i][0]) * sgn;
                m_PosSum[side][i][1] += int64_t(f.player[side][i][1]) * sgn;
                ++m_PosTicks[side][i];
            }
        }
    }
}

// Stores changes instead of a line-up per tick. The line-up at a given tick is found by taking,
// for each slot, its latest entry at or before that tick.
void CMatchRecording::CaptureLineUp(CAIManager* ai)
{
    CTeamManager* tm = ai->GetTeamManager();
    const int tick = m_iTicks - 1;
    const int period = tm->m_ShareStatus.period;
    // One entry is made when the period differs from the last one stored. Direction, formation and
    // base spots are those of the first tick captured in it; later changes within the period are
    // not noted here.
    if (m_PeriodStarts.empty() || m_PeriodStarts.back().period != period) {
        MatchPeriodStart p{};
        p.tick = tick;
        p.period = uint8_t(period);
        for (int side = 0; side < 2; ++side) {
            const CTeam& t = tm->m_Team[side];
            p.attackPlusX[side] = uint8_t(t.m_iAttackFlag ? 1 : 0);
            p.formation[side] = int16_t(t.m_iFormation);
            for (int i = 0; i < 11; ++i) {
                p.spot[side][i][0] = t.m_Players[i].m_BaseSpot.column;
                p.spot[side][i][1] = t.m_Players[i].m_BaseSpot.row;
            }
        }
        m_PeriodStarts.push_back(p);
    }
    for (int side = 0; side < 2; ++side) {
        const CTeam& t = tm->m_Team[side];
        for (int i = 0; i < 11; ++i) {
            const int member = t.MemberAt(i);
            const uint8_t number = uint8_t(member + 1);
            const uint8_t off = uint8_t(t.IsMemberSentOff(member) || t.m_bSentOff[member] ? 1 : 0);
            // Points into the remembered line-up, so the two writes below update what the next
            // tick compares with.
            uint8_t* last = m_LastLineUp[side][i];
            if (last[0] == number && last[1] == off)
                continue;
            last[0] = number;
            last[1] = off;
            m_LineUp.push_back(MatchLineUpChange{int32_t(tick), uint8_t(side), uint8_t(i), number, off});
        }
    }
}

// Runs on the first captured tick, before later substitutions or cards can alter the answer. The
// first choice is the lowest squad slot with the keeper bit that is neither injured nor sent off:
// if slot 0 is injured and slot 11 is the next keeper, it is 11. With none it stays -1.
void CMatchRecording::NoteKeeperStart(CAIManager* ai)
{
    CTeamManager* tm = ai->GetTeamManager();
    for (int side = 0; side < 2; ++side) {
        CTeam& t = tm->m_Team[side];
        MatchKeeperStart& k = m_KeeperStart[side];
        k.started = int8_t(t.MemberAt(0));
        k.firstChoice = -1;
        // The roster count comes from the team record, so it is capped at the size of the arrays
        // it indexes.
        const int roster = t.m_TeamDataBase.rosterCount < CTeam::kSquadSize ? t.m_TeamDataBase.rosterCount
                                                                             : CTeam::kSquadSize;
        for (int slot = 0; slot < roster && k.firstChoice < 0; ++slot)
            if ((t.m_PlayerDataBase[slot].positionBits & kPosKeeper) && !t.m_iInjury[slot] && !t.IsMemberSentOff(slot))
                k.firstChoice = int8_t(slot);
    }
}

void CMatchRecording::NotePeriodEnd(CAIManager* ai)
{
    const _TeamShareStatus& s = ai->GetTeamManager()->m_ShareStatus;
    m_iPeriods = s.period;
}

// Must follow the last CaptureTick, which sets m_bShootOut and the frozen score. If the match
// ended 1-1 and the totals now read 5 and 4, the shoot-out was 4-3 and the match score stays 1-1.
void CMatchRecording::Finish(CAIManager* ai)
{
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    m_iPeriods = s.period;
    for (int side = 0; side < 2; ++side) {
        const int goals = tm->m_Team[side].m_iGoals;
        // The shoot-out's goals are counted on from the match's own.
        if (m_bShootOut)
            m_iShootOutGoals[side] = goals - m_iGoals[side];
        else
            m_iGoals[side] = goals;
    }
}

// Adding half the total rounds to the nearest percent: 2 ticks of 3 give (200 + 1) / 3 = 67.
// Without any possession the answer is an even 50.
int CMatchRecording::HomePossessionPercent() const
{
    const int64_t total = m_Stats[0].possessionTicks + m_Stats[1].possessionTicks;
    if (total <= 0)
        return 50;
    return int((m_Stats[0].possessionTicks * 100 + total / 2) / total);
}

// Means over open-play ticks, in the frame where the side attacks +x. They belong to slots, not
// people, so a substitute's ticks join those of the man he replaced, and slot 0 is filled as well.
// A slot with no ticks gives 0, 0, which a reader cannot tell from a true mean at that point.
void CMatchRecording::MeanOutfieldPositions(int side, int out[11][2]) const
{
    for (int i = 0; i < 11; ++i)
        for (int k = 0; k < 2; ++k)
            out[i][k] = m_PosTicks[side & 1][i] ? int(m_PosSum[side & 1][i][k] / m_PosTicks[side & 1][i]) : 0;
}
