#pragma once
// The animation generator's steps, shared with its tests.
#include "content/anim/AnimBuilder.h"

#include <cstdint>
#include <vector>

class ContentContext;
struct _PlayerKeyFrameInfo;

namespace anim {

// Reads and parses every description of content/anim/ (the poses first).
bool LoadAnimLibrary(ContentContext& ctx, Library& lib);
// One action as an animation file: one set, one track per bone, a key per frame.
std::vector<uint8_t> WriteActionFile(const BuiltAction& action);
// The 225 key-frame records in the game's layout.
void FillKeyFrameTable(const AnimBuilder& built, _PlayerKeyFrameInfo* table);

}  // namespace anim
