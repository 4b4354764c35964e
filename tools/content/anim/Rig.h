// Poses of the skeleton as joint angles, and the forward and inverse kinematics that turn them
// into bone transforms and back.
//
// A pose is a flat array of channels (centimetres and degrees) so that the generator can
// interpolate any two poses channel by channel. Angles are anatomical and the same on both
// sides: positive flex swings a limb forward, positive abduct lifts it away from the body,
// positive twist turns it outwards; the rig applies the sign that each side needs.
#pragma once

#include "AnimMath.h"
#include "Skeleton.h"

#include <array>

namespace anim {

enum Channel {
    kRootX, kRootY, kRootZ,     // pelvis position, cm
    kYaw, kPitch, kRoll,        // body turn (+ left), lean forward, lean right
    kSpineBend, kSpineSide, kSpineTwist,
    kNeckBend, kNeckSide, kNeckTwist,
    kHeadNod, kHeadTilt, kHeadTurn,
    kClavLRaise, kClavLFwd, kClavRRaise, kClavRFwd,
    kArmLFlex, kArmLAbduct, kArmLTwist, kArmRFlex, kArmRAbduct, kArmRTwist,
    kElbowL, kElbowR,
    kWristLFlex, kWristLDev, kWristRFlex, kWristRDev,
    kLegLFlex, kLegLAbduct, kLegLTwist, kLegRFlex, kLegRAbduct, kLegRTwist,
    kKneeL, kKneeR,
    kAnkleL, kAnkleR,
    kToeL, kToeR,
    kChannelCount
};

enum Side { kLeft = 0, kRight = 1 };

struct Pose {
    std::array<double, kChannelCount> v{};
    Pose();  // upright, arms hanging slightly away from the body
    double& operator[](int c) { return v[c]; }
    double operator[](int c) const { return v[c]; }
};

using BoneTransforms = std::array<Transform, kBoneCount>;

// World transforms of every bone in its neutral frame (rotation and joint position, cm).
void ComputeWorld(const Pose& pose, BoneTransforms& out);

// Model-space position (cm) of a contact part, palm centre or any bone-local point.
Vec3 PartPosition(const BoneTransforms& world, Bone bone, const Vec3& offsetCm);
const ContactPart* FindContactPart(const char* name);

// Inverse kinematics. Each solves the limb's two swing angles and its hinge so that the given
// bone-local point reaches the target (cm, model space); twist and the end joint stay. Returns
// the remaining distance in cm.
double SolveLeg(Pose& pose, Side side, Bone endBone, const Vec3& localPoint, const Vec3& target);
double SolveArm(Pose& pose, Side side, Bone endBone, const Vec3& localPoint, const Vec3& target);
// Sets the ankle so that the foot points at the given pitch in the world (0 = flat, + toes up).
void SetFootPitch(Pose& pose, Side side, double pitchDeg);
double FootPitch(const BoneTransforms& world, Side side);

// Exported frame of a bone: the neutral frame turned to the bone's axis convention.
Mat3 ExportAxes(BoneAxes axes);
// Local matrices of the exported hierarchy, positions in model units.
void ComputeExportLocal(const BoneTransforms& world, std::array<Transform, kBoneCount>& local);

}  // namespace anim
