// The readable animation descriptions of content/anim/: named poses and one block per player
// action (key poses, walking and running cycles, layers, planted feet, ball contacts, and for
// the keeper the place where the ball sits in his hands).
//
// The format is line based; "#" starts a comment. See content/anim/README.md.
#pragma once

#include "Rig.h"

#include <map>
#include <string>
#include <vector>

namespace anim {

// One "channel v1 v2 ..." line: up to three values, NaN for "_" (leave as it is).
struct Assignment {
    int channel = 0;
    int count = 0;
    double values[3] = {0, 0, 0};
    bool mirrorBoth = false;  // "arms", "legs", ...: the same values on both sides
};

// A target for inverse kinematics, resolved on the key's pose.
struct IkTarget {
    enum Kind { kFoot, kHand, kHands, kPart, kBall } kind = kFoot;
    Side side = kRight;
    std::string part;        // kPart, kBall: a contact part name
    Vec3 pos{};              // cm, model space (kBall: x = sector, y = reach, z = logic height)
    bool hasPitch = false;   // kFoot: world pitch of the foot
    double pitch = 0;
    double spread = 22;      // kHands: distance between the palm centres
};

struct PoseSpec {
    std::vector<Assignment> sets;
    std::vector<IkTarget> iks;
    double rotate = 0;  // turns the foot, hand and part targets about the vertical (degrees, + left)
};

struct KeyDef {
    int frame = 0;
    bool ease = false;
    PoseSpec spec{};
    int line = 0;
};

struct GaitDef {
    bool present = false;
    std::string dir = "forward";   // forward, back, left, right, inplace
    double speed = 0;              // cm per frame the feet travel on the ground
    double duty = 0.5;             // part of the cycle a foot is on the ground
    double height = 10;            // swing height of the foot
    double base = 96;              // pelvis height
    double bounce = 1;             // pelvis up and down (+: highest at mid-stance)
    double lean = 0;               // forward lean of the body
    double arms = 20;              // arm swing, degrees each way
    double elbows = 30;            // elbow bend
    double width = 10;             // half the distance between the feet
    double kneeLift = 0;           // extra knee bend during the swing
    double twist = 6;              // pelvis turn towards the stepping leg
    double phase = 0;              // cycle phase at frame 0
    double cycles = 1;             // cycles over the action's frames
    std::string pose;              // pose whose upper body channels the cycle starts from
};

struct LayerDef {
    Assignment add{};
    int from = 0, to = 0;
    enum Shape { kBump, kConst, kRamp } shape = kBump;
};

struct TouchDef {
    IkTarget target{}; // kPart or kBall
    int frame = 0;
    int blend = 3;
};

struct PlantDef {
    Side side = kLeft;
    int from = 0, to = 0;
};

struct ContactDef {
    std::string part;          // contact part, or "hands"
    int step = 0;              // AI steps from the start of the state to the contact
    int flag = 0;              // start key frame of "k" behaviours (steps)
    int last = -1;             // last contact frame (steps), -1: the contact step
    int nearDist = 0, farDist = 0;
    int low = 0, high = 0;     // ball height band, logic units
    int move = 0;
    int shift = 0;             // added to the recorded key frame (a state that meets the ball a step early)
    std::vector<int> behaviours;
    int line = 0;
};

struct HoldDef {
    enum Mode { kBoth, kRightHand, kNone, kDrop, kPin } mode = kBoth;
    int from = 0, to = 0;
    std::string part;          // kDrop: the part the ball falls to
    int pin[3] = {0, 0, 0};    // kPin: the row of frame "from", logic units, as the table of the mirrored side reads it
};

struct ActionDef {
    std::string name;
    int frames = 0;
    bool loop = false;
    GaitDef gait{};
    std::vector<KeyDef> keys;
    std::vector<LayerDef> layers;
    std::vector<TouchDef> touches;
    std::vector<PlantDef> plants;
    std::vector<ContactDef> contacts;
    std::vector<HoldDef> holds;
    std::string file;
    int line = 0;
};

struct Library {
    std::map<std::string, PoseSpec> poses;
    std::vector<ActionDef> actions;
};

// Anim key at which a state that started the behaviour at flag (steps) reaches the given step:
// the player's animation time advances 775 a step at the steady tick, "k" behaviours start at
// 768 x flag, and the renderer poses the nearest key of twice that time.
int KeyOfStep(int step, int flag);

// Parses one description file into the library. Returns false with a message on error.
bool ParseAnimFile(const std::string& path, const std::string& text, Library& lib, std::string& error);

}  // namespace anim
