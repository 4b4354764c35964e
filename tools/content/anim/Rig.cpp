/*
 * Turns joint angles into bone transforms, and moves limbs so that a chosen point on them reaches
 * a target. Every path goes through one function that builds a bone's rotation from the pose
 * channels; the forward pass chains these from the root down, and the limb solver chains them
 * again for a single limb while it searches for angles. The solver changes the caller's pose in
 * place, so world transforms computed before a solve are out of date after it. Model space has y
 * up and the body facing negative z. The last step re-expresses the world transforms as
 * parent-relative ones in the export axes.
 */
#include "Rig.h"

#include <cstring>

namespace anim {

// Channels not set here stay at zero through the array's initialiser. The pelvis height is in cm,
// the other values are degrees.
Pose::Pose()
{
    v[kRootY] = 98;
    v[kArmLAbduct] = v[kArmRAbduct] = 8;
    v[kElbowL] = v[kElbowR] = 12;
}

namespace {

// Rotation of a bone relative to its parent. The rightmost factor acts first, so in the root the
// yaw is outermost and a forward lean follows the direction the body faces. Sideways and twist
// angles change sign between left and right: an abduct of 8 becomes RotZ(-8) on the left arm and
// RotZ(8) on the right, and both lift outwards.
Mat3 LocalRotation(const Pose& p, int bone)
{
    const auto& v = p.v;
    switch (bone) {
    case kRoot:
        return Mat3::RotY(v[kYaw]) * Mat3::RotX(-v[kPitch]) * Mat3::RotZ(-v[kRoll]);
    // Both spine bones read the same channels and take half each, so a pure bend of 30 degrees is
    // 15 on each bone.
    case kSpine:
    case kSpine1:
        return Mat3::RotX(-v[kSpineBend] / 2) * Mat3::RotZ(-v[kSpineSide] / 2) * Mat3::RotY(v[kSpineTwist] / 2);
    case kNeck:
        return Mat3::RotX(-v[kNeckBend]) * Mat3::RotZ(-v[kNeckSide]) * Mat3::RotY(v[kNeckTwist]);
    case kHead:
        return Mat3::RotX(-v[kHeadNod]) * Mat3::RotZ(-v[kHeadTilt]) * Mat3::RotY(v[kHeadTurn]);
    case kLClavicle:
        return Mat3::RotZ(-v[kClavLRaise]) * Mat3::RotY(-v[kClavLFwd]);
    case kRClavicle:
        return Mat3::RotZ(v[kClavRRaise]) * Mat3::RotY(v[kClavRFwd]);
    case kLUpperArm:
        return Mat3::RotZ(-v[kArmLAbduct]) * Mat3::RotX(v[kArmLFlex]) * Mat3::RotY(v[kArmLTwist]);
    case kRUpperArm:
        return Mat3::RotZ(v[kArmRAbduct]) * Mat3::RotX(v[kArmRFlex]) * Mat3::RotY(-v[kArmRTwist]);
    case kLForearm:
        return Mat3::RotX(v[kElbowL]);
    case kRForearm:
        return Mat3::RotX(v[kElbowR]);
    case kLHand:
        return Mat3::RotX(v[kWristLFlex]) * Mat3::RotZ(-v[kWristLDev]);
    case kRHand:
        return Mat3::RotX(v[kWristRFlex]) * Mat3::RotZ(v[kWristRDev]);
    case kLThigh:
        return Mat3::RotZ(-v[kLegLAbduct]) * Mat3::RotX(v[kLegLFlex]) * Mat3::RotY(v[kLegLTwist]);
    case kRThigh:
        return Mat3::RotZ(v[kLegRAbduct]) * Mat3::RotX(v[kLegRFlex]) * Mat3::RotY(-v[kLegRTwist]);
    case kLCalf:
        return Mat3::RotX(-v[kKneeL]);
    case kRCalf:
        return Mat3::RotX(-v[kKneeR]);
    case kLFoot:
        return Mat3::RotX(v[kAnkleL]);
    case kRFoot:
        return Mat3::RotX(v[kAnkleR]);
    case kLToe:
        return Mat3::RotX(v[kToeL]);
    case kRToe:
        return Mat3::RotX(v[kToeR]);
    // A bone without channels of its own simply follows its parent.
    default:
        return Mat3::Identity();
    }
}

double Clamp(double x, double lo, double hi) { return x < lo ? lo : x > hi ? hi : x; }

// The joints that may move for one limb, with their limits in degrees. The callers fill it by
// position, so the order of the fields matters. SolveLeg and SolveArm both name a twist channel,
// so there the twist can move too, between -90 and 90.
struct LimbChannels {
    int flex = 0, abduct = 0, hinge = 0;
    double flexMin = 0.0, flexMax = 0.0, abdMin = 0.0, abdMax = 0.0, hingeMin = 0.0, hingeMax = 0.0;
    int twist = 0;  // -1: the twist stays as authored
};

// Position of a point on a limb: only the limb's own bones are posed again, on top of the
// rest of the body as it stands in w.
Vec3 LimbPoint(const Pose& pose, const BoneTransforms& w, int first, Bone endBone, const Vec3& local)
{
    Transform t = w[kBones[first].parent];
    // Stepping by bone number needs the limb's bones to be numbered consecutively from parent to
    // child, with endBone in the same limb as first.
    for (int b = first; b <= endBone; ++b) {
        const BoneDef& d = kBones[b];
        t.p = t.p + t.r * Vec3(d.ox, d.oy, d.oz);
        t.r = t.r * LocalRotation(pose, b);
    }
    return t.Apply(local);
}

// Damped least squares on the limb's angles: measure how the point moves with each joint, solve
// for the step that best closes the gap, apply it within the limits and repeat.
double SolveLimbOnce(Pose& pose, const LimbChannels& ch, Bone endBone, const Vec3& local, const Vec3& target)
{
    // With the joint straight, a small bend moves the point sideways but hardly shortens the limb,
    // so the solver gets a slight bend to work from.
    if (pose[ch.hinge] < ch.hingeMin + 3) pose[ch.hinge] = ch.hingeMin + 3;
    BoneTransforms w;
    ComputeWorld(pose, w);  // the body above the limb does not move while the limb is solved
    const int first = ch.flex == kLegLFlex ? kLThigh : ch.flex == kLegRFlex ? kRThigh : ch.flex == kArmLFlex ? kLUpperArm : kRUpperArm;
    const int count = ch.twist >= 0 ? 4 : 3;
    const int chans[4] = {ch.flex, ch.abduct, ch.hinge, ch.twist};
    // The twist is costly to use, so that it moves only when the swing and the hinge cannot
    // reach; a fixed number of damped least-squares steps keeps the result identical on
    // every build.
    const double damping[4] = {0.02, 0.02, 0.02, 2.0};
    for (int iter = 0; iter < 60; ++iter) {
        Vec3 p = LimbPoint(pose, w, first, endBone, local);
        Vec3 e = target - p;
        // Stops at a distance of 0.0001 cm.
        if (e.Dot(e) < 1e-8) break;
        Vec3 j[4];
        for (int k = 0; k < count; ++k) {
            // Numerical derivative: nudge one joint by 0.05 degrees and scale the movement to cm
            // per degree.
            Pose q = pose;
            q[chans[k]] += 0.05;
            j[k] = (LimbPoint(q, w, first, endBone, local) - p) * (1.0 / 0.05);
        }
        // (J^T J + D) d = J^T e over the joints that are free to move; a joint that the step
        // would push past its limit is held there and the rest solved again.
        const double lo[4] = {ch.flexMin, ch.abdMin, ch.hingeMin, -90};
        const double hi[4] = {ch.flexMax, ch.abdMax, ch.hingeMax, 90};
        bool active[4] = {true, true, true, count == 4};
        double d[4] = {0, 0, 0, 0};
        for (int round = 0; round < 4; ++round) {
            int idx[4], m = 0;
            for (int k = 0; k < count; ++k)
                if (active[k]) idx[m++] = k;
            double a[4][5];
            for (int r = 0; r < m; ++r) {
                // The damping keeps the system solvable when two joints move the point the same
                // way, and sets the price of each joint. A joint moving the point 0.3 cm per
                // degree straight towards a target 5 cm away would, alone, step 1.5 / 0.11 = 13.6
                // degrees with damping 0.02, but 1.5 / 2.09 = 0.7 with the twist's 2.0.
                for (int c = 0; c < m; ++c) a[r][c] = j[idx[r]].Dot(j[idx[c]]) + (r == c ? damping[idx[r]] : 0);
                a[r][m] = j[idx[r]].Dot(e);
            }
            for (int c = 0; c < m; ++c) {  // Gauss-Jordan with partial pivoting
                int piv = c;
                for (int r = c + 1; r < m; ++r)
                    if ((a[r][c] < 0 ? -a[r][c] : a[r][c]) > (a[piv][c] < 0 ? -a[piv][c] : a[piv][c])) piv = r;
                if (piv != c)
                    for (int k = 0; k <= m; ++k) { double t = a[c][k]; a[c][k] = a[piv][k]; a[piv][k] = t; }
                if (a[c][c] == 0) continue;
                for (int r = 0; r < m; ++r) {
                    if (r == c) continue;
                    double f = a[r][c] / a[c][c];
                    for (int k = c; k <= m; ++k) a[r][k] -= f * a[c][k];
                }
            }
            for (int k = 0; k < 4; ++k) d[k] = 0;
            // The derivatives hold only near the current pose, so a step is limited to 20 degrees
            // a joint.
            for (int r = 0; r < m; ++r) d[idx[r]] = Clamp(a[r][r] != 0 ? a[r][m] / a[r][r] : 0, -20, 20);
            bool again = false;
            for (int k = 0; k < count; ++k) {
                double v = pose[chans[k]] + d[k];
                // Only a joint already at a limit is frozen. A knee at 150 asked for 5 more is
                // taken out and the others are solved again; one at 145 asked for 10 more stays in
                // and is cut to 150 below.
                if (active[k] && (v < lo[k] - 1e-9 || v > hi[k] + 1e-9) && (pose[chans[k]] <= lo[k] + 1e-9 || pose[chans[k]] >= hi[k] - 1e-9)) {
                    active[k] = false;
                    again = true;
                }
            }
            if (!again) break;
        }
        // This also pulls an authored angle that starts outside the limits back into range.
        for (int k = 0; k < count; ++k) pose[chans[k]] = Clamp(pose[chans[k]] + d[k], lo[k], hi[k]);
    }
    return (target - LimbPoint(pose, w, first, endBone, local)).Length();
}

double SolveLimb(Pose& pose, const LimbChannels& ch, Bone endBone, const Vec3& local, const Vec3& target)
{
    // Kept so that the second attempt does not inherit angles from a failed first one.
    Pose start = pose;
    double miss = SolveLimbOnce(pose, ch, endBone, local, target);
    if (miss > 0.5 && pose[ch.hinge] < ch.hingeMin + 1) {
        // A straight joint is a dead point of the solver: when the target is nearer than the
        // stretched limb, try again from a bent one and keep the better answer.
        Pose bent = start;
        bent[ch.hinge] = ch.hingeMin + 60;
        double again = SolveLimbOnce(bent, ch, endBone, local, target);
        if (again < miss) {
            pose = bent;
            miss = again;
        }
    }
    return miss;
}

}  // namespace

// Relies on kBones listing each parent before its children, since out[b.parent] must already be
// filled. The root takes its position from the pose instead of a bone offset.
void ComputeWorld(const Pose& pose, BoneTransforms& out)
{
    for (int i = 0; i < kBoneCount; ++i) {
        const BoneDef& b = kBones[i];
        Mat3 r = LocalRotation(pose, i);
        if (b.parent < 0) {
            out[i].r = r;
            out[i].p = Vec3(pose[kRootX], pose[kRootY], pose[kRootZ]);
        } else {
            const Transform& par = out[b.parent];
            out[i].r = par.r * r;
            out[i].p = par.p + par.r * Vec3(b.ox, b.oy, b.oz);
        }
    }
}

Vec3 PartPosition(const BoneTransforms& world, Bone bone, const Vec3& offsetCm)
{
    return world[bone].Apply(offsetCm);
}

// Case-sensitive search, contact parts before palm centres. The result points into the static
// tables, or is null for an unknown name, which the caller must check.
const ContactPart* FindContactPart(const char* name)
{
    for (const ContactPart& p : kContactParts)
        if (!std::strcmp(p.name, name)) return &p;
    for (const ContactPart& p : kPalmCentres)
        if (!std::strcmp(p.name, name)) return &p;
    return nullptr;
}

// The angles of the foot and toe stay as they are, but the foot turns with the shin, so its world
// pitch has to be set again after this call.
double SolveLeg(Pose& pose, Side side, Bone endBone, const Vec3& localPoint, const Vec3& target)
{
    LimbChannels ch = side == kLeft
        ? LimbChannels{kLegLFlex, kLegLAbduct, kKneeL, -70, 135, -35, 80, 0, 150, kLegLTwist}
        : LimbChannels{kLegRFlex, kLegRAbduct, kKneeR, -70, 135, -35, 80, 0, 150, kLegRTwist};
    return SolveLimb(pose, ch, endBone, localPoint, target);
}

double SolveArm(Pose& pose, Side side, Bone endBone, const Vec3& localPoint, const Vec3& target)
{
    LimbChannels ch = side == kLeft
        ? LimbChannels{kArmLFlex, kArmLAbduct, kElbowL, -80, 200, -50, 180, 0, 150, kArmLTwist}
        : LimbChannels{kArmRFlex, kArmRAbduct, kElbowR, -80, 200, -50, 180, 0, 150, kArmRTwist};
    return SolveLimb(pose, ch, endBone, localPoint, target);
}

double FootPitch(const BoneTransforms& world, Side side)
{
    // The foot's forward direction; its rise against its horizontal length gives a pitch from -90
    // to 90 degrees, whichever way the foot points.
    Vec3 f = world[side == kLeft ? kLFoot : kRFoot].r * Vec3(0, 0, -1);
    double h = Sqrt(f.x * f.x + f.z * f.z);
    return Atan2(f.y, h) / kDeg;
}

void SetFootPitch(Pose& pose, Side side, double pitchDeg)
{
    int ch = side == kLeft ? kAnkleL : kAnkleR;
    BoneTransforms w;
    // Adding the error to the ankle is exact when the foot swings in a vertical plane. With a leg
    // tilted sideways a degree of ankle gives less than a degree of pitch, so the correction is
    // repeated. The ankle has no limit here, and turning it moves points on the foot that SolveLeg
    // may have placed.
    for (int i = 0; i < 6; ++i) {
        ComputeWorld(pose, w);
        pose[ch] += pitchDeg - FootPitch(w, side);
    }
}

Mat3 ExportAxes(BoneAxes axes)
{
    const int (&c)[3][3] = kAxesColumns[axes];
    return Mat3::FromColumns(Vec3(c[0][0], c[0][1], c[0][2]), Vec3(c[1][0], c[1][1], c[1][2]), Vec3(c[2][0], c[2][1], c[2][2]));
}

void ComputeExportLocal(const BoneTransforms& world, std::array<Transform, kBoneCount>& local)
{
    Mat3 e[kBoneCount];
    // The export frames are all built first, because each child below needs its parent's.
    for (int i = 0; i < kBoneCount; ++i) e[i] = world[i].r * ExportAxes(kBones[i].axes);
    for (int i = 0; i < kBoneCount; ++i) {
        int par = kBones[i].parent;
        if (par < 0) {
            local[i].r = e[i];
            local[i].p = world[i].p * kModelUnitsPerCm;
        } else {
            // For a rotation the transpose is the inverse. It also turns the offset between the
            // joints into the parent's export axes before the scaling to model units.
            Mat3 inv = e[par].Transposed();
            local[i].r = inv * e[i];
            local[i].p = (inv * (world[i].p - world[par].p)) * kModelUnitsPerCm;
        }
    }
}

}  // namespace anim
