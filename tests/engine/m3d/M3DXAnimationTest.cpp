// Key-frame tracks, animation sets and the animation file reader: key choice, periods, the
// file's round trip through the writer, naming, registering and binding to frames.
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXKeyFrameInterpolator.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "support/TestPacks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// An identity whose x translation carries the mark, so one number tells which key a track answered
// with.
MtxFx44 Marked(int mark)
{
    MtxFx44 m;
    M3DXMatrix_LoadIdentity(&m);
    m.m[12] = mark;
    return m;
}

// An unrotated key. The translation tx, -tx, 7 differs in each component, so swapped or dropped
// components show up.
M3DXWriteKey Key(int time, int16_t tx)
{
    M3DXWriteKey k{time, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096, tx, int16_t(-tx), 7}};
    return k;
}

TEST(M3DXKeyFrameInterpolator, PicksTheNearestKey)
{
    CM3DXKeyFrameInterpolator_Matrix t("Bip01", 3);
    for (int i = 0; i < 3; ++i) t.AddMatrixKey(Marked(100 + i), i * 1024);
    EXPECT_EQ(t.GetPeriod(), 2048);
    // The keys lie at 0, 1024 and 2048. A time halfway goes to the later key: 511 is still key 0,
    // 512 is key 1. Times outside the track hold its end keys: -600 is nearest to a slot before
    // the first and stays at key 0, 5000 stays at key 2.
    struct { int time, key; } cases[] = {{511, 0}, {512, 1}, {1535, 1}, {1536, 2}, {5000, 2}, {-600, 0}, {-512, 0}};
    for (auto c : cases) {
        MtxFx44 m;
        t.GetMatrixKey(&m, c.time);
        EXPECT_EQ(m.m[12], 100 + c.key) << "time " << c.time;
        EXPECT_EQ(m.m[15], 4096);
    }
}

TEST(M3DXKeyFrameInterpolator, OneKeyAnswersEveryTime)
{
    CM3DXKeyFrameInterpolator_Matrix t("Bip01_Head", 1);
    t.AddMatrixKey(Marked(42), 0);
    t.AddMatrixKey(Marked(43), 1024);  // beyond the capacity: ignored
    EXPECT_EQ(t.GetKeyCount(), 1);
    // The period is the time of the last key kept, so a single key at 0 gives 0. Had the ignored
    // key counted, this would be 1024.
    EXPECT_EQ(t.GetPeriod(), 0);
    for (int time : {-5000, 0, 700, 1 << 20}) {
        MtxFx44 m;
        t.GetMatrixKey(&m, time);
        EXPECT_EQ(m.m[12], 42);
    }
}

TEST(M3DXKeyFrameInterpolator, KeysAreKeptInSixteenBitsAndNamesInTwentyThree)
{
    CM3DXKeyFrameInterpolator_Matrix t("Bip01_A_Rather_Long_Bone_Name", 1);
    // The name is cut to 23 characters, not refused. The file reader is stricter and fails on such
    // a name.
    EXPECT_STREQ(t.GetName(), "Bip01_A_Rather_Long_Bon");
    t.AddMatrixKey(Marked(0x12345), 0);
    MtxFx44 m;
    t.GetMatrixKey(&m, 0);
    // Only the low 16 bits survive: 0x12345 comes back as 0x2345, so translations must fit in
    // -32768..32767.
    EXPECT_EQ(m.m[12], int16_t(0x2345));
}

TEST(M3DXAnimationSet, PeriodIsTheLongestTrack)
{
    CM3DXAnimationSet set("x");
    EXPECT_EQ(set.GetPeriod(), 0);
    // The tracks are handed to the set below and not deleted here.
    auto* a = new CM3DXKeyFrameInterpolator_Matrix("a", 3);
    auto* b = new CM3DXKeyFrameInterpolator_Matrix("b", 5);
    for (int i = 0; i < 3; ++i) a->AddMatrixKey(Marked(i), i * 1024);
    for (int i = 0; i < 5; ++i) b->AddMatrixKey(Marked(i), i * 1024);
    set.AddInterpolator(a);
    set.AddInterpolator(b);
    // Track a ends at 2 * 1024 = 2048 and b at 4 * 1024 = 4096; the later end wins, not the sum or
    // the last one added.
    EXPECT_EQ(set.GetPeriod(), 4096);
    EXPECT_EQ(set.GetInterpolatorByIndex(1), b);
    EXPECT_EQ(set.GetInterpolatorByIndex(2), nullptr);
}

// Two sets with uneven track and key counts. The damage test below computes byte offsets from this
// layout, so RUN has to stay first and "Bip01" its first track.
std::vector<uint8_t> TwoSetFile()
{
    M3DXWriteSet run{"RUN", {{"Bip01", {Key(0, 10), Key(1024, 20), Key(2048, 30)}}, {"Bip01_Head", {Key(0, 5)}}}};
    M3DXWriteSet wait{"WAIT", {{"Bip01", {Key(0, -1), Key(1024, -2)}}}};
    return M3DXWriteAnimationFile({run, wait});
}

TEST(M3DXAnimationFile, RoundTripKeepsEveryKey)
{
    std::vector<uint8_t> bytes = TwoSetFile();
    CM3DXAnimationSet** sets = nullptr;
    // Starts at a value the parser cannot leave behind on success.
    int count = -1;
    ASSERT_EQ(M3DXParseAnimationSets(bytes.data(), int32_t(bytes.size()), "Act\\TWO.anim", sets, &count), 0);
    ASSERT_EQ(count, 2);
    // The caller owns both the sets and the array that lists them, and frees them separately.
    std::unique_ptr<CM3DXAnimationSet> run(sets[0]), wait(sets[1]);
    delete[] sets;
    // With two sets each keeps the name of its record.
    EXPECT_STREQ(run->GetName(), "RUN");
    EXPECT_STREQ(wait->GetName(), "WAIT");
    EXPECT_EQ(run->GetNumInterpolators(), 2);
    EXPECT_EQ(run->GetStoredPeriod(), 2048);
    const CM3DXKeyFrameInterpolator_Matrix* root = run->GetInterpolatorByIndex(0);
    EXPECT_STREQ(root->GetName(), "Bip01");
    // Key 1 was written as Key(1024, 20), hence the translation 20, -20, 7 expected below.
    const auto* key = root->GetKey(1);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->time, 1024);
    // The 4x3 of the file becomes a 4x4: axes in columns, translation in 12..14, 4096 below.
    const int16_t expect[16] = {4096, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 4096, 0, 20, -20, 7, 4096};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(key->m[i], expect[i]) << i;
}

TEST(M3DXAnimationFile, OneSetIsNamedAfterTheFile)
{
    std::vector<uint8_t> bytes = M3DXWriteAnimationFile({{"inside", {{"Bip01", {Key(0, 1)}}}}});
    CM3DXAnimationSet** sets = nullptr;
    int count = 0;
    ASSERT_EQ(M3DXParseAnimationSets(bytes.data(), int32_t(bytes.size()), "RUN.anim", sets, &count), 0);
    ASSERT_EQ(count, 1);
    // The name passed to the parser replaces the record's "inside" when the file holds one set.
    EXPECT_STREQ(sets[0]->GetName(), "RUN.anim");
    delete sets[0];
    delete[] sets;
}

TEST(M3DXAnimationFile, HeaderVersionsBelowThreeAreAccepted)
{
    for (int version : {0, 1, 2, 3, -1, 1 << 30}) {
        std::vector<uint8_t> bytes = TwoSetFile();
        // The version is the little-endian 32-bit value at byte 4.
        for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(uint32_t(version) >> (8 * i));
        CM3DXAnimationSet** sets = nullptr;
        int count = 0;
        int r = M3DXParseAnimationSets(bytes.data(), int32_t(bytes.size()), "x", sets, &count);
        // The comparison is signed: -1 is accepted although its bytes are all 0xFF, while 3 and 1
        // << 30 are refused.
        EXPECT_EQ(r == 0, version < 3) << version;
        // After a refusal the count is 0 and the array null, so this clean-up works for both
        // outcomes.
        for (int i = 0; i < count; ++i) delete sets[i];
        delete[] sets;
    }
    std::vector<uint8_t> bytes = TwoSetFile();
    bytes[0] = 'X';
    CM3DXAnimationSet** sets = nullptr;
    // A stale count shows that a failed parse resets it, so a caller looping over the sets does
    // nothing.
    int count = 5;
    EXPECT_EQ(M3DXParseAnimationSets(bytes.data(), int32_t(bytes.size()), "x", sets, &count), kM3DXFail);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sets, nullptr);
}

TEST(M3DXAnimationFile, RefusesWhatDoesNotHoldTogether)
{
    std::vector<uint8_t> good = TwoSetFile();
    auto put32 = [](std::vector<uint8_t>& b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
    };
    // The set count is at 24, right before the first set at 28. A 4-byte block type and a 68-byte
    // record ending in the track count put the first track at 100; its 76 bytes put the key count
    // at 176.
    const size_t firstSet = 28, firstTrack = firstSet + 4 + 68, firstKeys = firstTrack + 76;
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    } cases[] = {
        {"a block that is not an animation set", firstSet, 1},
        {"more sets than the file holds", 24, 1000},
        {"a negative set count", 24, -1},
        {"a negative track count", firstSet + 4 + 64, -3},
        {"more tracks than the file holds", firstSet + 4 + 64, 100000},
        {"more keys than a track keeps", firstKeys, 40000},
        {"more keys than the file holds", firstKeys, 30000},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so exactly one field is wrong at a time.
        std::vector<uint8_t> b = good;
        put32(b, c.at, c.value);
        CM3DXAnimationSet** sets = nullptr;
        int count = 0;
        EXPECT_EQ(M3DXParseAnimationSets(b.data(), int32_t(b.size()), "x", sets, &count), kM3DXFail) << c.what;
        EXPECT_EQ(sets, nullptr) << c.what;
    }
    // A frame name that the track cannot keep (no terminator within 23 characters).
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 30; ++i) b[firstTrack + i] = 'A';
    CM3DXAnimationSet** sets = nullptr;
    int count = 0;
    EXPECT_EQ(M3DXParseAnimationSets(b.data(), int32_t(b.size()), "x", sets, &count), kM3DXFail);
}

TEST(M3DXAnimationController, LoadsFromThePacksAndRegisters)
{
    gvtest::GamePacks packs;
    const std::string path = ::testing::TempDir() + "anim_pack.pak";
    ASSERT_TRUE(gvtest::WritePack(path, 1, {{"Act\\TWO.anim", TwoSetFile()},
                                            {"Act\\ONE.anim", M3DXWriteAnimationFile({{"x", {{"Bip01", {Key(0, 3)}}}}})}}));
    ASSERT_TRUE(packs.Add(path));

    CM3DXAnimationController c;
    // Both sets of the file are registered, in file order, and the first is returned.
    CM3DXAnimationSet* first = c.Load("Act\\TWO.anim", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(c.GetNumAnimationSets(), 2);
    EXPECT_EQ(c.GetAnimationSet(0), first);
    EXPECT_EQ(c.GetAnimationSet(2), nullptr);

    // Without registering, the one set comes back unregistered and the caller owns it.
    std::unique_ptr<CM3DXAnimationSet> one(c.Load("Act\\ONE.anim", 0));
    ASSERT_NE(one, nullptr);
    // The name is the full path given to Load, folder included.
    EXPECT_STREQ(one->GetName(), "Act\\ONE.anim");
    EXPECT_EQ(c.GetNumAnimationSets(), 2);

    // A missing file gives null and leaves the registered sets as they were.
    EXPECT_EQ(c.Load("Act\\MISSING.anim", 1), nullptr);
    EXPECT_EQ(c.GetNumAnimationSets(), 2);
}

TEST(M3DXAnimationController, BindsTracksToFramesByName)
{
    M3DXFrame root;
    auto* bip = new M3DXFrame;
    std::strcpy(bip->Name, "Bip01");
    auto* head = new M3DXFrame;
    std::strcpy(head->Name, "Bip01_Head");
    root.pFirstChild = bip;
    bip->pFirstChild = head;
    // A mark that no key uses, to show that binding clears it.
    bip->TransformationMatrix = Marked(77);

    CM3DXAnimationController c;
    auto* set = new CM3DXAnimationSet("RUN");
    auto* track = new CM3DXKeyFrameInterpolator_Matrix("Bip01", 2);
    track->AddMatrixKey(Marked(1), 0);
    track->AddMatrixKey(Marked(2), 1024);
    set->AddInterpolator(track);
    // This track has neither a matching frame nor any keys; binding and posing must pass over it.
    set->AddInterpolator(new CM3DXKeyFrameInterpolator_Matrix("Bip01_NoSuchBone", 1));
    c.RegisterAnimationSet(set);
    // The 1 is the target slot, the same index GetTarget is asked for below.
    c.MapAnimationSetToFrame(&root, 1);

    // Binding resets the frame to identity until the set is posed.
    EXPECT_EQ(bip->TransformationMatrix.m[12], 0);
    EXPECT_EQ(track->GetTarget(1), &bip->TransformationMatrix);
    EXPECT_EQ(set->GetInterpolatorByIndex(1)->GetTarget(1), nullptr);
    // Posing writes straight into the bound frame: time 1024 picks the second key, mark 2.
    set->SetTime(1024);
    EXPECT_EQ(bip->TransformationMatrix.m[12], 2);
    c.ResetMappedFrame();
    EXPECT_EQ(track->GetTarget(1), nullptr);
    // With the targets cleared, posing at 0 no longer reaches the frame: it keeps 2 instead of
    // taking mark 1.
    set->SetTime(0);
    EXPECT_EQ(bip->TransformationMatrix.m[12], 2);

    // The root lives on the stack, so it is detached and only the frames made with new are
    // released, from bip down.
    root.pFirstChild = nullptr;
    M3DXReleaseFrame(bip);
}

} // namespace
