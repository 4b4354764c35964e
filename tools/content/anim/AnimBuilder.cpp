/*
 * Turns described player actions into fixed-point key matrices, contact records and ball tables.
 * Build matches descriptions to action numbers, then BuildAction makes one pose per frame, from a
 * gait cycle or interpolated keys, and changes it with layers, touches and plants in that order.
 * The finished poses become 16-bit keys, chained with the same integer arithmetic as the game, and
 * BuildContacts and BuildHolds measure on those results, so they must run after it. Problems are
 * collected in errors_ and warnings_ so that one run can report many; any error makes Build return
 * false.
 */
#include "AnimBuilder.h"

#include <algorithm>
#include <cstdio>

namespace anim {

namespace {

// NaN is the one value unequal to itself. Compiler options that assume there are no NaNs would
// fold this to false and let unset values into the poses.
bool IsNan(double d) { return d != d; }

// Writes a run of consecutive channels starting at a.channel. A NaN value leaves its channel as it
// was, and weight counts only when adding.
void ApplyAssignment(const Assignment& a, Pose& p, double weight, bool add)
{
    auto put = [&](int base) {
        for (int i = 0; i < a.count; ++i) {
            if (IsNan(a.values[i])) continue;
            if (add) p[base + i] += weight * a.values[i];
            else p[base + i] = a.values[i];
        }
    };
    put(a.channel);
    if (a.mirrorBoth) {
        // "arms", "legs", ... name the left channels; the right ones follow the same layout.
        int offset = 0;
        // A new left and right group needs its own case: without one the offset stays 0 and
        // nothing reaches the right side.
        switch (a.channel) {
        case kClavLRaise: offset = kClavRRaise - kClavLRaise; break;
        case kArmLFlex: offset = kArmRFlex - kArmLFlex; break;
        case kElbowL: offset = kElbowR - kElbowL; break;
        case kWristLFlex: offset = kWristRFlex - kWristLFlex; break;
        case kLegLFlex: offset = kLegRFlex - kLegLFlex; break;
        case kKneeL: offset = kKneeR - kKneeL; break;
        case kAnkleL: offset = kAnkleR - kAnkleL; break;
        default: break;
        }
        put(a.channel + offset);
    }
}

Bone FootBone(Side s) { return s == kLeft ? kLFoot : kRFoot; }

bool IsLegBone(Bone b)
{
    return b == kLThigh || b == kLCalf || b == kLFoot || b == kLToe || b == kRThigh || b == kRCalf || b == kRFoot || b == kRToe;
}

Side SideOfBone(Bone b)
{
    switch (b) {
    case kLThigh: case kLCalf: case kLFoot: case kLToe:
    case kLClavicle: case kLUpperArm: case kLForearm: case kLHand:
        return kLeft;
    default:
        return kRight;
    }
}

// Puts a contact part at a point with the limb that carries it.
double SolvePart(Pose& pose, const ContactPart& part, const Vec3& target)
{
    Vec3 local(part.ox, part.oy, part.oz);
    Side side = SideOfBone(part.bone);
    if (IsLegBone(part.bone)) return SolveLeg(pose, side, part.bone, local, target);
    if (part.bone == kLHand || part.bone == kRHand || part.bone == kLForearm || part.bone == kRForearm)
        return SolveArm(pose, side, part.bone, local, target);
    // The 0 here is no measured distance. ResolvePose therefore measures the miss itself and moves
    // the whole body when such a part is off its target.
    return 0;  // spine and head parts are posed by hand
}

// The cast cuts towards zero, so negative input needs the added 1: -0.25 gives 0.75.
double Frac(double x)
{
    double f = x - double(int64_t(x));
    if (f < 0) f += 1;
    return f;
}

// Hermite interpolation of keyed poses, tangents from the neighbouring keys, flattened at
// extremes so that nothing overshoots what the description asks for.
void InterpolateKeys(const std::vector<int>& t, const std::vector<Pose>& p, const std::vector<bool>& ease,
                     bool loop, int frames, std::vector<Pose>& out)
{
    // Expects strictly rising key frames, the first at 0 and the last at frames; BuildAction sees
    // to that. Frames outside the keys would keep a default pose.
    int n = int(t.size());
    out.assign(frames + 1, Pose());
    // Slope of a channel at key i, per frame. In a loop the last key repeats the first, so the
    // neighbour across the seam is one key further in: with keys at 0, 10 and 20, the key before 0
    // is the middle one, taken at 10 - 20 = -10. With two keys, or at the open ends of an action
    // that does not loop, the slope is 0.
    auto slopeAt = [&](int i, int c) -> double {
        if (ease[i]) return 0;
        double prevV, prevT, nextV, nextT;
        if (i > 0) { prevV = p[i - 1][c]; prevT = t[i - 1]; }
        else if (loop && n > 2) { prevV = p[n - 2][c]; prevT = t[n - 2] - frames; }
        else return 0;
        if (i < n - 1) { nextV = p[i + 1][c]; nextT = t[i + 1]; }
        else if (loop && n > 2) { nextV = p[1][c]; nextT = frames + t[1]; }
        else return 0;
        double dl = (p[i][c] - prevV) / (t[i] - prevT);
        double dr = (nextV - p[i][c]) / (nextT - t[i]);
        // A change of direction, or a flat side, makes this key an extreme, and any slope would
        // carry the curve past it.
        if (dl * dr <= 0) return 0;
        double m = (nextV - prevV) / (nextT - prevT);
        // Three times the gentler side is the known bound that keeps a cubic Hermite segment
        // monotone. Values 0, 1 and 31 at frames 0, 10 and 20 have sides of 0.1 and 3; the mean
        // slope 1.55 is cut to 0.3.
        double lim = 3 * std::min(dl < 0 ? -dl : dl, dr < 0 ? -dr : dr);
        if (m > lim) m = lim;
        if (m < -lim) m = -lim;
        return m;
    };
    for (int i = 0; i + 1 < n; ++i) {
        double dt = t[i + 1] - t[i];
        // Inner key frames are written by both segments that meet there, with the same result,
        // since the curve passes through its keys. The slopes are per frame while s runs from 0 to
        // 1, hence the factor dt below.
        for (int f = t[i]; f <= t[i + 1]; ++f) {
            double s = (f - t[i]) / dt;
            double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
            double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
            for (int c = 0; c < kChannelCount; ++c)
                out[f][c] = h00 * p[i][c] + h10 * dt * slopeAt(i, c) + h01 * p[i + 1][c] + h11 * dt * slopeAt(i + 1, c);
        }
    }
}

// Makes a walking or running cycle frame by frame: the phase drives the body and arms first, then
// a goal for each ankle is worked out, and the legs are solved last. That order lets the legs
// absorb the bounce, lean and twist while the feet keep to their paths. It divides by frames,
// cycles, duty and 1 - duty, so duty must lie strictly between 0 and 1.
void GenerateGait(const GaitDef& g, const PoseSpec* basePose, int frames, std::vector<Pose>& out)
{
    out.assign(frames + 1, Pose());
    // Forward is -z, and any direction not named below counts as forward.
    Vec3 travel(0, 0, -1);
    if (g.dir == "back") travel = Vec3(0, 0, 1);
    else if (g.dir == "left") travel = Vec3(-1, 0, 0);
    else if (g.dir == "right") travel = Vec3(1, 0, 0);
    else if (g.dir == "inplace") travel = Vec3(0, 0, 0);
    double framesPerCycle = frames / g.cycles;
    // With 30 frames, 2 cycles, a duty of 0.6 and a speed of 4, a cycle takes 15 frames and the
    // stance covers 4 * 0.6 * 15 = 36.
    double stanceLen = g.speed * g.duty * framesPerCycle;  // ground covered while a foot is down
    bool sideways = g.dir == "left" || g.dir == "right";
    double twist = sideways ? g.twist * 0.3 : g.twist;
    for (int f = 0; f <= frames; ++f) {
        Pose p;
        if (basePose) ResolvePose(*basePose, p, nullptr);
        // With a whole number of cycles the last frame has the phase of frame 0, so the action
        // closes on itself.
        double phi = Frac(g.phase + g.cycles * f / double(frames));
        // Two waves per cycle, highest at the middle of each foot's stance. This replaces the root
        // height of the base pose, while the channels below are mostly added to it.
        p[kRootY] = g.base + g.bounce * Cos(4 * kPi * (phi - g.duty / 2));
        p[kPitch] += g.lean;
        p[kYaw] += twist * Cos(2 * kPi * phi);
        // The spine turns back by 1.3 times the yaw, which leaves the upper body twisted 0.3
        // against the hips.
        p[kSpineTwist] += -1.3 * twist * Cos(2 * kPi * phi);
        p[kHeadNod] += -0.6 * g.lean;
        // At phase 0 the right foot has just landed ahead and the swing is at its full positive
        // value, added to the left arm and taken from the right.
        double swing = g.arms * Cos(2 * kPi * phi);
        p[kArmRFlex] += -swing;
        p[kArmLFlex] += swing;
        if (g.elbows >= 0) {  // a negative bend keeps the pose's arms (a keeper holding the ball)
            p[kElbowL] = g.elbows + 0.25 * (swing > 0 ? swing : 0);
            p[kElbowR] = g.elbows + 0.25 * (swing < 0 ? -swing : 0);
        }
        struct FootGoal { Vec3 pos{}; double pitch = 0.0; } goals[2];
        for (int s = 0; s < 2; ++s) {
            // The left foot runs half a cycle behind the right.
            double psi = Frac(phi + (s == kRight ? 0.0 : 0.5));
            double along, lift, pitch;
            // In stance the foot slides back evenly from half of stanceLen ahead to half behind.
            // That is g.speed per frame, so it stands still on ground moving past at the same
            // speed. The heel starts to rise at 60 percent of the stance and reaches -30 degrees
            // at its end.
            if (psi < g.duty) {
                double t = psi / g.duty;
                along = (0.5 - t) * stanceLen;
                lift = 0;
                pitch = t > 0.6 ? -30 * (t - 0.6) / 0.4 : 0;
            } else {
                // In the swing a cosine ease brings the foot forward again without a jolt at
                // either end, and the pitch goes on from the stance's -30 degrees up to 10.
                double u = (psi - g.duty) / (1 - g.duty);
                double sm = (1 - Cos(kPi * u)) / 2;
                along = (-0.5 + sm) * stanceLen;
                lift = g.height * Sin(kPi * u) * (1 + 0.3 * Sin(kPi * u) * (u < 0.5 ? 1 : 0));
                pitch = -30 + 40 * sm;
            }
            double side = s == kRight ? g.width : -g.width;
            // With the heel up the ankle rises so that the toes stay on the ground.
            double heelUp = pitch < 0 && lift == 0 ? -pitch / 30.0 * 9.0 : 0;
            // At 0.8 of the stance the pitch is -15, so the ankle is raised by 4.5 and stands at
            // 12.5.
            Vec3 pos(side, 8 + lift + heelUp, 0);
            pos += travel * along;
            if (sideways) pos.z += s == kRight ? -3 : 3;  // keep the feet apart when they pass
            goals[s] = {pos, pitch};
        }
        // The pitch goes on after the leg is solved, because it is the foot's angle in the world
        // and depends on the thigh and knee above it.
        for (int s = 0; s < 2; ++s) {
            SolveLeg(p, Side(s), FootBone(Side(s)), Vec3(0, 0, 0), goals[s].pos);
            SetFootPitch(p, Side(s), goals[s].pitch);
        }
        out[f] = p;
    }
}

// Layer weight at a frame. A constant layer is 1 from from to to inclusive, a ramp rises from 0 to
// 1 and stays there, and the remaining shape is a bump that is 0 at both ends. From 10 to 20,
// frame 15 gives 0.5 on the ramp and 1 on the bump. The early returns also keep from == to away
// from the division.
double Weight(const LayerDef& l, int f, int frames)
{
    if (l.shape == LayerDef::kConst) return f >= l.from && f <= l.to ? 1 : 0;
    if (l.shape == LayerDef::kRamp) {
        if (f <= l.from) return 0;
        if (f >= l.to) return 1;
        double s = double(f - l.from) / (l.to - l.from);
        return (1 - Cos(kPi * s)) / 2;
    }
    (void)frames;
    if (f <= l.from || f >= l.to) return 0;
    double s = double(f - l.from) / (l.to - l.from);
    return (1 - Cos(2 * kPi * s)) / 2;
}

// Rounds and clamps to 16 bits. The flag is cleared on overflow but never set, so one flag can
// gather the result of a whole action.
int16_t Fixed(double v, bool& ok)
{
    int64_t r = Round(v);
    if (r < -32768 || r > 32767) ok = false;
    return int16_t(r < -32768 ? -32768 : r > 32767 ? 32767 : r);
}

}  // namespace

// Computes a * b, the parent on the left, for column-major matrices with 4096 as 1.0 and the
// translation in 12 to 14. The bottom row comes from the zero start and the last line.
FixedMatrix FixedProduct(const FixedMatrix& a, const FixedMatrix& b)
{
    FixedMatrix out{};
    // The three products are added in full, cut to 32 bits and only then shifted. The shift rounds
    // down, not towards zero: a sum of -1 gives -1. Rounding each product, or dividing by 4096,
    // would give other matrices than the game's.
    auto sum3 = [](int64_t p, int64_t q, int64_t r) { return int32_t(uint32_t(uint64_t(p + q + r))) >> 12; };
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out.m[4 * c + r] = sum3(int64_t(a.m[r]) * b.m[4 * c], int64_t(a.m[4 + r]) * b.m[4 * c + 1], int64_t(a.m[8 + r]) * b.m[4 * c + 2]);
    for (int r = 0; r < 3; ++r)
        out.m[12 + r] = int32_t(uint32_t(a.m[12 + r]) +
                                uint32_t(sum3(int64_t(a.m[r]) * b.m[12], int64_t(a.m[4 + r]) * b.m[13], int64_t(a.m[8 + r]) * b.m[14])));
    out.m[15] = 4096;
    return out;
}

namespace {

// Uses the same cut and shift as the translation part of FixedProduct, so a candidate tried here
// lands exactly where the chained matrix will put the joint.
void FixedApply(const FixedMatrix& m, const int32_t v[3], int32_t out[3])
{
    for (int r = 0; r < 3; ++r) {
        int64_t s = int64_t(m.m[r]) * v[0] + int64_t(m.m[4 + r]) * v[1] + int64_t(m.m[8 + r]) * v[2];
        out[r] = int32_t(uint32_t(m.m[12 + r]) + uint32_t(int32_t(uint32_t(uint64_t(s))) >> 12));
    }
}

}  // namespace

// Position in cm of a point on a bone, as the integer matrices place it. The offset is turned into
// the bone's own axes and rounded to model units first, so the result carries the rounding of the
// exported keys.
Vec3 FixedPartCm(const FixedMatrix& bone, Bone which, const Vec3& offsetCm)
{
    const int (&c)[3][3] = kAxesColumns[kBones[which].axes];
    const double v[3] = {offsetCm.x, offsetCm.y, offsetCm.z};
    int32_t local[3], world[3];
    for (int i = 0; i < 3; ++i) local[i] = int32_t(Round((c[i][0] * v[0] + c[i][1] * v[1] + c[i][2] * v[2]) * kModelUnitsPerCm));
    FixedApply(bone, local, world);
    return Vec3(world[0], world[1], world[2]) * (1.0 / kModelUnitsPerCm);
}

// Sectors are steps of 22.5 degrees clockwise from the facing: sector 0 lies along -z and sector 4
// is 90 degrees, along +x. The height counts from the centre of a ball at rest. BuildContacts does
// the reverse.
Vec3 BallTargetCm(double sector, double reachLogic, double heightLogic)
{
    double a = sector * 22.5 * kDeg;
    double r = reachLogic / kLogicPerCm;
    return Vec3(r * Sin(a), (heightLogic + kBallRestCentreLogic) / kLogicPerCm, -r * Cos(a));
}

// Starts from an empty pose, applies the set channels and then solves feet, other parts and hands,
// moving the body where a limb falls short. Returns the largest miss in cm and names its target,
// or gives an empty name if there was none.
double ResolvePose(const PoseSpec& specIn, Pose& out, std::string* worstName)
{
    // A copy, because turning the targets must not change the caller's description. Ball targets
    // are left out of the turn: their pos holds sector, reach and height, not a point.
    PoseSpec spec = specIn;
    if (spec.rotate != 0) {
        Mat3 r = Mat3::RotY(spec.rotate);
        for (IkTarget& t : spec.iks)
            if (t.kind != IkTarget::kBall) t.pos = r * t.pos;
    }
    out = Pose();
    for (const Assignment& a : spec.sets) ApplyAssignment(a, out, 1, false);
    double worst = 0;
    const char* worstWhat = "";
    auto note = [&](double e, const char* what) {
        if (e > worst) {
            worst = e;
            worstWhat = what;
        }
    };
    // Ankles first, then the feet's pitch, then points on the limbs, then the hands.
    for (int pass = 0; pass < 2; ++pass) {
        // Misses are noted in the second pass only, when the legs start from an already solved
        // pose. A miss noted here stays in the result even if the body moves later.
        for (const IkTarget& t : spec.iks) {
            if (t.kind != IkTarget::kFoot) continue;
            double e = SolveLeg(out, t.side, FootBone(t.side), Vec3(0, 0, 0), t.pos);
            if (pass == 1) note(e, t.side == kLeft ? "foot.L" : "foot.R");
            if (t.hasPitch) SetFootPitch(out, t.side, t.pitch);
        }
    }
    // Points on the legs (a foot meeting the ball): when the leg cannot reach, the body leans
    // in, and the planted foot follows it.
    for (const IkTarget& t : spec.iks) {
        if (t.kind != IkTarget::kPart && t.kind != IkTarget::kBall) continue;
        const ContactPart* part = FindContactPart(t.part.c_str());
        Vec3 target = t.kind == IkTarget::kBall ? BallTargetCm(t.pos.x, t.pos.y, t.pos.z) : t.pos;
        Vec3 local(part->ox, part->oy, part->oz);
        // Up to four tries, and between them the body moves by slightly more than the miss. For a
        // part that no limb carries, a miss of 8 cm becomes 0.4 the other way, within the limit of
        // 0.5. The last try ends before the body moves, so the limb always fits the final root.
        for (int attempt = 0; attempt < 4; ++attempt) {
            SolvePart(out, *part, target);
            BoneTransforms w;
            ComputeWorld(out, w);
            Vec3 miss = target - PartPosition(w, part->bone, local);
            if (miss.Length() <= 0.5 || attempt == 3) break;
            out[kRootX] += miss.x * 1.05;
            out[kRootY] += miss.y * 1.05;
            out[kRootZ] += miss.z * 1.05;
            for (const IkTarget& f : spec.iks) {
                if (f.kind != IkTarget::kFoot) continue;
                SolveLeg(out, f.side, FootBone(f.side), Vec3(0, 0, 0), f.pos);
                if (f.hasPitch) SetFootPitch(out, f.side, f.pitch);
            }
        }
        BoneTransforms w;
        ComputeWorld(out, w);
        note((target - PartPosition(w, part->bone, local)).Length(), part->name);
    }
    // Hands: when they cannot reach, the body follows them (a keeper stretching into a dive).
    for (int attempt = 0; attempt < 4; ++attempt) {
        Vec3 residual;
        double worstHand = 0;
        Pose trial = out;
        for (const IkTarget& t : spec.iks) {
            if (t.kind != IkTarget::kHand && t.kind != IkTarget::kHands) continue;
            for (int s = 0; s < 2; ++s) {
                if (t.kind == IkTarget::kHand && t.side != s) continue;
                const ContactPart& c = kPalmCentres[s];
                // A target for both hands is the middle between them; with a spread of 30 the left
                // palm goes 15 towards -x and the right 15 towards +x.
                Vec3 goal = t.kind == IkTarget::kHand ? t.pos : t.pos + Vec3(s == kLeft ? -t.spread / 2 : t.spread / 2, 0, 0);
                SolveArm(trial, Side(s), c.bone, Vec3(c.ox, c.oy, c.oz), goal);
                BoneTransforms w;
                ComputeWorld(trial, w);
                Vec3 miss = goal - PartPosition(w, c.bone, Vec3(c.ox, c.oy, c.oz));
                if (miss.Length() > worstHand) {
                    worstHand = miss.Length();
                    residual = miss;
                }
            }
        }
        // The fourth try is accepted whatever its miss, which the check at the end then reports.
        if (worstHand <= 0.5 || attempt == 3) {
            out = trial;
            break;
        }
        out[kRootX] += residual.x * 1.05;
        out[kRootY] += residual.y * 1.05;
        out[kRootZ] += residual.z * 1.05;
        // The legs follow the body to their targets again.
        for (const IkTarget& t : spec.iks) {
            if (t.kind != IkTarget::kFoot) continue;
            SolveLeg(out, t.side, FootBone(t.side), Vec3(0, 0, 0), t.pos);
            if (t.hasPitch) SetFootPitch(out, t.side, t.pitch);
        }
    }
    {
        // Hands and feet are measured again on the finished pose, since moving the body for the
        // hands may have pulled a foot off its target.
        BoneTransforms w;
        ComputeWorld(out, w);
        for (const IkTarget& t : spec.iks) {
            for (int s = 0; s < 2; ++s) {
                if (t.kind == IkTarget::kHand && t.side == s) {
                    const ContactPart& c = kPalmCentres[s];
                    note((t.pos - PartPosition(w, c.bone, Vec3(c.ox, c.oy, c.oz))).Length(), s == kLeft ? "hand.L" : "hand.R");
                } else if (t.kind == IkTarget::kHands) {
                    const ContactPart& c = kPalmCentres[s];
                    Vec3 goal = t.pos + Vec3(s == kLeft ? -t.spread / 2 : t.spread / 2, 0, 0);
                    note((goal - PartPosition(w, c.bone, Vec3(c.ox, c.oy, c.oz))).Length(), s == kLeft ? "hands (left)" : "hands (right)");
                } else if (t.kind == IkTarget::kFoot && t.side == s) {
                    note((t.pos - w[FootBone(t.side)].p).Length(), s == kLeft ? "foot.L" : "foot.R");
                }
            }
        }
    }
    if (worstName) *worstName = worstWhat;
    return worst;
}

// A line of 0 stands for the line of the action itself, for faults that belong to no single line.
void AnimBuilder::Error(const ActionDef& def, int line, const std::string& msg)
{
    errors_.push_back(def.file + ":" + std::to_string(line ? line : def.line) + ": " + def.name + ": " + msg);
}

void AnimBuilder::Warning(const ActionDef& def, int line, const std::string& msg)
{
    warnings_.push_back(def.file + ":" + std::to_string(line ? line : def.line) + ": " + def.name + ": " + msg);
}

// Keeps a pointer to the library, from which BuildAction takes gait poses, so the library must
// stay alive during the build. Actions are built in number order whatever their order in the
// library, which also fixes the order of holds_.
bool AnimBuilder::Build(const Library& lib)
{
    lib_ = &lib;
    std::vector<const ActionDef*> byNumber(kActionCount, nullptr);
    for (const ActionDef& a : lib.actions) {
        int n = -1;
        for (int i = 0; i < kActionCount; ++i)
            if (a.name == kActionNames[i]) n = i;
        if (n < 0) {
            Error(a, 0, "no player action has this name");
            continue;
        }
        // The first description is kept, and the second is reported but not built.
        if (byNumber[n]) {
            Error(a, 0, "described twice");
            continue;
        }
        byNumber[n] = &a;
    }
    for (int i = 0; i < kActionCount; ++i) {
        if (!byNumber[i]) {
            errors_.push_back(std::string("action ") + kActionNames[i] + " is not described");
            continue;
        }
        // Contacts and ball tables need complete matrices, so they are skipped when this fails. A
        // pose out of reach does not count as failure here: it is recorded, and the later checks
        // still run.
        if (BuildAction(*byNumber[i], i, actions_[i])) {
            BuildContacts(*byNumber[i], i, actions_[i]);
            BuildHolds(*byNumber[i], i, actions_[i]);
        }
    }
    // Every behaviour that a candidate list tries must have a contact.
    for (int b = 0; b < kBehaviourCount; ++b) {
        // An action that could not be built leaves its behaviours without contacts, so this
        // message may only follow from an earlier one.
        const KeyFrameRecord& r = records_[b];
        if (kBehaviourPlay[b].startsAtKey && !r.contact)
            errors_.push_back("behaviour " + std::to_string(b) + " starts at its key frame but has no contact");
    }
    return errors_.empty();
}

// Fills one pose per frame, frames + 1 in all, and then the matrices. Returns false when the keys
// are unusable or a value overflows; targets out of reach are only recorded as errors.
bool AnimBuilder::BuildAction(const ActionDef& def, int number, BuiltAction& out)
{
    (void)number;
    out.name = def.name;
    out.frames = def.frames;
    const int n = def.frames;
    if (def.gait.present) {
        if (!def.keys.empty()) {
            Error(def, 0, "a cycle takes layers and touches, not keys");
            return false;
        }
        const PoseSpec* base = nullptr;
        // The name must be in the library, since at() throws for an unknown one.
        if (!def.gait.pose.empty()) base = &lib_->poses.at(def.gait.pose);
        GenerateGait(def.gait, base, n, out.poses);
    } else {
        std::vector<KeyDef> keys = def.keys;
        // Stable, so of two keys at one frame the error names the one described later.
        std::stable_sort(keys.begin(), keys.end(), [](const KeyDef& a, const KeyDef& b) { return a.frame < b.frame; });
        if (keys.empty() || keys[0].frame != 0) {
            Error(def, 0, "the first key must be at frame 0");
            return false;
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].frame > n) {
                Error(def, keys[i].line, "key beyond the last frame");
                return false;
            }
            if (i > 0 && keys[i].frame == keys[i - 1].frame) {
                Error(def, keys[i].line, "two keys at one frame");
                return false;
            }
        }
        std::vector<int> t;
        std::vector<Pose> p;
        std::vector<bool> ease;
        for (const KeyDef& k : keys) {
            Pose pose;
            std::string what;
            double err = ResolvePose(k.spec, pose, &what);
            if (err > 2.0)
                Error(def, k.line, what + " is out of reach by " + std::to_string(int(err + 0.5)) + " cm");
            t.push_back(k.frame);
            p.push_back(pose);
            ease.push_back(k.ease);
        }
        // Interpolation needs a key at the last frame. A loop repeats its first key there so that
        // the ends meet, while other actions hold their last pose: with keys at 0 and 10 and 24
        // frames, the pose stands still from 10 on.
        if (t.back() != n) {
            t.push_back(n);
            p.push_back(def.loop ? p.front() : p.back());
            ease.push_back(def.loop ? ease.front() : true);
        }
        InterpolateKeys(t, p, ease, def.loop, n, out.poses);
    }

    // Additive layers.
    for (const LayerDef& l : def.layers) {
        for (int f = 0; f <= n; ++f) {
            double w = Weight(l, f, n);
            if (w != 0) ApplyAssignment(l.add, out.poses[f], w, true);
        }
    }
    // Touches: the limb reaches the target at the frame and blends back around it.
    for (const TouchDef& touch : def.touches) {
        if (touch.frame < 0 || touch.frame > n) {
            Error(def, 0, "touch outside the frames");
            continue;
        }
        const ContactPart* part = FindContactPart(touch.target.part.c_str());
        // Solved on a copy, so that only the change of each channel is blended in. Touches come
        // after the layers, which could otherwise pull the limb off its target.
        Pose reached = out.poses[touch.frame];
        Vec3 target = touch.target.kind == IkTarget::kBall
            ? BallTargetCm(touch.target.pos.x, touch.target.pos.y, touch.target.pos.z) : touch.target.pos;
        double err = SolvePart(reached, *part, target);
        if (err > 2.0) Error(def, 0, "touch of " + touch.target.part + " is out of reach by " + std::to_string(int(err + 0.5)) + " cm");
        Pose delta;
        for (int c = 0; c < kChannelCount; ++c) delta[c] = reached[c] - out.poses[touch.frame][c];
        for (int f = touch.frame - touch.blend; f <= touch.frame + touch.blend; ++f) {
            // A loop carries the window across the seam: with 20 frames, -2 becomes 18 and 20
            // becomes 0. Frame 0 is then copied to the last frame, which must stay equal to it.
            int g = def.loop ? (f + n) % n : f;
            if (g < 0 || g > n) continue;
            // Dividing by blend + 1 lets the weight reach 0 just outside the window. With a blend
            // of 3 the weights from the touch outwards are 1, 0.85, 0.5 and 0.15.
            double s = double(f - touch.frame) / (touch.blend + 1);
            double w = Cos(s * kPi / 2);
            w *= w;
            // The change is added to whatever is there, so a later touch whose window covers the
            // frame of an earlier one can move that limb off its target.
            for (int c = 0; c < kChannelCount; ++c) out.poses[g][c] += w * delta[c];
            if (def.loop && g == 0) out.poses[n] = out.poses[0];
        }
    }
    // Planted feet stay where they were at the first frame of the plant.
    for (const PlantDef& pl : def.plants) {
        // Plants come last, so the anchor includes the layers and touches at that frame. The frame
        // itself is left alone, and after the plant the foot returns to its own path at once.
        BoneTransforms w;
        ComputeWorld(out.poses[pl.from], w);
        Vec3 anchor = w[FootBone(pl.side)].p;
        double pitch = FootPitch(w, pl.side);
        for (int f = pl.from + 1; f <= pl.to && f <= n; ++f) {
            double err = SolveLeg(out.poses[f], pl.side, FootBone(pl.side), Vec3(0, 0, 0), anchor);
            SetFootPitch(out.poses[f], pl.side, pitch);
            if (err > 1.0) Warning(def, 0, "planted foot slides " + std::to_string(err) + " cm at frame " + std::to_string(f));
        }
    }

    out.world.resize(n + 1);
    out.keys.resize(n + 1);
    out.posed.resize(n + 1);
    bool ok = true;
    for (int f = 0; f <= n; ++f) {
        ComputeWorld(out.poses[f], out.world[f]);
        std::array<Transform, kBoneCount> local;
        ComputeExportLocal(out.world[f], local);
        // Parents must come before their children in kBones, because a child reads its parent's
        // finished matrix.
        for (int b = 0; b < kBoneCount; ++b) {
            KeyMatrix& k = out.keys[f][b];
            FixedMatrix lm{};
            // A key holds the rotation column by column in 0 to 8 and the translation in 9 to 11;
            // lm is the same data as a 4x4 matrix.
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) lm.m[4 * c + r] = k[c * 3 + r] = Fixed(local[b].r.m[r][c] * 4096, ok);
            lm.m[15] = 4096;
            int64_t t[3] = {Round(local[b].p.x), Round(local[b].p.y), Round(local[b].p.z)};
            const int par = kBones[b].parent;
            if (par >= 0) {
                // The game truncates every product; among the translations next to the exact
                // one, keep the one whose joint lands nearest to where the pose puts it, so that
                // the error does not build up down the limbs.
                const FixedMatrix& pm = out.posed[f][par];
                // The goal comes from the exact pose, not from the rounded parent chain, so the
                // search over 27 neighbours also makes up for errors made further up the limb.
                const Vec3 want = out.world[f][b].p * kModelUnitsPerCm;
                double best = 1e30;
                int64_t pick[3] = {t[0], t[1], t[2]};
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dz = -1; dz <= 1; ++dz) {
                            int32_t cand[3] = {int32_t(t[0] + dx), int32_t(t[1] + dy), int32_t(t[2] + dz)}, at[3];
                            FixedApply(pm, cand, at);
                            double ex = at[0] - want.x, ey = at[1] - want.y, ez = at[2] - want.z;
                            double e = ex * ex + ey * ey + ez * ez;
                            if (e < best) {
                                best = e;
                                pick[0] = cand[0];
                                pick[1] = cand[1];
                                pick[2] = cand[2];
                            }
                        }
                for (int i = 0; i < 3; ++i) t[i] = pick[i];
            }
            k[9] = Fixed(double(t[0]), ok);
            k[10] = Fixed(double(t[1]), ok);
            k[11] = Fixed(double(t[2]), ok);
            // Taken from the key after clamping, so that posed is built from exactly the values
            // that are stored.
            lm.m[12] = k[9];
            lm.m[13] = k[10];
            lm.m[14] = k[11];
            out.posed[f][b] = par < 0 ? lm : FixedProduct(out.posed[f][par], lm);
        }
    }
    if (!ok) Error(def, 0, "a key does not fit 16 bits");
    return ok;
}

namespace {

// The point midway between the palms, used as the place of a ball held in both hands.
Vec3 HandsMid(const std::array<FixedMatrix, kBoneCount>& posed)
{
    Vec3 a = FixedPartCm(posed[kPalmCentres[0].bone], kPalmCentres[0].bone, Vec3(kPalmCentres[0].ox, kPalmCentres[0].oy, kPalmCentres[0].oz));
    Vec3 b = FixedPartCm(posed[kPalmCentres[1].bone], kPalmCentres[1].bone, Vec3(kPalmCentres[1].ox, kPalmCentres[1].oy, kPalmCentres[1].oz));
    return (a + b) * 0.5;
}

}  // namespace

// Measures the part once per contact line and writes a record for each behaviour listed there.
// Build does not look at the return value; the errors recorded here make it fail.
bool AnimBuilder::BuildContacts(const ActionDef& def, int number, const BuiltAction& built)
{
    bool ok = true;
    for (const ContactDef& c : def.contacts) {
        // Steps are described with the start flag included, so it is taken off again: step 12 with
        // flag 1 becomes 11.
        int step = c.step - c.flag;
        if (step < 0 || c.last < c.step) {
            Error(def, c.line, "contact steps out of order");
            ok = false;
            continue;
        }
        int key = KeyOfStep(step, c.flag);
        if (key > built.frames) {
            Error(def, c.line, "contact after the last frame");
            ok = false;
            continue;
        }
        Vec3 pos;
        if (c.part == "hands") {
            pos = HandsMid(built.posed[key]);
        } else {
            const ContactPart* part = FindContactPart(c.part.c_str());
            pos = FixedPartCm(built.posed[key][part->bone], part->bone, Vec3(part->ox, part->oy, part->oz));
        }
        for (int b : c.behaviours) {
            const BehaviourPlay& play = kBehaviourPlay[b];
            if (play.action != number) {
                Error(def, c.line, "behaviour " + std::to_string(b) + " does not play this action");
                ok = false;
                continue;
            }
            if (play.startsAtKey != (c.flag > 0)) {
                Error(def, c.line, "behaviour " + std::to_string(b) + (play.startsAtKey ? " needs" : " takes no") + " start flag");
                ok = false;
                continue;
            }
            KeyFrameRecord& r = records_[b];
            // A behaviour has one record. The first contact line that fills it is kept.
            if (r.contact) {
                Error(def, c.line, "behaviour " + std::to_string(b) + " has two contacts");
                ok = false;
                continue;
            }
            // The keys exist once, and a mirrored behaviour plays them flipped, so its contact
            // point has x negated.
            double x = (play.mirrored ? -pos.x : pos.x) * kLogicPerCm;
            double z = pos.z * kLogicPerCm;
            // Height over the centre of a resting ball. Values between -40 and 0 count as 0, so
            // -39 can still meet a band that starts at 0, while -40 stays negative.
            double y = double(Round(pos.y * kLogicPerCm - kBallRestCentreLogic));
            if (y < 0 && y > -40) y = 0;  // a ball on the ground, to the model's precision
            double reach = Sqrt(x * x + z * z);
            // For example x = 100 and z = -100 give 45 degrees and so direction 2.
            double angle = Atan2(x, -z) / kDeg;  // clockwise from the facing, like the sectors
            int dir = int(Round(angle / 22.5));
            if (dir > 8) dir -= 16;
            // Directions run from -7 to 8. Straight behind can come out as -8 or 8 and is stored
            // as 8.
            if (dir < -7) dir += 16;
            r.contact = true;
            r.part = c.part;
            r.point = Vec3(x, y, z);
            r.keyFrame = step + c.shift;
            r.lastFrame = c.last - c.flag + c.shift;
            r.flag = c.flag;
            // PackRecord stores hundreds, so the reach is rounded to what will survive: 1449
            // becomes 1400.
            r.reach = int(Round(reach / 100)) * 100;
            r.nearDist = c.nearDist;
            r.farDist = c.farDist;
            r.low = c.low;
            r.high = c.high;
            r.direction = dir;
            r.move = c.move;
            // PackRecord divides these four by 100 and would silently drop a remainder.
            auto hundred = [](int v) { return v % 100 == 0; };
            if (!hundred(c.nearDist) || !hundred(c.farDist) || !hundred(c.low) || !hundred(c.high)) {
                Error(def, c.line, "window and band are stored in hundreds");
                ok = false;
            }
            if (c.nearDist > c.farDist || c.low > c.high) {
                Error(def, c.line, "window or band upside down");
                ok = false;
            }
            if (y < c.low || y > c.high) {
                Error(def, c.line, "the ball meets " + c.part + " at height " + std::to_string(int(y)) +
                                       ", outside the band of behaviour " + std::to_string(b));
                ok = false;
            }
            // 127 is the largest value of a signed byte, and reach is stored divided by 100.
            if (r.reach > 12700 || r.keyFrame > 127 || r.lastFrame > 127) {
                Error(def, c.line, "value does not fit the record");
                ok = false;
            }
            // The contact point that the logic assumes, against the one the animation shows.
            double a = dir * 22.5 * kDeg;
            // Rebuilds the point from the rounded reach and direction. At 10 degrees off a sector,
            // a reach of 1000 misses by about 174 and passes, while 2000 misses by about 349 and
            // is warned about.
            double cx = r.reach * Sin(a), cz = -r.reach * Cos(a);
            double miss = Sqrt((cx - x) * (cx - x) + (cz - z) * (cz - z));
            if (miss > 300 && c.part != "hands" && c.part != "R.palm")  // the keeper's hands go by his ball tables
                Warning(def, c.line, "behaviour " + std::to_string(b) + ": contact point " + std::to_string(int(miss)) +
                                         " from its sector; aim the part along a sector");
        }
    }
    return ok;
}

namespace {

struct TableDef {
    const char* name = nullptr;
    int behaviour = 0;  // the entry that reads the table as it is
};

// The 21 ball tables of the keeper and the throw-in, by the behaviour that reads each
// unmirrored (its mirrored twin reads it with x negated).
const TableDef kTables[] = {
    {"stCaptureFrameInfo_GK_Rush_Out_Left", 151},
    {"stCaptureFrameInfo_GK_KICK_OUT", 153},
    {"stCaptureFrameInfo_GK_SaveMidGround", 154},
    {"stCaptureFrameInfo_GK_Save_Left_Jump", 155},
    {"stCaptureFrameInfo_GK_Save_Left_Low", 157},
    {"stCaptureFrameInfo_GK_SaveLeftSideDown", 159},
    {"stCaptureFrameInfo_GK_STAND_WITH_BALL", 161},
    {"stCaptureFrameInfo_GK_RUN_WITH_BALL", 162},
    {"stCaptureFrameInfo_GK_Run_Backward_Withball", 163},
    {"stCaptureFrameInfo_GK_UpToStand", 164},
    {"stCaptureFrameInfo_CatchBall", 165},
    {"stCaptureFrameInfo_GK_SAVE_UP_JUMP", 166},
    {"stCaptureFrameInfo_GK_ThrowBall_Left", 169},
    {"stCaptureFrameInfo_GK_ThrowBall_Left_Short", 171},
    {"stCaptureFrameInfo_CatchBall_Mid", 173},
    {"stCaptureFrameInfo_ThrowIn_Ready", 174},
    {"stCaptureFrameInfo_ThrowIn", 175},
    {"stCaptureFrameInfo_SaveBackHigh_Left", 176},
    {"stCaptureFrameInfo_SaveSideDownLose_Left", 180},
    {"stCaptureFrameInfo_SaveLowLose_Left", 182},
    {"stCaptureFrameInfo_SaveJumpLose_Left", 184},
};


}  // namespace

// Writes one ball position per frame for each table whose behaviour plays this action, and nothing
// for other actions. Positions come from the hands unless a hold line says otherwise.
bool AnimBuilder::BuildHolds(const ActionDef& def, int number, const BuiltAction& built)
{
    for (const TableDef& td : kTables) {
        const BehaviourPlay& play = kBehaviourPlay[td.behaviour];
        if (play.action != number) continue;
        if (def.holds.empty()) {
            Error(def, 0, "the keeper's ball table needs hold lines");
            return false;
        }
        HoldTable table{td.name, number, play.mirrored, {}};
        // The last frame gets no row, so a table has exactly built.frames rows.
        for (int f = 0; f < built.frames; ++f) {
            // When ranges overlap, the hold line described last wins. Pins are looked up
            // separately below.
            const HoldDef* h = nullptr;
            for (const HoldDef& d : def.holds)
                if (d.mode != HoldDef::kPin && f >= d.from && f <= d.to) h = &d;
            Vec3 p = HandsMid(built.posed[f]);
            bool marker = false;
            if (h && h->mode == HoldDef::kNone) {
                marker = true;
            } else if (h && h->mode == HoldDef::kRightHand) {
                const ContactPart* part = FindContactPart("R.palm");
                p = FixedPartCm(built.posed[f][part->bone], part->bone, Vec3(part->ox, part->oy, part->oz));
            } else if (h && h->mode == HoldDef::kDrop) {
                // The ball leaves the hands after frame from - 1 and falls onto the part by frame to.
                Vec3 start = HandsMid(built.posed[h->from > 0 ? h->from - 1 : 0]);
                const ContactPart* part = FindContactPart(h->part.c_str());
                Vec3 end = FixedPartCm(built.posed[h->to][part->bone], part->bone, Vec3(part->ox, part->oy, part->oz));
                // A drop from 10 to 13 gives 0.25, 0.5, 0.75 and 1. The sideways movement is even,
                // but the height uses the square, as in a fall from rest: a sixteenth of the way
                // down in the first frame.
                double s = double(f - h->from + 1) / double(h->to - h->from + 1);
                Vec3 lin = start + (end - start) * s;
                lin.y = start.y + (end.y - start.y) * s * s;
                p = lin;
            }
            HoldRow row;
            row.frame = int16_t(f);
            const HoldDef* pin = nullptr;
            for (const HoldDef& d : def.holds)
                if (d.mode == HoldDef::kPin && d.from == f) pin = &d;
            // A pin wins over the measured point and over a marker, and its numbers are stored
            // unchanged. They are in the table's own mirrored space, hence the flip of x before
            // comparing; hands more than 40 units away are an error.
            if (pin) {
                // A row the ball logic was specified with: the hands must be there.
                double x = (play.mirrored ? -p.x : p.x) * kLogicPerCm;
                double dx = pin->pin[0] - x, dy = pin->pin[1] - (p.y * kLogicPerCm - kBallRestCentreLogic), dz = pin->pin[2] - p.z * kLogicPerCm;
                if (Sqrt(dx * dx + dy * dy + dz * dz) > 40)
                    Error(def, 0, "the hands are not at the pinned ball position of frame " + std::to_string(f));
                row.x = int16_t(pin->pin[0]);
                row.y = int16_t(pin->pin[1]);
                row.z = int16_t(pin->pin[2]);
            } else if (marker) {
                // Marks a frame covered by a kNone line, in place of a ball position.
                row.x = 0;
                row.y = -512;
                row.z = 0;
            } else {
                double x = (play.mirrored ? -p.x : p.x) * kLogicPerCm;
                row.x = int16_t(Round(x));
                row.y = int16_t(Round(p.y * kLogicPerCm - kBallRestCentreLogic));
                row.z = int16_t(Round(p.z * kLogicPerCm));
            }
            table.rows.push_back(row);
        }
        holds_.push_back(table);
    }
    return true;
}

// The ten bytes are the stored layout, so their order must not change. Distances and heights are
// in hundreds, and negative values are kept as two's complement: direction -3 becomes 0xFD. The
// narrowing drops high bits without notice, so BuildContacts checks reach and frames beforehand.
std::array<uint8_t, 10> AnimBuilder::PackRecord(const KeyFrameRecord& r)
{
    auto s8 = [](int v) { return uint8_t(int8_t(v)); };
    return {s8(r.keyFrame), s8(r.lastFrame), s8(r.reach / 100), s8(r.nearDist / 100), s8(r.farDist / 100),
            s8(r.low / 100), s8(r.high / 100), uint8_t(r.flag), s8(r.direction), s8(r.move)};
}

}  // namespace anim
