// How each player behaviour plays its action: the action number, whether it is mirrored and
// whether it starts at its start key frame ("k" behaviours). The player's SetBehavior uses the
// same table; the generator needs it to compute each behaviour's key-frame record from the
// animation it really plays.
#pragma once

namespace anim {

constexpr int kBehaviourCount = 225;
constexpr int kActionCount = 138;

struct BehaviourPlay {
    short action = 0;  // -1: none (behaviour 186)
    bool mirrored = 0;
    bool startsAtKey = 0;
};

extern const BehaviourPlay kBehaviourPlay[kBehaviourCount];

// The 138 action names without the ".anim" extension, by action number.
extern const char* const kActionNames[kActionCount];

}  // namespace anim
