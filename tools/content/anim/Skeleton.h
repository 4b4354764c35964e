// The one skeleton of every footballer, keeper and the referee.
//
// Bones are defined in "neutral" frames aligned with the body (x to the player's right, y up,
// z backwards; the player faces -z), standing upright with the arms hanging down. Offsets are
// centimetres from the parent joint, in the parent's neutral frame. The exported frames (the
// frame hierarchy of the player meshes and every animation track) turn each neutral frame by a
// fixed axis convention: the bone's x axis runs along the bone, so that the head patch (hair,
// offset (15, 0, 5) after a quarter turn about z) sits on top of the head, slightly back, and
// the card patch of "Bip01_R_Hand" sits beyond the fingers.
//
// Header-only data: the content generator, the mesh generator and the tests share it.
#pragma once

namespace anim {

enum Bone {
    kRoot, kPelvis, kSpine, kSpine1, kNeck, kHead,
    kLClavicle, kLUpperArm, kLForearm, kLHand,
    kRClavicle, kRUpperArm, kRForearm, kRHand,
    kLThigh, kLCalf, kLFoot, kLToe,
    kRThigh, kRCalf, kRFoot, kRToe,
    kBoneCount
};

// Exported axis conventions (columns: the exported x, y, z axes in the neutral frame).
enum BoneAxes {
    kAxesBody,       // x right, y up, z back
    kAxesUp,         // spine chain: x up, y left, z back
    kAxesDown,       // arms and legs: x down (along the limb), y forward, z right
    kAxesFoot,       // foot and toes: x forward, y up, z right
    kAxesLeftClav,   // left clavicle: x left (along the bone), y up, z forward
};

// The exported x, y and z axes of each convention, as columns in the neutral frame.
inline constexpr int kAxesColumns[5][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
};

struct BoneDef {
    const char* name = nullptr;
    int parent = 0;
    double ox = 0.0, oy = 0.0, oz = 0.0;  // cm, in the parent's neutral frame
    BoneAxes axes{};
};

// A footballer of 1.82 m: hips at 96 cm, knees at 52, ankles at 8, shoulders at 143, the head
// pivot at 154 and the top of the head at 182.
inline constexpr BoneDef kBones[kBoneCount] = {
    {"Bip01", -1, 0, 98, 0, kAxesBody},
    {"Bip01_Pelvis", kRoot, 0, 0, 0, kAxesBody},
    {"Bip01_Spine", kPelvis, 0, 10, 0, kAxesUp},
    {"Bip01_Spine1", kSpine, 0, 17, 0, kAxesUp},
    {"Bip01_Neck", kSpine1, 0, 21, 0, kAxesUp},
    {"Bip01_Head", kNeck, 0, 8, 0, kAxesUp},
    {"Bip01_L_Clavicle", kNeck, -2, -2, 0, kAxesLeftClav},
    {"Bip01_L_UpperArm", kLClavicle, -16, -1, 0, kAxesDown},
    {"Bip01_L_Forearm", kLUpperArm, 0, -29, 0, kAxesDown},
    {"Bip01_L_Hand", kLForearm, 0, -26, 0, kAxesDown},
    {"Bip01_R_Clavicle", kNeck, 2, -2, 0, kAxesBody},
    {"Bip01_R_UpperArm", kRClavicle, 16, -1, 0, kAxesDown},
    {"Bip01_R_Forearm", kRUpperArm, 0, -29, 0, kAxesDown},
    {"Bip01_R_Hand", kRForearm, 0, -26, 0, kAxesDown},
    {"Bip01_L_Thigh", kPelvis, -9, -2, 0, kAxesDown},
    {"Bip01_L_Calf", kLThigh, 0, -44, 0, kAxesDown},
    {"Bip01_L_Foot", kLCalf, 0, -44, 0, kAxesFoot},
    {"Bip01_L_Toe0", kLFoot, 0, -6, -14, kAxesFoot},
    {"Bip01_R_Thigh", kPelvis, 9, -2, 0, kAxesDown},
    {"Bip01_R_Calf", kRThigh, 0, -44, 0, kAxesDown},
    {"Bip01_R_Foot", kRCalf, 0, -44, 0, kAxesFoot},
    {"Bip01_R_Toe0", kRFoot, 0, -6, -14, kAxesFoot},
};

// Units. The match measures in logic units (2560 to the metre); the renderer draws a player at
// 1/16 of his logic position with a scale of 5500/4096, so one model unit is 21.484375 logic units.
inline constexpr double kLogicPerCm = 25.6;
inline constexpr double kLogicPerModelUnit = 16.0 * 5500.0 / 4096.0;
inline constexpr double kModelUnitsPerCm = kLogicPerCm / kLogicPerModelUnit;
// A lying ball has logic height 0; the renderer draws its centre 320 logic units up.
inline constexpr double kBallRestCentreLogic = 320.0;
inline constexpr double kBallRadiusCm = 11.0;

// Points of the body that meet the ball, as the ball's centre when it touches that part:
// a bone and an offset in centimetres in the bone's neutral frame. "R." parts mirror to "L.".
struct ContactPart {
    const char* name = nullptr;
    Bone bone{};
    double ox = 0.0, oy = 0.0, oz = 0.0;
};

inline constexpr ContactPart kContactParts[] = {
    {"R.inside", kRFoot, -15, 2, -7},    // side-foot: ball against the inner side of the foot
    {"L.inside", kLFoot, 15, 2, -7},
    {"R.outside", kRFoot, 14, 2, -8},
    {"L.outside", kLFoot, -14, 2, -8},
    {"R.instep", kRFoot, 0, 13, -10},    // laces, the foot stretched
    {"L.instep", kLFoot, 0, 13, -10},
    {"R.sole", kRFoot, 0, -19, -9},      // sole on top of the ball
    {"L.sole", kLFoot, 0, -19, -9},
    {"R.toe", kRFoot, 0, -3, -31},
    {"L.toe", kLFoot, 0, -3, -31},
    {"R.heel", kRFoot, 0, -2, 17},
    {"L.heel", kLFoot, 0, -2, 17},
    {"R.thigh", kRThigh, 0, -24, -19},   // front of the thigh
    {"L.thigh", kLThigh, 0, -24, -19},
    {"R.shin", kRCalf, 0, -20, -17},
    {"L.shin", kLCalf, 0, -20, -17},
    {"chest", kSpine1, 0, 13, -24},
    {"head.front", kHead, 0, 12, -22},   // forehead
    {"head.top", kHead, 0, 39, -2},
    {"R.palm", kRHand, -11, -9, 0},      // one-handed hold: ball against the palm
    {"L.palm", kLHand, 11, -9, 0},
};

// Palm centres, used for two-handed holds: the ball sits between them.
inline constexpr ContactPart kPalmCentres[2] = {
    {"L.palmcentre", kLHand, 0, -9, 0},
    {"R.palmcentre", kRHand, 0, -9, 0},
};

}  // namespace anim
