// The animation generator: the descriptions of content/anim/ become the 138 player actions
// ("Act\<name>.anim") and the behaviour key-frame table ("KeyFrameInfo.dat") in the game pack.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/anim/AnimBuilder.h"
#include "content/anim/AnimContent.h"
#include "engine/m3d/M3DXFile.h"
#include "match/AnimationStore.h"

#include <algorithm>
#include <cstring>

namespace anim {

// The loop goes on past a file that cannot be read or parsed, so one run reports a parse error for
// each bad file; the result is then false although lib already holds whatever did parse.
bool LoadAnimLibrary(ContentContext& ctx, Library& lib)
{
    std::vector<std::string> files = ctx.ListSourceFiles("anim", ".txt");
    // The named poses come first: the actions refer to them.
    std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        // True compares greater than false, so poses.txt sorts ahead of the rest; the other files
        // compare equal and the stable sort keeps their listed order.
        return (a == "anim/poses.txt") > (b == "anim/poses.txt");
    });
    bool ok = true;
    for (const std::string& f : files) {
        std::string text, error;
        if (!ctx.ReadSourceText(f, text)) {
            ok = false;
            continue;
        }
        if (!ParseAnimFile(f, text, lib, error)) {
            ctx.Error("%s", error.c_str());
            ok = false;
        }
    }
    return ok;
}

std::vector<uint8_t> WriteActionFile(const BuiltAction& a)
{
    M3DXWriteSet set;
    set.name = a.name;
    for (int b = 0; b < kBoneCount; ++b) {
        M3DXWriteTrack t;
        t.frame = kBones[b].name;
        // The end frame is included: 30 frames give 31 keys, at times 0 to 30720.
        for (int f = 0; f <= a.frames; ++f) {
            M3DXWriteKey k;
            k.time = f * 1024;
            // The length comes from the destination, so k.m must stay the same size as a
            // KeyMatrix, twelve 16-bit values.
            std::memcpy(k.m, a.keys[f][b].data(), sizeof k.m);
            t.keys.push_back(k);
        }
        set.tracks.push_back(t);
    }
    return M3DXWriteAnimationFile({set});
}

void FillKeyFrameTable(const AnimBuilder& built, _PlayerKeyFrameInfo* table)
{
    for (int b = 0; b < kBehaviourCount; ++b) {
        const KeyFrameRecord& r = built.Record(b);
        _PlayerKeyFrameInfo& k = table[b];
        // Resetting the entry first keeps leftovers out of any field not assigned below.
        k = _PlayerKeyFrameInfo{};
        k.nKeyFrame = int16_t(r.keyFrame);
        k.nLastFrame = int16_t(r.lastFrame);
        k.nFlag = uint8_t(r.flag);
        k.nReach = int16_t(r.reach);
        k.nNear = int16_t(r.nearDist);
        k.nFar = int16_t(r.farDist);
        k.nLow = int16_t(r.low);
        k.nHigh = int16_t(r.high);
        k.nDirection = int16_t(r.direction);
        k.nScale = int16_t(r.move);
        k.nAction = int16_t(GetPlayerActionFromBehavior(b));
        k.nBehavior = b;
    }
}

namespace {

void GenerateAnimations(ContentContext& ctx)
{
    // The generator's own behaviour table must agree with the game's.
    for (int b = 0; b < kBehaviourCount; ++b) {
        // A behaviour with a negative action counts as action 0 in this comparison.
        int action = kBehaviourPlay[b].action < 0 ? 0 : kBehaviourPlay[b].action;
        if (action != GetPlayerActionFromBehavior(b)) ctx.Error("anim: behaviour %d plays action %d in the game", b, action);
    }
    // Names must match by index, since the pack entry is named from szActName while the motion
    // comes from the action built under the same number.
    for (int a = 0; a < kActionCount; ++a)
        if (std::string(kActionNames[a]) + ".anim" != szActName[a]) ctx.Error("anim: action %d is named %s", a, szActName[a]);

    Library lib;
    // Nothing enters the pack unless the whole library has parsed and built.
    if (!LoadAnimLibrary(ctx, lib)) return;
    AnimBuilder built;
    if (!built.Build(lib)) {
        for (const std::string& e : built.Errors()) ctx.Error("%s", e.c_str());
        return;
    }
    for (int a = 0; a < kActionCount; ++a)
        ctx.AddPackFile("res.pak", std::string("Act\\") + szActName[a], WriteActionFile(built.Action(a)));
    // FillKeyFrameTable writes kBehaviourCount entries, so this array must hold at least that
    // many.
    _PlayerKeyFrameInfo table[kPlayerBehaviorCount];
    FillKeyFrameTable(built, table);
    ctx.AddPackFile("res.pak", "KeyFrameInfo.dat", WriteKeyFrameInfo(table));
}

ContentRegistration s_animations("animations", 400, GenerateAnimations);

}  // namespace

}  // namespace anim
