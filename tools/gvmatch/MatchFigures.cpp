/*
 * Boils a recorded match down to counters and prints them as a piece of JSON. ComputeMatchFigures
 * reads the recording's restarts, kicks, events and frames in separate passes, and hands each
 * corner and cross to FollowDelivery, which sorts what came next into a shared set of counters.
 * Ticks tie the lists together: a kick's or event's tick is also the index of its frame, so the
 * frames must have been kept while the match was played. MatchFiguresJson then formats the result
 * without looking at the recording again.
 */
#include "MatchFigures.h"

#include "MatchRecording.h"

#include "match/FootBall.h"
#include "match/MatchStates.h"
#include "match/player/PlayerBehavior.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A third of the pitch's length: the own third ends this far from the goal line.
constexpr int kThird = 2 * kGoalLineX / 3;
// 0.6 m in logic units.
constexpr int kStepLimit = 1536;
// Ten seconds of match ticks.
constexpr int kFollowTicks = 200;
// A ball struck this high is volleyed (when it is not headed).
constexpr int kVolleyHeight = 1000;

// The range test relies on the order of the enum: whatever is declared between the two names
// counts as a header. The diving header is tested on its own.
bool IsHeader(int behavior)
{
    return (behavior >= PLAYER_BEHAVIOR_HEAD_PASS_FRONT && behavior <= PLAYER_BEHAVIOR_HEADER180_JUMP) ||
           behavior == PLAYER_BEHAVIOR_HEADER_DIVING;
}

bool IsShot(const MatchKick& k) { return k.kind == FOOTBALLSTATE_SHOOT || k.kind == FOOTBALLSTATE_LOBSHOOT; }

// 0 no, 1 header, 2 volley.
int HeadOrVolley(const MatchKick& k)
{
    // Headers are tested first, or one met above kVolleyHeight would count as a volley.
    if (IsHeader(k.behavior))
        return 1;
    // The height test is strict: an ordinary kick with ball[1] at 1001 is a volley, at 1000 it is
    // not.
    if (k.behavior == PLAYER_BEHAVIOR_BIKE || k.behavior == PLAYER_BEHAVIOR_HALF_VOLLY ||
        k.behavior == PLAYER_BEHAVIOR_HALF_VOLLY_M || k.ball[1] > kVolleyHeight)
        return 2;
    return 0;
}

// Whether side attacked towards +x at the tick.
bool AttacksPlusX(const CMatchRecording& rec, int tick, int side)
{
    // This default, side 0 towards +x, holds only for a tick before the first period start.
    bool plus = side == 0;
    // There is no early exit, so the last matching start wins and the list has to be in time
    // order. With starts at ticks 0 and 4000, tick 4000 already uses the second.
    for (const MatchPeriodStart& p : rec.PeriodStarts())
        if (p.tick <= tick)
            plus = p.attackPlusX[side & 1] != 0;
    return plus;
}

// What followed one delivery (a corner kick or a cross), kick index d in the recording's kicks.
void FollowDelivery(const CMatchRecording& rec, size_t d, MatchDeliveryFigures& out)
{
    const std::vector<MatchKick>& kicks = rec.Kicks();
    const std::vector<MatchFrame>& frames = rec.Frames();
    const MatchKick& delivery = kicks[d];
    const int attack = delivery.side;
    // The last tick is included: a delivery at tick 1000 is followed through tick 1200.
    const int end = delivery.tick + kFollowTicks;
    ++out.count;

    // Guards the first outcome, so each delivery lands in exactly one of the three shot counters,
    // attackTouch, keeper, defence or out, and these add up to count.
    bool first = true;
    size_t k = d + 1;
    for (int t = delivery.tick + 1; t < int(frames.size()) && t <= end; ++t) {
        const MatchFrame& f = frames[size_t(t)];
        const MatchKick* kick = nullptr;
        // k only moves forward, which needs the kicks sorted by tick. When several share a tick,
        // the first of them is the one looked at.
        while (k < kicks.size() && kicks[k].tick < t)
            ++k;
        if (k < kicks.size() && kicks[k].tick == t)
            kick = &kicks[k];
        // A corner's own match state may last beyond the kick, so staying in the delivery's state
        // is not a stop.
        const bool stopped = f.matchState != MATCH_STATE_OPENPLAY && f.matchState != delivery.matchState;
        int touchSide = -1, touchPlace = -1;
        if (kick) {
            touchSide = kick->side;
            touchPlace = kick->place;
        } else if (f.ballOwner != 255) {
            // Owners are numbered side * 11 + place, with 255 for nobody: owner 14 is side 1,
            // place 3.
            touchSide = f.ballOwner / 11;
            touchPlace = f.ballOwner % 11;
            // The deliverer still counts as owner for a tick or two after his kick.
            if (touchSide == attack && touchPlace == delivery.place && t - delivery.tick < 5)
                touchSide = -1;
        }
        if (first && (touchSide >= 0 || stopped)) {
            first = false;
            // A touch on the very tick of the stop still counts as a touch; only a stop without
            // one is out. Place 0 is the keeper.
            if (touchSide < 0)
                ++out.out;
            else if (touchSide != attack)
                ++(touchPlace == 0 ? out.keeper : out.defence);
            else if (kick && IsShot(*kick))
                ++(HeadOrVolley(*kick) == 1 ? out.headerShot : HeadOrVolley(*kick) == 2 ? out.volleyShot : out.otherShot);
            else
                ++out.attackTouch;
        }
        // Counts later attempts as well as the first touch, so this total can exceed header and
        // volley shots together.
        if (kick && kick->side == attack && IsShot(*kick) && HeadOrVolley(*kick))
            ++out.headVolleyAttempts;
        if (stopped || (touchSide >= 0 && touchSide != attack))
            break;
    }
    // Nobody touched the ball before the time or the frames ran out.
    if (first)
        ++out.out;
    // Goals are searched over the whole ten seconds, even if the loop above ended early, so one
    // scored after a defender's touch is still credited.
    for (const MatchEvent& e : rec.Events())
        if (e.kind == EVENT_GOAL && e.side == attack && e.tick > delivery.tick && e.tick <= end)
            ++out.goals;
}

} // namespace

MatchFigures ComputeMatchFigures(const CMatchRecording& rec)
{
    MatchFigures m;
    for (int side = 0; side < 2; ++side) {
        m.keeperStarted[side] = rec.KeeperStart(side).started;
        m.keeperFirstChoice[side] = rec.KeeperStart(side).firstChoice;
    }

    for (const MatchRestart& r : rec.Restarts()) {
        if (r.place != 0 || (r.kind != EVENT_FREEKICK && r.kind != EVENT_OFFSIDE && r.kind != EVENT_THROWIN))
            continue;
        ++m.keeperTakers;
        // The spot in the taker's frame, his own goal at -x.
        const int x = AttacksPlusX(rec, r.tick, r.side) ? r.spot[0] : -r.spot[0];
        // If kGoalLineX were 3000, kThird would be 2000 and the limit -1000: a spot at x = -900
        // counts as outside, one at -1000 does not.
        if (x > -kGoalLineX + kThird)
            ++m.keeperTakersOutsideThird;
    }

    const std::vector<MatchKick>& kicks = rec.Kicks();
    // k must stay a reference, because its index is worked out below from its address in the
    // vector.
    for (const MatchKick& k : kicks) {
        if (!IsShot(k) || k.matchState != MATCH_STATE_OPENPLAY)
            continue;
        const int hv = HeadOrVolley(k);
        if (hv == 1)
            ++m.headerShots;
        else if (hv == 2)
            ++m.volleyShots;
        if (!hv)
            continue;
        // The shot went in when the kicker's side scored before anybody else kicked.
        const size_t next = size_t(&k - kicks.data()) + 1;
        // After the last kick the search runs to the end of the frames. With a shot at tick 500
        // and the next kick at 560, a goal at 540 belongs to the shot.
        const int until = next < kicks.size() ? kicks[next].tick : int(rec.Frames().size());
        for (const MatchEvent& e : rec.Events())
            if (e.kind == EVENT_GOAL && e.side == k.side && e.tick > k.tick && e.tick <= until) {
                ++m.headVolleyGoals;
                break;
            }
    }

    // Corners: the first kick of the corner's side once the corner is given.
    std::vector<bool> corner(kicks.size(), false);
    for (const MatchEvent& e : rec.Events()) {
        if (e.kind != EVENT_CORNER)
            continue;
        // Takes the first kick from the corner's tick on, whichever side made it. If it is the
        // other side's, the corner is left out of the figures.
        size_t next = 0;
        while (next < kicks.size() && kicks[next].tick < e.tick)
            ++next;
        if (next < kicks.size() && kicks[next].side == e.side) {
            // Marked so that the pass over crosses below skips this kick; that pass therefore has
            // to come second.
            corner[next] = true;
            FollowDelivery(rec, next, m.corners);
        }
    }
    for (size_t i = 0; i < kicks.size(); ++i)
        if (kicks[i].kind == FOOTBALLSTATE_CROSS && kicks[i].matchState == MATCH_STATE_OPENPLAY && !corner[i])
            FollowDelivery(rec, i, m.crosses);

    const std::vector<MatchFrame>& frames = rec.Frames();
    for (size_t t = 1; t < frames.size(); ++t) {
        const MatchFrame& a = frames[t - 1];
        const MatchFrame& b = frames[t];
        if (b.period != a.period || b.period == PERIOD_SHOOTOUT)
            continue;
        // Derived from the match states, while kickOffs is counted from events, so the two figures
        // can be checked against each other.
        if (b.matchState == MATCH_STATE_OPENPLAY && (a.matchState == MATCH_STATE_KICKOFF || a.matchState == MATCH_STATE_GOAL))
            ++m.kickOffsDue;
        // Both frames must be in open play, so a player's change of place during a stoppage is not
        // taken for a step.
        if (a.matchState != MATCH_STATE_OPENPLAY || b.matchState != MATCH_STATE_OPENPLAY)
            continue;
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 11; ++i) {
                // Uses the same side * 11 + place numbering as the ball's owner. A player missing
                // from either frame has no step to measure.
                const uint32_t bit = 1u << (side * 11 + i);
                if (!(a.onPitch & bit) || !(b.onPitch & bit))
                    continue;
                const double dx = double(b.player[side][i][0]) - a.player[side][i][0];
                const double dz = double(b.player[side][i][1]) - a.player[side][i][1];
                const int step = int(std::lround(std::sqrt(dx * dx + dz * dz)));
                // A keeper getting up is measured apart, and the continue keeps him out of the
                // ordinary step figures.
                if (i == 0 && b.keeperGetUp[side]) {
                    ++m.keeperGetUps;
                    if (step > m.maxGetUpStep)
                        m.maxGetUpStep = step;
                    continue;
                }
                // Across the facing he had: facing 0 looks along -z, 0x4000 along +x.
                const double angle = double(uint16_t(a.facing[side][i])) * (2.0 * M_PI / 65536.0);
                // Projects the step onto the axis at right angles to the facing. At facing 0x4000
                // the cosine is 0 and the sine 1, so a step of dx 300, dz 40 gives a sideways part
                // of 40.
                const int sideStep = int(std::lround(std::fabs(dx * std::cos(angle) + dz * std::sin(angle))));
                if (step > m.maxStep)
                    m.maxStep = step;
                if (sideStep > m.maxSideStep)
                    m.maxSideStep = sideStep;
                // Counted per player and tick; a step of exactly kStepLimit is not over.
                m.stepsOver += step > kStepLimit ? 1 : 0;
                m.sideStepsOver += sideStep > kStepLimit ? 1 : 0;
            }
    }
    for (const MatchEvent& e : rec.Events())
        if (e.kind == EVENT_KICKOFF)
            ++m.kickOffs;
    return m;
}

namespace {

// Appends one named object without a comma, which the caller supplies. A new field must still fit
// buf, since snprintf cuts off the rest.
void Delivery(std::string& out, const char* name, const MatchDeliveryFigures& d)
{
    char buf[256];
    std::snprintf(buf, sizeof(buf),
                  "\"%s\":{\"count\":%d,\"header_shot\":%d,\"volley_shot\":%d,\"other_shot\":%d,\"attack_touch\":%d,"
                  "\"keeper\":%d,\"defence\":%d,\"out\":%d,\"head_volley_attempts\":%d,\"goals\":%d}",
                  name, d.count, d.headerShot, d.volleyShot, d.otherShot, d.attackTouch, d.keeper, d.defence, d.out,
                  d.headVolleyAttempts, d.goals);
    out += buf;
}

} // namespace

// Returns a bare "figures" member without enclosing braces, for the caller to place inside a
// larger object.
std::string MatchFiguresJson(const MatchFigures& m)
{
    std::string out = "\"figures\":{";
    char buf[512];
    // The text ends in a comma because the corners object follows directly.
    std::snprintf(buf, sizeof(buf),
                  "\"keeper_started\":[%d,%d],\"keeper_first_choice\":[%d,%d],\"keeper_takers\":%d,"
                  "\"keeper_takers_outside_third\":%d,\"header_shots\":%d,\"volley_shots\":%d,\"head_volley_goals\":%d,"
                  "\"max_step\":%d,\"max_side_step\":%d,\"steps_over\":%d,\"side_steps_over\":%d,\"kickoffs\":%d,"
                  "\"kickoffs_due\":%d,\"keeper_getups\":%d,\"max_getup_step\":%d,",
                  m.keeperStarted[0], m.keeperStarted[1], m.keeperFirstChoice[0], m.keeperFirstChoice[1],
                  m.keeperTakers, m.keeperTakersOutsideThird, m.headerShots, m.volleyShots, m.headVolleyGoals,
                  m.maxStep, m.maxSideStep, m.stepsOver, m.sideStepsOver, m.kickOffs, m.kickOffsDue, m.keeperGetUps,
                  m.maxGetUpStep);
    out += buf;
    Delivery(out, "corners", m.corners);
    out += ',';
    Delivery(out, "crosses", m.crosses);
    out += '}';
    return out;
}
