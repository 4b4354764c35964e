// Builds the 138 player animations, the behaviour key-frame records and the keeper's ball
// tables from the parsed descriptions.
//
// Every action is sampled once per animation frame (one key every 1024 time units); the
// key-frame records and the hand tables are measured on the very poses that become the keys,
// so the match logic's contact data always agrees with what the players are seen to do.
#pragma once

#include "AnimScript.h"
#include "Behaviours.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace anim {

// One key of one track: the bone's local 4x3 matrix in 20.12 (x axis, y axis, z axis,
// translation; translations in model units), as the animation files store it.
using KeyMatrix = std::array<int16_t, 12>;

// The engine's fixed-point matrices (20.12, column-major 4x4, translation in 12..14), with the
// game's arithmetic: every product is a wrapping 32-bit sum shifted right by 12.
struct FixedMatrix {
    int32_t m[16] = {};
};
FixedMatrix FixedProduct(const FixedMatrix& a, const FixedMatrix& b);
// A point on a bone, given in centimetres of its neutral frame, posed as the game poses it (cm).
Vec3 FixedPartCm(const FixedMatrix& bone, Bone which, const Vec3& offsetCm);

struct BuiltAction {
    std::string name;            // without ".anim"
    int frames = 0;              // keys are 0..frames, so the period is frames x 1024
    std::vector<Pose> poses;     // frames + 1
    std::vector<BoneTransforms> world;
    std::vector<std::array<KeyMatrix, kBoneCount>> keys;  // [frame][bone]
    // The keys posed down the hierarchy with the engine's fixed-point products: what the game
    // shows, and what the key-frame records and ball tables are measured on.
    std::vector<std::array<FixedMatrix, kBoneCount>> posed;
};

// A behaviour's key-frame record in logic units and AI steps, before it is packed into the
// file (fields 4 to 8 divided by 100).
struct KeyFrameRecord {
    int keyFrame = 0, lastFrame = 0, flag = 0;
    int reach = 0, nearDist = 0, farDist = 0, low = 0, high = 0;
    int direction = 0, move = 0;
    bool contact = false;
    std::string part;            // the contact part measured (for reports and tests)
    Vec3 point{};                // measured ball position at the key, logic units, facing frame
};

// One row of a keeper's ball table: animation frame, then the ball's offset from the player
// in his own frame (x to his right, y the ball's logic height, z backwards), logic units.
struct HoldRow {
    int16_t frame = 0, x = 0, y = 0, z = 0;
};

struct HoldTable {
    const char* name = nullptr;  // e.g. "stCaptureFrameInfo_GK_Rush_Out_Left"
    int action = 0;
    bool mirrored = 0;           // the table is the action played mirrored
    std::vector<HoldRow> rows;
};

class AnimBuilder {
public:
    // Builds everything; false with messages in errors when a description is wrong or a
    // contact cannot be met.
    bool Build(const Library& lib);

    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    const BuiltAction& Action(int n) const { return actions_[n]; }
    const KeyFrameRecord& Record(int behaviour) const { return records_[behaviour]; }
    const std::vector<HoldTable>& HoldTables() const { return holds_; }

    // The ten bytes of each record in "KeyFrameInfo.dat" order.
    static std::array<uint8_t, 10> PackRecord(const KeyFrameRecord& r);

private:
    bool BuildAction(const ActionDef& def, int number, BuiltAction& out);
    bool BuildContacts(const ActionDef& def, int number, const BuiltAction& built);
    bool BuildHolds(const ActionDef& def, int number, const BuiltAction& built);
    void Error(const ActionDef& def, int line, const std::string& msg);
    void Warning(const ActionDef& def, int line, const std::string& msg);

    const Library* lib_ = nullptr;
    std::vector<BuiltAction> actions_ = std::vector<BuiltAction>(kActionCount);
    std::array<KeyFrameRecord, kBehaviourCount> records_{};
    std::vector<HoldTable> holds_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

// Resolves a pose description: channels, then the inverse-kinematics targets. Returns the
// largest distance (cm) by which a target was missed.
double ResolvePose(const PoseSpec& spec, Pose& out, std::string* worstName = nullptr);

// Ball centre (cm, model space) of a contact target given as sector, reach and ball height.
Vec3 BallTargetCm(double sector, double reachLogic, double heightLogic);

}  // namespace anim
