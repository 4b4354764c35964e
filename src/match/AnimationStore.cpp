/*
 * Loads what a match needs before its first tick and takes it down again: the player actions, the
 * key-frame table and the two goal nets. Initialize drives the order: it drops the previous
 * match's sets and nets, takes shared actions or parses its own, binds the players, reads the
 * table, then builds settled nets and clears the ring and highlight counters. A failed step turns
 * the result into an error code but does not stop the later steps. The key-frame table is a single
 * file-level array shared by every store, while sets, nets and replay buffers belong to one store.
 * Table bytes are parsed into a copy first, so a bad file never reaches the live table.
 */
#include "match/AnimationStore.h"

#include "engine/FileStream.h"
#include "engine/MemoryStream.h"
#include "engine/RawFile.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "match/KineticGoal.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

// The position in this list is the action number that kBehaviorAction and the loaded set entries
// use, so inserting or reordering a name shifts every action after it. A name may have at most 35
// characters, because its slot also holds the terminating zero.
const char szActName[kPlayerActionCount][36] = {
    "WAIT.anim", "WALK.anim", "RUN.anim", "RUN_FAST.anim",
    "Struggle_Cover.anim", "Struggle_Pull_Run.anim", "Struggle_Resist_Run.anim", "Stand_FK.anim",
    "Pose_01.anim", "Pose_02.anim", "STEPSIDE_LEFT.anim", "STEPFORWARD.anim",
    "STEPBACKWARD.anim", "RUNBACKWARD.anim", "SLOWDOWN.anim", "DECSPEED.anim",
    "TURN90_LEFT.anim", "TURN90_LEFT_FAST.anim", "TURN180_LEFT.anim", "TURN180_LEFT_FAST.anim",
    "TURN180_LEFT_RUN.anim", "CONTROL.anim", "CONTROL_LOW.anim", "CONTROL_HIGH.anim",
    "STOPBALL.anim", "FAST_BREAK.anim", "CONTROL_HIGH_RUN.anim", "CONTROL_JUMP_RUN.anim",
    "TURN45_WITHBALL_LEFT.anim", "TURN45_WITHBALL_RIGHT.anim", "TURN45_WITHBALL_HEAD_LEFT.anim", "TURN90_WITHBALL_LLEG2L.anim",
    "TURN90_WITHBALL_LLEG2L_TURN.anim", "TURN90_WITHBALL_LLEG2R.anim", "TURN90_WITHBALL_LLEG2R_TURN.anim", "TURN90_WITHBALL_LEFT_LOW.anim",
    "TURN90_WITHBALL_FAST_LEFT.anim", "TURN90_WITHBALL_FAST_RIGHT.anim", "TURN180_WITHBALL_LOW.anim", "TURN180_WITHBALL.anim",
    "TURN180_WITHBALL_FAST_LONG.anim", "TURN180_WITHBALL_DRIBBLE.anim", "CONTROL90_LEFT.anim", "CONTROL90_LEFT_LOW.anim",
    "CONTROL180.anim", "CONTROL_HIGH90_LEFT.anim", "CONTROL_HIGH180.anim", "DRIBBLE.anim",
    "DRIBBLE_RUN.anim", "DRIBBLE_RUN_FAST.anim", "DRIBBLE_RUN_HEAD.anim", "DRIBBLE_SIDE_LEFT.anim",
    "DRIBBLE_SIDE_LEFT_TO_FRONT.anim", "KICK.anim", "KICK90_LEFT.anim", "KICK180.anim",
    "KICK_FAST.anim", "HEEL_PASS.anim", "KICK_NORMAL_LOW.anim", "HEAD_PASS_FRONT.anim",
    "HEAD_PASS_RIGHT.anim", "HEADER_JUMP_FRONT.anim", "HEADER_JUMP_RIGHT.anim", "HEADER180_JUMP.anim",
    "FAKE_SHOOT_LEFT.anim", "FAKE_SHOOT_RIGHT.anim", "SPECIAL_SHOT.anim", "KICK_STRONG.anim",
    "KICK_STRONG_LOW.anim", "KICK_STRONG_MAX.anim", "KICK_STRONG90_LEFT.anim", "KICK_STRONG180.anim",
    "KICK_STRONG90_LEFT_LOW.anim", "KICK_STRONG180_LOW.anim", "KICK_STRONG180_MID.anim", "SHOOT.anim",
    "SHOOT_MAX.anim", "BIKE.anim", "HEADER_DIVING.anim", "HALF_VOLLY.anim",
    "STUMBLE.anim", "STAGGER.anim", "DODGE_JUMP.anim", "STAGGER_FAST.anim",
    "GET_UP.anim", "CROSSING.anim", "FLIP_FLAP.anim", "MARSILLE_ROULETTE.anim",
    "DRIBBLE_BACK.anim", "TACKLE.anim", "SLIDETACKLE.anim", "SLIDETACKLE_LEFT.anim",
    "GK_GUARD.anim", "GK_Rush_Out.anim", "GK_Kick_Out.anim", "GK_SAVE_Mid_Ground.anim",
    "GK_SAVE_RIGHT_Jump.anim", "GK_Save_RIGHT_Low.anim", "GK_save_RIGHT_side_down.anim", "GK_Stand_With_Ball.anim",
    "GK_RUN_WITH_BALL.anim", "GK_RUN_BACKWARD_WITHBALL.anim", "GK_UP_TO_STAND.anim", "GK_CATCHBALL.anim",
    "GK_save_up.anim", "GK_SAVE_WARD.anim", "GK_THROW_BALL.anim", "GK_THROW_BALL_SHORT.anim",
    "GK_CATCHBALL_MID.anim", "GK_SAVE_BACK_HIGH.anim", "GK_SAVE_DOWN.anim", "GK_SAVE_RIGHT_SIDE_DOWN_LOSE.anim",
    "GK_SAVE_RIGHT_LOW_LOSE.anim", "GK_SAVE_RIGHT_JUMP_LOSE.anim", "Throw_In_Ready.anim", "Throw_In.anim",
    "Referee.anim", "Angry.anim", "Lose_Pose.anim", "DEFENDER_WALL.anim",
    "DEFENDER_WALL_JUMP.anim", "Win_Normal.anim", "DRIBBLE_FROM_SIDE.anim", "TAKE_THE_BALL_IN_FRONT.anim",
    "TURN135_LEFT.anim", "TURN135_RIGHT.anim", "STAGGER_BACK.anim", "INJURE.anim",
    "CONTROL_FAR.anim", "CONTROL_TURN_90_LET.anim", "warmup01.anim", "warmup02.anim",
    "warmup03.anim", "warmup04.anim", "warmup05.anim", "warmup06.anim",
    "CELEBRATION1.anim", "CELEBRATION2.anim",
};

namespace {

// The action of each behaviour; most actions serve two neighbouring behaviours (the two sides
// of one movement). PLAYER_BEHAVIOR_NONE has no action of its own.
const int16_t kBehaviorAction[kPlayerBehaviorCount] = {
    0, 1, 2, 3, 2, 3, 4, 5, 5, 6, 6, 10, 10, 11, 12,  // 0..14
    13, 14, 15, 16, 16, 17, 17, 18, 18, 19, 19, 20, 20, 21, 22,  // 15..29
    23, 26, 24, 24, 25, 26, 27, 28, 29, 28, 29, 30, 30, 31, 33,  // 30..44
    33, 31, 32, 34, 35, 35, 36, 37, 38, 38, 39, 39, 40, 40, 41,  // 45..59
    41, 42, 42, 43, 43, 44, 44, 45, 45, 46, 46, 47, 48, 49, 47,  // 60..74
    48, 49, 50, 51, 51, 52, 52, 53, 53, 54, 54, 55, 55, 56, 57,  // 75..89
    57, 58, 58, 59, 60, 60, 61, 62, 62, 63, 64, 65, 66, 66, 67,  // 90..104
    67, 68, 68, 69, 69, 70, 70, 71, 71, 72, 72, 73, 73, 74, 74,  // 105..119
    75, 75, 76, 76, 77, 78, 79, 79, 53, 90, 91, 91, 54, 54, 80,  // 120..134
    81, 82, 83, 84, 7, 85, 86, 86, 87, 87, 88, 89, 90, 91, 91,  // 135..149
    92, 93, 93, 94, 95, 96, 96, 97, 97, 98, 98, 99, 100, 101, 102,  // 150..164
    103, 104, 105, 105, 106, 106, 107, 107, 108, 114, 115, 109, 109, 110, 110,  // 165..179
    111, 111, 112, 112, 113, 113, 0, 119, 119, 120, 120, 116, 118, 117, 8,  // 180..194
    9, 121, 28, 29, 29, 28, 122, 122, 123, 48, 49, 125, 125, 126, 127,  // 195..209
    128, 128, 129, 129, 56, 56, 89, 130, 131, 132, 133, 134, 135, 136, 137,  // 210..224
};
// The behaviours' key-frame table, loaded at match set-up and read by every player.
_PlayerKeyFrameInfo g_KeyFrameTable[kPlayerBehaviorCount];

// Reads a file byte as signed, so 0xFB becomes -5 instead of 251 before it is widened or scaled.
int8_t S8(uint8_t b) { return int8_t(b); }

} // namespace

_PlayerKeyFrameInfo* GetKeyFrameTable() { return g_KeyFrameTable; }

// Pure table lookup, also used by ParseKeyFrameInfo to fill each record's action.
int GetPlayerActionFromBehavior(int behavior)
{
    // Behaviour 0 is turned away together with the out-of-range ones; its table entry is 0 as
    // well, so the answer is the same.
    if (behavior < 1 || behavior >= kPlayerBehaviorCount)
        return 0;
    return kBehaviorAction[behavior];
}

int GetPlayerKeyFrameInfo(int behavior, _PlayerKeyFrameInfo* out)
{
    if (!out)
        return 0;
    // Unlike GetPlayerActionFromBehavior, behaviour 0 is accepted here and gets the table's first
    // record.
    if (behavior < 0 || behavior >= kPlayerBehaviorCount) {
        *out = _PlayerKeyFrameInfo{};
        return 0;
    }
    *out = GetKeyFrameTable()[behavior];
    return 1;
}

// All checks come before the first write, so a false return leaves the table untouched. Records
// past the file's count are not written either, and bytes after the last record are ignored.
bool ParseKeyFrameInfo(const uint8_t* data, int32_t size, _PlayerKeyFrameInfo* table)
{
    if (!data || size < 4 || !table)
        return false;
    // Assembled byte by byte, low byte first, so the result does not depend on the machine's byte
    // order or on the alignment of data. A full file has a count of 225 and needs 4 + 225 x 10 =
    // 2254 bytes.
    uint32_t count = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    // More records than behaviours would write past the table; fewer than the file holds would
    // read past the file. Either way the file is not one this game wrote.
    if (count > uint32_t(kPlayerBehaviorCount) || int64_t(count) * kKeyFrameFileRecordSize > int64_t(size) - 4)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* r = data + 4 + i * kKeyFrameFileRecordSize;
        _PlayerKeyFrameInfo& k = table[i];
        k.nKeyFrame = S8(r[0]);
        k.nLastFrame = S8(r[1]);
        // Distances and heights are stored in hundreds: a byte of 15 gives 1500 and 0xFB gives
        // -500. The extremes, -12800 and 12700, still fit in 16 bits.
        k.nReach = int16_t(S8(r[2]) * 100);
        k.nNear = int16_t(S8(r[3]) * 100);
        k.nFar = int16_t(S8(r[4]) * 100);
        k.nLow = int16_t(S8(r[5]) * 100);
        k.nHigh = int16_t(S8(r[6]) * 100);
        // The one byte kept unsigned, 0..255; the other nine are read through S8.
        k.nFlag = r[7];
        k.nDirection = S8(r[8]);
        k.nScale = S8(r[9]);
        // Action and behaviour are not in the file. They follow from the record's position, so the
        // order of the records is part of the format.
        k.nAction = int16_t(GetPlayerActionFromBehavior(int(i)));
        k.nBehavior = int32_t(i);
    }
    return true;
}

// The inverse of ParseKeyFrameInfo, with the fields in the same byte order; a change to the layout
// has to be made in both. The table must hold all 225 records.
std::vector<uint8_t> WriteKeyFrameInfo(const _PlayerKeyFrameInfo* table)
{
    std::vector<uint8_t> out;
    const uint32_t count = kPlayerBehaviorCount;
    // The count goes out low byte first: 225 becomes E1 00 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(count >> (8 * i)));
    for (int b = 0; b < kPlayerBehaviorCount; ++b) {
        const _PlayerKeyFrameInfo& k = table[b];
        out.push_back(uint8_t(k.nKeyFrame));
        out.push_back(uint8_t(k.nLastFrame));
        // Division drops anything below a hundred, so 1250 is written as 12 and reads back as
        // 1200. Only multiples of 100 from -12800 to 12700 survive the round trip.
        out.push_back(uint8_t(k.nReach / 100));
        out.push_back(uint8_t(k.nNear / 100));
        out.push_back(uint8_t(k.nFar / 100));
        out.push_back(uint8_t(k.nLow / 100));
        out.push_back(uint8_t(k.nHigh / 100));
        out.push_back(k.nFlag);
        out.push_back(uint8_t(k.nDirection));
        out.push_back(uint8_t(k.nScale));
    }
    return out;
}

// Gathers the whole file in memory, parses it into a scratch table and publishes that only on
// success.
int LoadKeyFrameInfo()
{
    static const char kName[] = "KeyFrameInfo.dat";
    std::vector<uint8_t> bytes;
    // A loose file beside the executable takes precedence over the packed one.
    CFileStream file;
    // Opening the loose file settles the choice: if it then proves empty or unreadable, the load
    // fails and the packed file is not tried.
    if (file.Open(kName, FILE_OPEN_READ)) {
        int32_t n = file.GetLength();
        if (n > 0) {
            bytes.resize(size_t(n));
            // A short read discards everything, so the empty check below reports it instead of a
            // partial table being parsed.
            if (file.Read(bytes.data(), n) != n)
                bytes.clear();
        }
        file.Close();
    } else {
        // The bytes are copied out because the stream lives only to the end of this branch.
        CMemoryStream packed(kName);
        int32_t n = packed.GetLength();
        if (n > 0)
            bytes.assign(packed.GetBuffer(), packed.GetBuffer() + n);
    }
    static _PlayerKeyFrameInfo parsed[kPlayerBehaviorCount];
    // Starts from the live table, so behaviours beyond the count of a shorter file keep their
    // present records when the copy is put back.
    std::memcpy(parsed, GetKeyFrameTable(), sizeof parsed);
    if (bytes.empty() || !ParseKeyFrameInfo(bytes.data(), int32_t(bytes.size()), parsed)) {
        GV_LOG_ERROR("[CAnimationStore] \"%s\" is missing or damaged: the key-frame table was not loaded", kName);
        return 0;
    }
    std::memcpy(GetKeyFrameTable(), parsed, sizeof parsed);
    return 1;
}

namespace {

// Both goals stand at the +x goal in render units; drawing mirrors the side-1 goal to -x.
const M3DXVector3 kGoalPosition(8668, 50, 0);
// A net at rest settles in well under this many steps; the bound only guards the loop.
constexpr int kNetSettleSteps = 10000;

} // namespace

CAnimationStore::CAnimationStore()
{
    m_pController = new CM3DXAnimationController();
    // The store is usable straight after construction: ring cleared and nets in place, though the
    // action entries stay empty until Initialize.
    StartNewReplayRecord();
    // The ball can meet the nets from the first match tick, before any match set-up.
    CreateKineticGoals(false);
}

CAnimationStore::~CAnimationStore()
{
    // Frees this store's own sets only; shared ones go when the last holder of m_pSharedActions
    // lets go.
    delete m_pController;
    DeleteKineticGoals();
    for (uint8_t* record : m_pHighlight)
        delete[] record;
    delete[] m_pScratch;
    delete[] m_pSavedReplay;
}

namespace {

CKineticGoal* NewNet(int side)
{
    M3DXVector3 at = kGoalPosition;
    return new CKineticGoal(side, &at);
}

// Steps a new net until Update returns 0, or for 10000 steps at the most. The caller owns the
// result.
CKineticGoal* NewSettledNet(int side)
{
    CKineticGoal* goal = NewNet(side);
    for (int i = 0; i < kNetSettleSteps && goal->Update() != 0; ++i) {
    }
    return goal;
}

// A new net settles from the same rest to the same floats every time, whatever its side went
// through before: each side is settled once, and later nets take a copy of its motion.
const CKineticGoal& SettledNet(int side)
{
    // Both sides are settled on the first call, whichever side is asked for, and kept until the
    // program ends. Later calls only index the pair, so side must be 0 or 1.
    static const std::unique_ptr<const CKineticGoal> settled[2] = {std::unique_ptr<const CKineticGoal>(NewSettledNet(0)),
                                                                   std::unique_ptr<const CKineticGoal>(NewSettledNet(1))};
    return *settled[side];
}

} // namespace

// Replaces any nets already there, so it can be called repeatedly; pointers taken earlier from
// GetKineticGoal are dead afterwards.
void CAnimationStore::CreateKineticGoals(bool settle)
{
    DeleteKineticGoals();
    for (int side = 0; side < 2; ++side) {
        CKineticGoal* goal = NewNet(side);
        // Without settling, the net keeps the state its constructor gave it and the stepping loop
        // is not paid for.
        if (settle)
            goal->CopyMotion(SettledNet(side));
        m_pKineticGoal[side] = goal;
    }
}

void CAnimationStore::DeleteKineticGoals()
{
    delete m_pKineticGoal[0];
    delete m_pKineticGoal[1];
    // Nulling matters because the nets are often deleted twice in a row: ReleaseAnimationInfo
    // deletes them, then CreateKineticGoals does so again before building new ones.
    m_pKineticGoal[0] = m_pKineticGoal[1] = nullptr;
}

namespace {

// Loads the 138 actions into the controller; false when one is missing or damaged (each is
// reported and its entry left empty).
bool LoadPlayerActions(CM3DXAnimationController* controller, _AnimationSetInfo* infos)
{
    bool complete = true;
    for (int n = 0; n < kPlayerActionCount; ++n) {
        // The prefix takes 4 characters, the name at most 35 and the terminator 1, so 40 of the 48
        // bytes can be used.
        char name[48];
        std::snprintf(name, sizeof name, "Act\\%.35s", szActName[n]);
        CM3DXAnimationSet* set = controller->Load(name, 1);
        _AnimationSetInfo& info = infos[n];
        info.pSet = set;
        // A missing set gets period 0, which still works out as (0 + 2) x 2 / 3 = 1 frame, so test
        // pSet and not nFrames to find an empty entry. A period of 30720 gives (30 + 2) x 2 / 3 =
        // 21 frames.
        info.nPeriod = set ? set->GetPeriod() : 0;
        info.nFrames = FramesOfPeriod(info.nPeriod);
        if (!set) {
            GV_LOG_ERROR("[CAnimationStore] animation \"%s\" is missing or damaged", name);
            // The loop goes on after a failure, so one run reports every bad animation.
            complete = false;
        }
    }
    return complete;
}

} // namespace

CPlayerActionSets::CPlayerActionSets() : m_pController(new CM3DXAnimationController()) {}

CPlayerActionSets::~CPlayerActionSets() { delete m_pController; }

std::shared_ptr<const CPlayerActionSets> CPlayerActionSets::Load()
{
    // The constructor is private, so std::make_shared could not call it. The object is filled
    // through this non-const pointer and handed out as const.
    std::shared_ptr<CPlayerActionSets> actions(new CPlayerActionSets());
    actions->m_bComplete = LoadPlayerActions(actions->m_pController, actions->m_Info);
    return actions;
}

// Can be called again for each match. Errors are collected in result, and the remaining steps
// still leave players, nets, ring and highlights in their starting state.
int CAnimationStore::Initialize(CM3DDevice2* device, std::shared_ptr<const CPlayerActionSets> actions)
{
    m_pM3DDevice = device;
    // Must come before any loading, since it deletes the controller and clears the entries that
    // are about to be filled.
    ReleaseAnimationInfo();
    int result = 0;
    // A renderer binds the sets to its models: a store that draws parses its own.
    if (actions && !device) {
        // Copies only the entries; their pSet pointers still refer to sets owned by the shared
        // object.
        std::copy_n(actions->Infos(), kPlayerActionCount, m_AnimationSets);
        if (!actions->Complete())
            result = int(0x80004005);
        // Holding this reference keeps the copied pointers valid. It is moved last because the
        // lines above still read through actions.
        m_pSharedActions = std::move(actions);
    } else if (!LoadPlayerActions(m_pController, m_AnimationSets)) {
        // The usual Windows E_FAIL value, negative once cast to int.
        result = int(0x80004005);
    }
    // The 22 players the renderer draws and the replay records, each at the origin.
    for (int i = 0; i < kBoundPlayers; ++i) {
        // Eleven players a team: i = 13 is team 1, player 2. Without a team manager the slot is
        // set to null and the reset below is skipped.
        CPlayer* p = m_pTeamManager ? m_pTeamManager->GetTeam(i / 11)->GetPlayer(i % 11) : nullptr;
        m_pPlayer[i] = p;
        if (!p)
            continue;
        M3DXVector3 origin(0, 0, 0);
        p->SetPosition(&origin);
        p->SetRotation(0);
        // The drawn position is held apart from the logical one set above, so it is zeroed as
        // well.
        for (int32_t& r : p->m_Animation.renderPosition)
            r = 0;
        p->m_Animation.facing = 0;
    }
    if (!LoadKeyFrameInfo())
        result = int(0x80004005);
    // ReleaseAnimationInfo has deleted the nets by now, so they are rebuilt here, at rest this
    // time.
    CreateKineticGoals(true);
    StartNewReplayRecord();
    ResetHighlightStore();
    return result;
}

// Finishes in a single call and returns 0. The texture manager is not used at this level.
int CAnimationStore::LoadMeshAndTexture(CM3DTextureManager*)
{
    StartNewReplayRecord();
    // The nets move again from the first frame the match draws.
    for (CKineticGoal* goal : m_pKineticGoal) {
        if (!goal)
            continue;
        // The goal and each of its four panels have their own update request, so all five are set.
        goal->SetUpdate();
        goal->m_pTop->SetUpdate();
        goal->m_pBack->SetUpdate();
        goal->m_pLeft->SetUpdate();
        goal->m_pRight->SetUpdate();
    }
    ResetHighlightStore();
    return 0;
}

// Only the counters are reset. The record buffers stay allocated, but with both counts at 0
// GetHighlight returns null for every slot.
void CAnimationStore::ResetHighlightStore()
{
    m_iHighlightIndex = -1;
    m_iScratchSaved = 0;
    m_iGoalHighlights = 0;
    m_iOtherHighlights = 0;
}

// The pointer leads into the store's own array, so a later Initialize or ReleaseAnimationInfo
// changes what it shows. A valid action whose animation failed to load gives an entry with a null
// pSet.
const _AnimationSetInfo* CAnimationStore::GetAnimationSetInfo(int action) const
{
    if (action < 0 || action >= kPlayerActionCount)
        return nullptr;
    return &m_AnimationSets[action];
}

// Every set pointer taken from this store's own controller is dead after this call.
void CAnimationStore::ReleaseAnimationInfo()
{
    delete m_pController;
    // A fresh controller is made at once, because LoadPlayerActions calls it without a null check.
    m_pController = new CM3DXAnimationController();
    for (_AnimationSetInfo& info : m_AnimationSets)
        info = _AnimationSetInfo{};
    // Dropped after the entries are cleared, so none of them is left pointing at a set this may
    // free.
    m_pSharedActions.reset();
    DeleteKineticGoals();
}
