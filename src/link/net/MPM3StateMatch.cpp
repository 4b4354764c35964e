// The match-phase states: the restarts, the result with its rematch vote, and open play.
#include "link/net/MPFrameRecord.h"
#include "link/net/MPM3State.h"

#include "link/net/MultiPlayerManager3.h"
#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "engine/SoundManager.h"
#include "competition/MyAchievement.h"
#include "match/AIManager.h"
#include "match/ActionPowerGuage.h"
#include "match/AnimationStore.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/InputManager.h"
#include "match/MatchHost.h"
#include "match/FootBall.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/player/PlayerSetPiece.h"
#include "match/player/PlayerState.h"
#include "match/team/Team.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>

namespace {

// Inverse of CodeOf: the quotient by 11 is the side and the remainder the index, so code 14 is
// side 1, index 3. Codes come straight out of messages, so a null manager or a code that is no
// player's gives null rather than an index outside the teams.
CPlayer* PlayerOf(CTeamManager* tm, int code)
{
    if (!tm || !IsPlayerCode(code))
        return nullptr;
    return tm->GetTeam(code / 11)->GetPlayer(code % 11);
}

// Packs side and index into one small number, 0..21, so that it fits the single message bytes. A
// player with no team or an index outside 0..10 becomes kMPM3NoPlayer, which the readers turn back
// into null or skip.
int CodeOf(const CPlayer* p)
{
    if (!p || !p->m_pTeam || p->m_iIndex < 0 || p->m_iIndex > 10)
        return kMPM3NoPlayer;
    return (p->m_pTeam->m_iSide & 1) * 11 + p->m_iIndex;
}

// The new ball owner; the former one becomes the previous owner when it changes.
void SetBallOwner(_TeamShareStatus& s, CPlayer* owner)
{
    // The host repeats the owner in message after message. Without this test the second message
    // naming the same player would make him his own predecessor.
    if (s.pBallOwner != owner)
        s.pPrevBallOwner = s.pBallOwner;
    s.pBallOwner = owner;
}

bool IsCodeOrNone(int code) { return code == kMPM3NoPlayer || IsPlayerCode(code); }

// The footballer a player slot controls (its side and index), null when none.
CPlayer* PlayerOfSlot(CTeamManager* tm, const MPPlayerInfo* info)
{
    if (!tm || !info || !info->valid || info->team < 0 || info->team > 1 || info->playerNumber > 10)
        return nullptr;
    return tm->GetTeam(info->team)->GetPlayer(info->playerNumber);
}

// A power gauge as the restart and playing messages carry it: bits 0..7 the power, then the kick
// kind (the kinds with bit 15 set travel as 3), bit 14 charging, bit 15 finished.
const CActionPowerGuage* GaugeOf(const CPlayer* p)
{
    return p && p->m_pInput ? p->m_pInput->GetPowerGuage() : nullptr;
}

unsigned GaugeWord(const CActionPowerGuage* g, int kindBits)
{
    // No gauge gives 0, which reads back as power 0, kind 0, neither charging nor finished, and so
    // passes IsGaugeWord.
    if (!g)
        return 0;
    const _PowerGuage& r = g->GetResult();
    // The kind must stay inside kindBits or it would run into the bits above it. Power 60 of kind
    // 1 while charging gives 0x3C | 0x100 | 0x4000 = 0x413C. Open play uses 6 kind bits (8..13);
    // set pieces use 3, which leaves bits 11..13 for the free kick's kind.
    const unsigned kind = (r.kind & 0x8000) ? 3u : unsigned(r.kind) & ((1u << kindBits) - 1);
    return unsigned(std::min<int>(r.power, 100)) | kind << 8 | (g->IsCharging() ? 0x4000u : 0u) |
           (g->IsReady() ? 0x8000u : 0u);
}

// A gauge word names a power of 0..100 and one of the kick kinds 0..4.
bool IsGaugeWord(unsigned word, int kindBits)
{
    // Only power and kind are tested. The charging and finished bits may have either value, and
    // with 3 kind bits whatever sits in bits 11..13 is ignored here.
    return (word & 0xFF) <= unsigned(CActionPowerGuage::kFullPower) && ((word >> 8) & ((1u << kindBits) - 1)) <= 4;
}

// Kind 3 stands for every kind with bit 15 set; the client reads it as a through pass.
int GaugeKind(unsigned word, int kindBits)
{
    const int kind = int(word >> 8) & ((1 << kindBits) - 1);
    return kind == 3 ? int(int16_t(POWERGUAGE_THROUGHPASS)) : kind;
}

// The scorer of a goal record by his place (side x 11 + index); 0x7F when he is not on the pitch.
constexpr int kNoScorer = 0x7F;
int ScorerCode(CTeamManager* tm, const _TeamGoalInfo& goal)
{
    // The record's own scorerTeam chooses the squad to search, so the scorer of an own goal is
    // found among his own side and not among the side credited with the goal.
    const int side = goal.scorerTeam & 1;
    for (int i = 0; i < 11; ++i) {
        const CPlayer* p = tm->GetTeam(side)->GetPlayer(i);
        // The test for a non-negative id keeps a record without a scorer (-1) from matching a
        // player whose database id is also negative.
        if (p && p->m_pDataBase && p->m_pDataBase->playerId == goal.scorerId && goal.scorerId >= 0)
            return side * 11 + i;
    }
    return kNoScorer;
}

CMyAchievement* AchievementOf(CAIManager* ai)
{
    // Each link from the AI manager to the achievements may be absent; the chain then ends in null
    // and the caller skips the achievement.
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    IMatchHost* host = device ? device->GetHost() : nullptr;
    return host ? host->GetAchievement() : nullptr;
}

// While a set piece is being taken the ball's own position is sent, not the drawn one.
void PutBallWhilePlaced(uint8_t* m, const _TeamShareStatus& s)
{
    if (s.placementState != 3 || !s.pFootBall)
        return;
    const M3DXVector3& p = s.pFootBall->m_Position;
    // FillFields runs after the frame was copied into the message, so these values replace the
    // copied ones; in the other order the frame would win. Each coordinate loses its low four
    // bits, so 500 travels as 31.
    MPPut16(m + 356, unsigned(p.x >> 4));
    MPPut16(m + 358, unsigned(p.y >> 4));
    MPPut16(m + 360, unsigned(p.z >> 4));
}

// The pass receiver of the moment and whether he stands offside (bytes 378 and 379).
void PutReceiver(uint8_t* m, CTeamManager* tm, const _TeamShareStatus& s)
{
    // The receiver's code goes in the low byte and the offside flag in the high one, so the child
    // can read them as m[378] and m[379]. Without a receiver the code is kMPM3NoPlayer and the
    // flag 0.
    const int receiver = CodeOf(s.pPotentialReceiver);
    const int offside = s.pPotentialReceiver && tm->IsPlayerOffside(s.pPotentialReceiver, 0) ? 1 : 0;
    MPPut16(m + 378, unsigned(receiver | offside << 8));
}

// A pending caption banner (a positive id) and the placement step of a restart.
void ApplyBannerAndPlacement(const uint8_t* m, _TeamShareStatus& s)
{
    // Read as signed because the host sends -1 when it has nothing to name; as an unsigned word
    // that would be 65535 and pass for a caption. A value of 0 or less leaves the present caption
    // alone.
    const int banner = int16_t(MPGet16(m + 370));
    if (banner > 0)
        s.commentId = banner;
    s.placementState = MPGet16(m + 368);
}

// Bounds the goal counts taken from a message as well as the goal record written at count - 1, so
// raising it without a longer m_GoalInfo would let a message write past the array.
constexpr int kMaxGoals = CTeam::kMaxGoalRecords;
// A penalty input's aim travels as aim + 128.
constexpr int kAimBias = 128;
// Highest value accepted in word 368. The walk-on state puts its stage in the same word and
// inherits the check, so its stages are held to this limit too.
constexpr int kMaxPlacementState = 15;

CSoundManager* SoundOf(CAIManager* ai) { return ai ? ai->GetSoundManager() : nullptr; }

// The 24-byte team statistics record: nine counters, two bytes of padding, the possession time.
void PutTeamStats(uint8_t* p, const CTeam& t)
{
    // The order here is the wire order. GetTeamStats reads the same offsets, and
    // CMPM3State_HalfEnd::FillFields picks counters out of this record by byte offset, so a
    // counter moved here has to move in both.
    const int counters[9] = {t.m_iShootCount,  t.m_iDangerShootCount, t.m_iCornerCount,
                             t.m_iFreeKickCount, t.m_iFoulCount,      t.m_iOffsideCount,
                             t.m_iPenaltyCount, t.m_iYellowCards,     t.m_iRedCards};
    for (int i = 0; i < 9; ++i)
        MPPut16(p + 2 * i, unsigned(counters[i]));
    // Offset 20 and not 18: the nine counters end at byte 17, and bytes 18 and 19 are left
    // unwritten.
    MPPut32(p + 20, uint32_t(t.m_iPossessionTime));
}

void GetTeamStats(const uint8_t* p, CTeam& t)
{
    // The casts restore the sign of each 16-bit counter, so a negative value survives the trip
    // instead of arriving as a large positive one.
    t.m_iShootCount = int16_t(MPGet16(p));
    t.m_iDangerShootCount = int16_t(MPGet16(p + 2));
    t.m_iCornerCount = int16_t(MPGet16(p + 4));
    t.m_iFreeKickCount = int16_t(MPGet16(p + 6));
    t.m_iFoulCount = int16_t(MPGet16(p + 8));
    t.m_iOffsideCount = int16_t(MPGet16(p + 10));
    t.m_iPenaltyCount = int16_t(MPGet16(p + 12));
    t.m_iYellowCards = int16_t(MPGet16(p + 14));
    t.m_iRedCards = int16_t(MPGet16(p + 16));
    t.m_iPossessionTime = int32_t(MPGet32(p + 20));
}

} // namespace

// ---- the restart base -----------------------------------------------------------------------------

CMPM3State_Restart::CMPM3State_Restart(CMultiPlayerManager3* manager, int aid, int a, int b, int c)
    : CMPM3State(manager, aid), m_a(a), m_b(b), m_c(c), m_Last{}
{
}

int CMPM3State_Restart::TakePendingBanner()
{
    CTeamManager* tm = TeamManager();
    // Without a team manager the result is -1, which the receiving side ignores because it applies
    // only positive ids.
    return tm ? tm->GetCommentId() : -1;
}

bool CMPM3State_Restart::IsValidHostMessage(const uint8_t* m) const
{
    // The overriding checks call this one as well, so the limit on word 368 holds for their
    // messages too.
    return MPGet16(m + 368) <= kMaxPlacementState;
}

int CMPM3State_Restart::BuildChildMessage(uint8_t* out)
{
    // Type in bytes 0..1, the held keys in bytes 2..5. A state that sends more appends from byte 6
    // and returns the larger length, which is what gets sent.
    MPPut16(out, unsigned(MPM3MessageTypeOf(GetState())));
    const CKeypad* keypad = m_pManager->GetLocalKeypad();
    MPPut32(out + 2, keypad ? keypad->GetCurrentKeys() : 0);
    return 6;
}

void CMPM3State_Restart::OnChildMessage(int aid, const uint8_t* data, int length)
{
    // The key word ends at byte 5, so a shorter message holds no complete set of keys and is
    // dropped.
    if (length >= 6)
        m_Keys.Take(aid, MPGet32(data + 2));
}

void CMPM3State_Restart::UpdateMPMState()
{
    // The host sends its state on each update, with or without a change, and then passes on the
    // remote keys. The child does the reverse: it sends its keys and shows the last state it
    // accepted.
    if (IsParent()) {
        uint8_t m[400] = {};
        MPPut16(m, unsigned(MPM3MessageTypeOf(GetState())));
        if (m_pAIManager && m_pAIManager->GetAnimationManager())
            std::memcpy(m + 4, &m_pAIManager->GetAnimationManager()->GetCurrentFrame(), kSnapshotBytes);
        if (CTeamManager* tm = TeamManager())
            MPPut16(m + 368, unsigned(tm->GetPlacementState()));
        // Called after the common part is written, so a state may overwrite it: the walk-on
        // replaces word 368 and a placed ball replaces the copied position.
        FillFields(m);
        SendData(m, uint16_t(HostBytes()));
        if (FeedsKeys()) {
            uint32_t keys[2];
            m_Keys.Feed(keys);
            m_pManager->FeedRemoteKeys(keys);
        }
        return;
    }
    // Zeroed, so fields a state leaves out travel as 0. An override of BuildChildMessage has these
    // 16 bytes to fill and no more.
    uint8_t out[16] = {};
    SendData(out, uint16_t(BuildChildMessage(out)));
    // Several messages may arrive between two updates; each replaces m_Last, so only the newest is
    // applied, and it is applied once.
    if (m_iReceived) {
        m_iReceived = 0;
        ApplySnapshot(m_Last);
        ApplyFields(m_Last);
    }
}

void CMPM3State_Restart::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    // The type has to belong to the state now active, so a late message of the previous phase is
    // not read with this state's layout. The length is tested first because the type itself takes
    // two bytes.
    if (length < 2 || MPGet16(m) != unsigned(MPM3MessageTypeOf(GetState())))
        return;
    if (IsParent()) {
        OnChildMessage(aid, m, length);
        return;
    }
    // The length test must come first: the checks behind IsValidHostMessage read fixed offsets as
    // far as byte 379.
    if (length < HostBytes() || !IsValidHostMessage(m))
        return; // too short or out of its domain: never applied
    std::memcpy(m_Last, m, std::size_t(HostBytes()));
    m_iReceived = 1;
}

void CMPM3State_Restart::ApplySnapshot(const uint8_t* message)
{
    CAnimationStore* store = m_pAIManager ? m_pAIManager->GetAnimationManager() : nullptr;
    if (!store)
        return;
    // Starting from the store's current frame keeps the present value of whatever lies beyond the
    // kSnapshotBytes that the message overwrites.
    _ReplayInfo_OneFrame* frame = new _ReplayInfo_OneFrame(store->GetCurrentFrame());
    std::memcpy(static_cast<void*>(frame), message + 4, kSnapshotBytes);
    frame->net.panel = 0; // the nets move on their own
    store->RecoverReplayInfo_OneFrame(frame);
    delete frame;
}

// ---- walk-on ------------------------------------------------------------------------------------

CMPM3State_Entrance::CMPM3State_Entrance(CMultiPlayerManager3* manager, int aid)
    : CMPM3State_Restart(manager, aid, 0, 0, 0)
{
    // Only the child is put into the state here; on the host this constructor changes nothing in
    // the match.
    if (!IsParent())
        if (CTeamManager* tm = TeamManager())
            tm->SetMatchStateForClient(MATCH_STATE_WALKON, nullptr, 0, 0);
}

void CMPM3State_Entrance::FillFields(uint8_t* m)
{
    // Replaces the placement state that UpdateMPMState has just written at 368; ApplyFields below
    // reads the word back as the walk-on stage.
    if (CTeamManager* tm = TeamManager())
        MPPut16(m + 368, unsigned(tm->GetShareStatus().walkOnStage));
    MPPut16(m + 370, unsigned(TakePendingBanner()));
}

void CMPM3State_Entrance::ApplyFields(const uint8_t* m)
{
    if (CTeamManager* tm = TeamManager())
        tm->GetShareStatus().walkOnStage = MPGet16(m + 368);
}

int CMPM3State_Entrance::BuildChildMessage(uint8_t* out)
{
    // Returns the usual six bytes but fills only the type. The caller's buffer is zeroed, so the
    // host receives an empty key word from this state.
    MPPut16(out, kMessageType);
    return 6;
}

// ---- kick-off ----------------------------------------------------------------------------------

CMPM3State_MatchKickOff::CMPM3State_MatchKickOff(CMultiPlayerManager3* manager, int aid, int a, int b)
    : CMPM3State_Restart(manager, aid, a, b, 0)
{
    if (IsParent())
        return;
    // b doubles as the number of a stream, and only 39..44 are played; other values start the
    // kick-off without one.
    if (b >= 39 && b <= 44)
        if (CSoundManager* sound = SoundOf(m_pAIManager))
            sound->PlayStream(b, 0);
    // The low byte of a chooses the state and bit 8 the team: 0x101 is a kick-off for team 1,
    // 0x100 the goal state for team 1.
    if (CTeamManager* tm = TeamManager())
        tm->SetMatchStateForClient((a & 0xFF) ? MATCH_STATE_KICKOFF : MATCH_STATE_GOAL, tm->GetTeam((a >> 8) & 1), 0, 0);
}

bool CMPM3State_MatchKickOff::IsValidHostMessage(const uint8_t* m) const
{
    const int taker = m[372];
    // Byte 373 holds the scorer in its low seven bits and his side in bit 7. The scorer is only
    // checked when there is a goal, since with none the field is left 0.
    const int scorer = (m[373] & 0x7F);
    const int goals = m[377];
    const int receiver = m[378];
    return CMPM3State_Restart::IsValidHostMessage(m) && IsCodeOrNone(taker) &&
           (goals == 0 || IsPlayerCode(scorer) || scorer == kNoScorer) &&
           goals <= kMaxGoals && IsCodeOrNone(receiver) && m[379] <= 1;
}

void CMPM3State_MatchKickOff::FillFields(uint8_t* m)
{
    MPPut16(m + 370, unsigned(TakePendingBanner()));
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    // The team restarting is the one that conceded, so the latest goal is looked up in the other
    // team's records. Without a restart team, side 0 is assumed and team 1's records are used.
    const int side = s.pRestartTeam ? s.pRestartTeam->m_iSide & 1 : 0;
    CTeam* x = tm->GetTeam(1 - side);
    const int n = std::clamp(x->m_iGoals, 0, kMaxGoals);
    // Layout of the word: taker in bits 0..7, scorer in bits 8..14, the scorer's side in bit 15.
    // Side 1, index 9 is code 20, so byte 373 becomes 0x14 | 0x80 = 0x94.
    int word = CodeOf(s.pRestartTaker) & 0xFF;
    int minute = 0;
    if (n > 0) {
        const _TeamGoalInfo& goal = x->m_GoalInfo[n - 1];
        // The record keeps the scorer's database id; the message names him by his place.
        word |= ScorerCode(tm, goal) << 8 | (goal.scorerTeam & 1) << 15;
        // Only whole minutes travel, in one byte, so the clock the child rebuilds from it has lost
        // the part below a minute.
        minute = std::clamp(goal.clock / CTeamManager::kClockPerMinute, 0, 255);
    }
    MPPut16(m + 372, unsigned(word));
    MPPut16(m + 376, unsigned(n << 8 | minute));
    PutReceiver(m, tm, s);
}

void CMPM3State_MatchKickOff::ApplyFields(const uint8_t* m)
{
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    ApplyBannerAndPlacement(m, s);
    // A message without a taker keeps the former one; the set pieces, by contrast, clear him.
    if (m[372] != kMPM3NoPlayer)
        s.pRestartTaker = PlayerOf(tm, m[372]);
    const int side = s.pRestartTeam ? s.pRestartTeam->m_iSide & 1 : 0;
    CTeam* x = tm->GetTeam(1 - side);
    const int n = m[377];
    // Read before m_iGoals is overwritten below. The host repeats the message, and from the second
    // one on n equals former, so a goal is credited to the achievements once.
    const int former = x->m_iGoals;
    const int scorer = m[373] & 0x7F;
    const int teamBit = m[373] >> 7;
    if (n > 0) {
        // n is at least 1 here and at most kMaxGoals by the message check, so the index stays
        // inside the records. Just the latest goal is written, since the message describes no
        // other.
        _TeamGoalInfo& goal = x->m_GoalInfo[n - 1];
        const CPlayer* who = PlayerOf(tm, scorer);
        // kNoScorer names no player, so the id becomes -1, the same value ScorerCode refuses to
        // match.
        goal.scorerId = int16_t(who && who->m_pDataBase ? who->m_pDataBase->playerId : -1);
        goal.clock = m[376] * CTeamManager::kClockPerMinute;
        goal.scorerTeam = int8_t(teamBit);
        goal.assistId = -1;
    }
    x->m_iGoals = n;
    // A new goal of this device's side counts for its achievements (an own goal into the other
    // net does not: the scorer's side must be the side that scored).
    if (n > former && teamBit == GetTeamID() && teamBit == (1 - side) && scorer / 11 == teamBit)
        if (CMyAchievement* achievement = AchievementOf(m_pAIManager))
            achievement->Goal(PlayerOf(tm, scorer));
    s.pPotentialReceiver = m[378] == kMPM3NoPlayer ? nullptr : PlayerOf(tm, m[378]);
    s.receiverOffside = s.pPotentialReceiver && m[379] ? 1 : 0;
}

// ---- set pieces --------------------------------------------------------------------------------

CMPM3State_Placement::CMPM3State_Placement(CMultiPlayerManager3* manager, int aid, int a, int b, int c)
    : CMPM3State_Restart(manager, aid, a, b, c), m_iFirst(1)
{
    if (IsParent())
        return;
    if (CTeamManager* tm = TeamManager()) {
        // a is the match state itself and bit 0 of b the team taking the set piece.
        tm->SetMatchStateForClient(a, tm->GetTeam(b & 1), 0, 0);
        // A new set piece starts with no gauge shown.
        for (int32_t& v : tm->GetShareStatus().kickerAim)
            v = 0;
        // c carries the line in steps of 16, so 30 gives 480. Other set pieces leave the line
        // untouched.
        if (a == MATCH_STATE_OFFSIDE)
            tm->GetShareStatus().offsideLineX = c * 16;
    }
}

bool CMPM3State_Placement::IsOffsideCall(int placement) const
{
    // Decides how word 374 is read: the player caught offside when true, the taker's aim
    // otherwise. Sender, check and receiver all ask this, so a change here changes the message
    // format for both devices.
    return m_a == MATCH_STATE_OFFSIDE && placement == PLACEMENT_STATE_SCENEOVER;
}

bool CMPM3State_Placement::IsValidHostMessage(const uint8_t* m) const
{
    // The step is taken from the message itself, not from the match, because the meaning of words
    // 374 and 376 depends on the step they were sent with.
    const int placement = MPGet16(m + 368);
    // Up to the referee's step byte 376 names the ball's owner; from the positioning on it is the
    // taker's gauge (kind in bits 8..10), with the free kick's kind in bits 11..13.
    return CMPM3State_Restart::IsValidHostMessage(m) && IsCodeOrNone(m[372]) && IsCodeOrNone(m[373]) &&
           (placement > 2 ? IsGaugeWord(MPGet16(m + 376), 3) : IsCodeOrNone(m[376])) && IsCodeOrNone(m[378]) &&
           m[379] <= 1 && (!IsOffsideCall(placement) || IsCodeOrNone(MPGet16(m + 374)));
}

void CMPM3State_Placement::FillFields(uint8_t* m)
{
    MPPut16(m + 370, unsigned(TakePendingBanner()));
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    const int kicker = CodeOf(s.pRestartTaker);
    // Both bytes hold the same code. The child takes the restart taker from the first and uses the
    // second only to decide whether the opening caption is due.
    MPPut16(m + 372, unsigned(kicker | CodeOf(s.pRestartTaker) << 8));
    // The taker's aim while he stands at the ball, which the other device's camera follows; while
    // an offside is being called nobody stands at the ball yet, and the value names the player
    // caught offside, whom the other device's replay and caption are about.
    int aim = 0;
    if (IsOffsideCall(s.placementState)) {
        aim = CodeOf(s.pOffsidePlayer);
    } else if (const CPlayer* taker = s.pRestartTaker) {
        // The state number is checked before the cast; only a player in the placement state has an
        // aim angle to read.
        if (taker->m_pCurrentState && taker->m_pCurrentState->GetState() == PLAYER_STATE_PLACEMENT)
            aim = static_cast<const CPlayerState_Placement*>(taker->m_pCurrentState)->GetAimAngle() & 0xFFFF;
    }
    MPPut16(m + 374, unsigned(aim));
    if (s.placementState <= 2) {
        MPPut16(m + 376, unsigned(CodeOf(s.pBallOwner)));
    } else {
        // With power 60, kind 1 and charging the gauge is 0x413C; a free kick of kind 2 adds 2 <<
        // 11 = 0x1000, giving 0x513C. ApplyFields gets the 2 back as (0x513C >> 11) & 7.
        unsigned word = GaugeWord(GaugeOf(s.pBallOwner), 3);
        if (m_a == MATCH_STATE_FREEKICK)
            word |= unsigned(s.freeKickKind & 7) << 11;
        MPPut16(m + 376, word);
    }
    PutBallWhilePlaced(m, s);
    PutReceiver(m, tm, s);
}

void CMPM3State_Placement::ApplyFields(const uint8_t* m)
{
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    // Must stay first: the code below reads s.placementState to tell how words 374 and 376 are
    // meant.
    ApplyBannerAndPlacement(m, s);
    s.pRestartTaker = m[372] == kMPM3NoPlayer ? nullptr : PlayerOf(tm, m[372]);
    // Runs for the first message that names a taker. It comes after the banner was applied and so
    // overrides it, while later messages are free to bring their own caption.
    if (m[373] != kMPM3NoPlayer && m_iFirst) {
        m_iFirst = 0;
        if (m_a == MATCH_STATE_OFFSIDE)
            s.commentId = 6;
        else if (m_a == MATCH_STATE_GOALKICK)
            s.commentId = 15;
    }
    // Stored raw in both of its meanings; during an offside call the next lines also resolve it to
    // a player.
    s.setPieceValue = MPGet16(m + 374);
    if (IsOffsideCall(s.placementState))
        s.pOffsidePlayer = s.setPieceValue == kMPM3NoPlayer ? nullptr : PlayerOf(tm, s.setPieceValue);
    const unsigned word = MPGet16(m + 376);
    if (s.placementState <= 2) {
        SetBallOwner(s, m[376] == kMPM3NoPlayer ? nullptr : PlayerOf(tm, m[376]));
    } else {
        // From the positioning on the message has no owner field, as the gauge took its place, so
        // the taker is made the owner.
        SetBallOwner(s, s.pRestartTaker);
        if (m_a == MATCH_STATE_FREEKICK)
            s.freeKickKind = int(word >> 11) & 7;
        // The taker's gauge reaches only the device whose player takes the kick.
        if (s.pRestartTaker && s.pRestartTaker == PlayerOfSlot(tm, m_pManager->GetSlot(GetAIDForAI()))) {
            // The four entries are power, kind, charging and finished. On a device whose player is
            // not the taker they keep the zeros set by the constructor.
            s.kickerAim[0] = int(word & 0xFF);
            s.kickerAim[1] = GaugeKind(word, 3);
            s.kickerAim[2] = (word >> 14) & 1;
            s.kickerAim[3] = (word >> 15) & 1;
        }
    }
    s.pPotentialReceiver = m[378] == kMPM3NoPlayer ? nullptr : PlayerOf(tm, m[378]);
    s.receiverOffside = s.pPotentialReceiver && m[379] ? 1 : 0;
}

// ---- penalties ---------------------------------------------------------------------------------

CMPM3State_Penalty::CMPM3State_Penalty(CMultiPlayerManager3* manager, int aid, int a, int b, int c)
    : CMPM3State_Restart(manager, aid, a, b, c), m_Aim{}, m_Held{-1, -1}, m_iOwnAim(0), m_iOwnHeld(-1),
      m_iOwnPower(0), m_iCharging(0), m_iKickApplied(0), m_iShootScore(0)
{
    if (IsParent())
        return;
    if (CTeamManager* tm = TeamManager()) {
        _TeamShareStatus& s = tm->GetShareStatus();
        // c packs two bytes: 0x0305 means period 5 and kick index 3. a and b are the AIDs of the
        // kicking and the keeping device, kept as the two penalty inputs.
        s.period = c & 0xFF;
        s.shootOutKickIndex = (c >> 8) & 0xFF;
        s.penaltyInputId[0] = a;
        s.penaltyInputId[1] = b;
        // The kicking team is looked up through the kicker's AID; when no player info or no team
        // is known, team 0 kicks.
        const MPPlayerInfo* info = manager->GetPlayerInfoByAID(a);
        const int team = info && info->team >= 0 ? info->team : 0;
        tm->SetMatchStateForClient(MATCH_STATE_PENALTY, tm->GetTeam(team), 0, 0);
    }
}

bool CMPM3State_Penalty::IsValidHostMessage(const uint8_t* m) const
{
    // A penalty message has no banner: bytes 370 and 371 name the ball owner and the taker, 372
    // and 373 are the two scores.
    if (!IsCodeOrNone(m[370]) || !IsCodeOrNone(m[371]) || m[372] > kMaxGoals || m[373] > kMaxGoals)
        return false;
    // Each shoot-out result travels as result + 1 (0..2).
    for (int i = 0; i < 10; ++i)
        if (((MPGet16(m + 374 + 2 * (i / 5)) >> (2 * (i % 5))) & 3) == 3)
            return false;
    // Each input's aim travels as aim + 128.
    if (m[378] < kAimBias || m[378] > kAimBias + CActionPowerGuage::kFullPower || m[379] < kAimBias ||
        m[379] > kAimBias + CActionPowerGuage::kFullPower)
        return false;
    return CMPM3State_Restart::IsValidHostMessage(m);
}

void CMPM3State_Penalty::FillFields(uint8_t* m)
{
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    MPPut16(m + 370, unsigned(CodeOf(s.pBallOwner) | CodeOf(s.pRestartTaker) << 8));
    MPPut16(m + 372, unsigned(std::clamp(tm->GetTeam(0)->m_iGoals, 0, kMaxGoals) |
                              std::clamp(tm->GetTeam(1)->m_iGoals, 0, kMaxGoals) << 8));
    unsigned results[2] = {0, 0};
    // Five results a word, two bits each, stored plus 1 so that -1 fits. Kick 7 lands in the
    // second word at bits 4..5. The clamp keeps the pattern 3 from being sent, which the check on
    // the other side refuses.
    for (int i = 0; i < 10; ++i)
        results[i / 5] |= unsigned(std::clamp(s.shootOutResult[i], -1, 1) + 1) << (2 * (i % 5));
    MPPut16(m + 374, results[0]);
    MPPut16(m + 376, results[1]);
    unsigned aims = 0;
    CInputManager* inputs = m_pAIManager ? m_pAIManager->GetInputManager() : nullptr;
    for (int i = 0; i < 2; ++i) {
        const CInput* input = inputs ? inputs->GetInput(i) : nullptr;
        const CActionPowerGuage* g = input ? input->GetPowerGuage() : nullptr;
        // A missing input or gauge counts as aim 0 and travels as 128, so the byte lies within the
        // accepted range in that case too; the full power of 100 travels as 228.
        const int aim = g ? std::clamp<int>(g->GetResult().power, 0, int(CActionPowerGuage::kFullPower)) : 0;
        aims |= unsigned(aim + kAimBias) << (8 * i);
    }
    MPPut16(m + 378, aims);
    PutBallWhilePlaced(m, s);
}

void CMPM3State_Penalty::ApplyFields(const uint8_t* m)
{
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    // Set directly instead of through ApplyBannerAndPlacement, which would take the player codes
    // at 370 for a caption id.
    s.placementState = MPGet16(m + 368);
    SetBallOwner(s, m[370] == kMPM3NoPlayer ? nullptr : PlayerOf(tm, m[370]));
    if (m[371] != kMPM3NoPlayer)
        s.pRestartTaker = PlayerOf(tm, m[371]);
    tm->GetTeam(0)->m_iGoals = m[372];
    tm->GetTeam(1)->m_iGoals = m[373];
    for (int i = 0; i < 10; ++i)
        s.shootOutResult[i] = int((MPGet16(m + 374 + 2 * (i / 5)) >> (2 * (i % 5))) & 3) - 1;
    s.penaltyAim[0] = m[378] - kAimBias;
    s.penaltyAim[1] = m[379] - kAimBias;
    SetShootScoreGot();
}

// Runs on the child only and turns its keys into one aim and one direction for BuildChildMessage.
// The keeper's device leaves after the direction; the kicker's goes on through press, hold and
// release of the shoot key.
void CMPM3State_Penalty::ChargeOwnShot(const CKeypad* keypad)
{
    const int own = GetAID();
    const bool kicker = m_a == own, keeper = m_b == own;
    if (!keypad || IsParent() || (!kicker && !keeper))
        return;
    const int held = CInput::GetDirection(keypad->GetCurrentKeys());
    // The last direction pressed is remembered after the key is let go, so it still stands when
    // the shot is released. It is -1 only until the first press.
    if (held >= 0)
        m_iOwnHeld = held;
    if (!kicker || m_iOwnAim > 0)
        return; // one shot a kick
    CTeamManager* tm = TeamManager();
    // The kick is charged only once the kicker stands at the ball.
    if (!tm || tm->GetShareStatus().placementState != PLACEMENT_STATE_POSITIONING) {
        // Leaving the positioning step drops a half-made charge, so it cannot turn into a shot
        // when the step comes round again.
        m_iCharging = 0;
        m_iOwnPower = 0;
        return;
    }
    if (keypad->IsKeyPressed(int(KEY_SHOOT))) {
        m_iCharging = 1;
        m_iOwnPower = 0;
    }
    if (!m_iCharging)
        return;
    if (keypad->IsKeyHold(int(KEY_SHOOT))) {
        // Grows by one step an update while the key is held and stops at full power, so holding on
        // longer changes nothing.
        m_iOwnPower = std::min(m_iOwnPower + kOwnChargeStep, int(CActionPowerGuage::kFullPower));
        return;
    }
    // With a power of 0 m_iOwnAim stays 0, and the test above then lets the kicker press again.
    m_iCharging = 0;
    m_iOwnAim = m_iOwnPower; // a release with nothing charged is no shot
}

int CMPM3State_Penalty::OwnGaugePower() const
{
    // While charging, the local value is ahead of the host and is shown at once; otherwise the
    // gauge shows what the host last sent for this device's input.
    if (m_iCharging)
        return m_iOwnPower;
    CTeamManager* tm = TeamManager();
    const int input = GetAIDForAI();
    if (!tm || input < 0 || input > 1)
        return 0;
    return std::clamp(tm->GetShareStatus().penaltyAim[input], 0, int(CActionPowerGuage::kFullPower));
}

void CMPM3State_Penalty::UpdateMPMState()
{
    // Charged before the base update sends the message, so a shot released now leaves with this
    // update and not the next.
    if (!IsParent())
        ChargeOwnShot(m_pManager->GetLocalKeypad());
    CMPM3State_Restart::UpdateMPMState();
    if (!IsParent())
        return;
    // The kicker's shot from a remote device is taken once; the keeper's dive every frame. The
    // remote devices are the child (AID 1, slot 1) on a host that plays, AIDs 1 and 2 (slots 0
    // and 1) on a relay host; the host's own player kicks through his keys.
    const bool relay = m_pManager->IsRelayHost();
    auto slotOfAid = [relay](int aid) { return relay ? (aid == 1 || aid == 2 ? aid - 1 : -1) : (aid == 1 ? 1 : -1); };
    auto gaugeOfAid = [this](int aid) -> CActionPowerGuage* {
        const CPlayer* p = PlayerOfSlot(TeamManager(), m_pManager->GetPlayerInfoByAID(aid));
        return p && p->m_pInput ? p->m_pInput->GetPowerGuage() : nullptr;
    };
    // These are indices into m_Aim and m_Held. OnChildMessage fills the arrays by the number it is
    // given, so that number has to be the slot worked out here. A result of -1 means no remote
    // device plays the role.
    const int kicker = slotOfAid(m_a), keeper = slotOfAid(m_b);
    // The child goes on sending the same aim after the shot, so without m_iKickApplied the kick
    // would be repeated each update. The flag is set only when a gauge was found; until then the
    // shot is tried again.
    if (!m_iKickApplied && kicker >= 0 && m_Aim[kicker] > 0)
        if (CActionPowerGuage* g = gaugeOfAid(m_a)) {
            g->SetHoldDirectionWhenPenalty(m_Held[kicker]);
            g->JustShoot(m_Aim[kicker]);
            m_iKickApplied = 1;
        }
    // A keeper only leans: a ready shot in his gauge would turn into a kick once he holds the
    // ball, so he gets one only when his device sent a real shot.
    if (keeper >= 0 && m_Held[keeper] >= 0)
        if (CActionPowerGuage* g = gaugeOfAid(m_b)) {
            g->SetHoldDirectionWhenPenalty(m_Held[keeper]);
            if (m_Aim[keeper] > 0)
                g->JustShoot(m_Aim[keeper]);
        }
}

int CMPM3State_Penalty::BuildChildMessage(uint8_t* out)
{
    // The base call fills the type and the keys in bytes 0..5; the aim and the direction follow at
    // 6 and 8. A direction of -1 travels as 0xFFFF and is restored by the int16_t cast in
    // OnChildMessage.
    CMPM3State_Restart::BuildChildMessage(out);
    MPPut16(out + 6, unsigned(m_iOwnAim));
    MPPut16(out + 8, unsigned(m_iOwnHeld));
    return 10;
}

void CMPM3State_Penalty::OnChildMessage(int aid, const uint8_t* data, int length)
{
    // A shorter message or an unknown number skips the shot but still hands its keys to the base.
    if (length >= 10 && aid >= 0 && aid < 2) {
        // A shot of 0..100 (0 none yet) and a held direction of 0..15 (-1 none).
        const int aim = int16_t(MPGet16(data + 6)), held = int16_t(MPGet16(data + 8));
        // A value out of range drops the whole message, keys included, and the former aim and
        // direction stay.
        if (aim < 0 || aim > CActionPowerGuage::kFullPower || held < -1 || held > 15)
            return;
        m_Aim[aid] = int16_t(aim);
        m_Held[aid] = int16_t(held);
    }
    CMPM3State_Restart::OnChildMessage(aid, data, length);
}

// ---- the end of a period -------------------------------------------------------------------------

namespace {
// Nominal end minute by period number. The shoot-out, number 5, adds no time and repeats the 120
// of the period before it.
const int kTimeList[6] = {0, 45, 90, 105, 120, 120};
}

int CMPM3State_HalfEnd::PossessionPercent(uint32_t p0, uint32_t p1)
{
    // Summed and multiplied in 64 bits, as two large 32-bit times could overflow. No possession at
    // all gives 50. Times 1 and 2 give 33, rounded down.
    const uint64_t total = uint64_t(p0) + p1;
    return total == 0 ? 50 : int(100 * uint64_t(p0) / total);
}

CMPM3State_HalfEnd::CMPM3State_HalfEnd(CMultiPlayerManager3* manager, int aid, int a, int b)
    : CMPM3State_Restart(manager, aid, a, b, 0), m_nSent(0)
{
    if (IsParent())
        return;
    if (CTeamManager* tm = TeamManager()) {
        // Clamped because it indexes kTimeList.
        const int period = std::clamp(b, 0, 5);
        tm->GetShareStatus().period = period;
        // a holds one score a byte: 0x0102 is two goals for team 0 and one for team 1.
        tm->GetTeam(0)->m_iGoals = a & 0xFF;
        tm->GetTeam(1)->m_iGoals = (a >> 8) & 0xFF;
        // The host's clock stands at the period's nominal end through the added time, so the
        // period ended there; the next period's kick-off starts from it. A shoot-out keeps the
        // clock where the match ended.
        _TeamShareStatus& s = tm->GetShareStatus();
        s.periodEndClock = kTimeList[period] * CTeamManager::kClockPerMinute;
        if (period < PERIOD_SHOOTOUT)
            s.clock = s.periodEndClock;
        tm->SetMatchStateForClient(MATCH_STATE_PERIODEND, tm->GetTeam(0), 0, 0);
    }
}

bool CMPM3State_HalfEnd::IsValidHostMessage(const uint8_t* m) const
{
    return CMPM3State_Restart::IsValidHostMessage(m) && MPGet16(m + 372) <= 5;
}

void CMPM3State_HalfEnd::FillFields(uint8_t* m)
{
    MPPut16(m + 370, unsigned(TakePendingBanner()));
    // The statistics do not fit one message and go out in six parts. Each part is sent six times
    // in a row, so the full set takes 36 messages and a part survives the loss of some of them.
    const int item = (m_nSent++ / 6) % 6;
    MPPut16(m + 372, unsigned(item));
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    uint8_t stats[2][24];
    PutTeamStats(stats[0], *tm->GetTeam(0));
    PutTeamStats(stats[1], *tm->GetTeam(1));
    // item / 3 is the team and item % 3 the group of counters: item 4 is team 1's fouls, offsides,
    // penalties and yellow cards.
    const uint8_t* c = stats[item / 3];
    const int p0 = PossessionPercent(uint32_t(tm->GetTeam(0)->m_iPossessionTime), uint32_t(tm->GetTeam(1)->m_iPossessionTime));
    int a = 0, b = 0;
    switch (item % 3) {
    case 0:
        // The even offsets are the low bytes of the 16-bit counters, so two counters share a word
        // and each is sent modulo 256.
        a = (c[0] | c[2] << 8);
        b = (c[4] | c[6] << 8);
        break;
    case 1:
        a = (c[8] | c[10] << 8);
        b = (c[12] | c[14] << 8);
        break;
    default:
        a = c[16];
        // Item 2 carries team 0's share and item 5 team 1's. The second is taken as the remainder,
        // so both always add up to 100 despite the rounding.
        b = item == 2 ? p0 : 100 - p0;
        break;
    }
    MPPut16(m + 374, unsigned(a));
    MPPut16(m + 376, unsigned(b));
}

void CMPM3State_HalfEnd::ApplyFields(const uint8_t* m)
{
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    ApplyBannerAndPlacement(m, s);
    const int item = MPGet16(m + 372);
    // The message check limits item to 0..5, so this is team 0 or 1.
    CTeam& t = *tm->GetTeam(item / 3);
    const int a = MPGet16(m + 374), b = MPGet16(m + 376);
    switch (item % 3) {
    case 0:
        t.m_iShootCount = int16_t(a & 0xFF);
        t.m_iDangerShootCount = int16_t(a >> 8);
        t.m_iCornerCount = int16_t(b & 0xFF);
        t.m_iFreeKickCount = int16_t(b >> 8);
        break;
    case 1:
        t.m_iFoulCount = int16_t(a & 0xFF);
        t.m_iOffsideCount = int16_t(a >> 8);
        t.m_iPenaltyCount = int16_t(b & 0xFF);
        t.m_iYellowCards = int16_t(b >> 8);
        break;
    default:
        // The child keeps the possession as a percentage.
        t.m_iRedCards = a;
        t.m_iPossessionTime = std::min(b, 100);
        break;
    }
}

// ---- cards -------------------------------------------------------------------------------------

CMPM3State_Card::CMPM3State_Card(CMultiPlayerManager3* manager, int aid, int a, int b, int c)
    : CMPM3State_Restart(manager, aid, a, b, c)
{
    if (IsParent())
        return;
    if (CTeamManager* tm = TeamManager()) {
        tm->SetMatchStateForClient(MATCH_STATE_CARD, tm->GetTeam(a & 1), 0, 0);
        // a names the side that gets the free kick; the booked player belongs to the other one.
        CTeam* booked = tm->GetTeam(1 - (a & 1));
        booked->m_iCardPlayerIndex = c;
        tm->GetShareStatus().commentId = b;
        // The booked player's squad slot carries the card (the enter message's values were
        // checked: c is an on-field index, b a card caption).
        if (b == 10 || b == 11)
            booked->SetYellowCard(c);
        else if (b == 12 || b == 13)
            booked->SetRedCard(c);
    }
}

bool CMPM3State_Card::IsValidHostMessage(const uint8_t* m) const
{
    // An injury names its player in the event word's high byte.
    if (m[370] == 19 && !IsPlayerCode(m[371]))
        return false;
    return CMPM3State_Restart::IsValidHostMessage(m) && IsCodeOrNone(m[372]) && MPGet16(m + 374) <= 2;
}

void CMPM3State_Card::FillFields(uint8_t* m)
{
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    int event = TakePendingBanner();
    // An injury shares the caption word: 19 in the low byte, the player in the high one. The
    // victim on side 1, index 4 is code 15 and gives 0x0F13.
    if (s.injuryPending && s.commentId == 19 && s.pFoulVictim)
        event = 19 | CodeOf(s.pFoulVictim) << 8;
    MPPut16(m + 370, unsigned(event));
    MPPut16(m + 372, unsigned(CodeOf(s.pBallOwner)));
    const int side = s.pRestartTeam ? s.pRestartTeam->m_iSide & 1 : 0;
    // The clamp matches the limit of 2 in IsValidHostMessage; a larger value would make the child
    // refuse the whole message.
    MPPut16(m + 374, unsigned(std::clamp(tm->GetTeam(1 - side)->m_iLastCardColour, 0, 2)));
}

void CMPM3State_Card::ApplyFields(const uint8_t* m)
{
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = tm->GetShareStatus();
    // Word 370 is not applied as a plain banner here, since with a player in its high byte 0x0F13
    // would be taken for caption 3859.
    s.placementState = MPGet16(m + 368);
    // The host repeats the injury in its messages. The caption set at the end of this block keeps
    // it from being started again by each of them.
    if (m[370] == 19 && s.commentId != 19) {
        // The injured player is named by his place; he belongs to the side the free kick goes to.
        const int code = m[371];
        // Place within the side: code 15 gives index 4, and codes 0..10 stay as they are.
        const int index = code - 11 * (code > 10 ? 1 : 0);
        CTeam* team = tm->GetTeam(m_a & 1);
        CPlayer* injured = team->GetPlayer(index);
        const CPlayer* named = PlayerOf(tm, code);
        s.pFoulVictim = injured;
        const M3DXVector3 at = named ? named->m_Status.position : M3DXVector3();
        tm->SetMatchStateForClient(MATCH_STATE_INJURY, team, at.x, at.z);
        team->SetInjury(index);
        s.commentId = 19;
    }
    SetBallOwner(s, m[372] == kMPM3NoPlayer ? nullptr : PlayerOf(tm, m[372]));
    tm->GetTeam(1 - (m_a & 1))->m_iLastCardColour = MPGet16(m + 374);
}

// ---- the result ----------------------------------------------------------------------------------

CMPM3State_Result::CMPM3State_Result(CMultiPlayerManager3* manager, int aid)
    : CMPM3State(manager, aid), m_Last{}, m_iHaveLast(0), m_VoteA{}, m_VoteB{}, m_OwnVoteA(0), m_OwnVoteB(0),
      m_Rating{}, m_bRestartSent(0)
{
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    if (IsParent()) {
        // Ratings are worked out once, on the host, for 26 squad slots a side and clamped to a
        // byte each. The 52 bytes are then sent unchanged in the result messages.
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < 26; ++slot)
                m_Rating[side * 26 + slot] =
                    uint8_t(std::clamp(RatingOf(tm->GetTeam(side)->GetPlyTotalScoreInOneMatch(slot)), 0, 255));
    } else {
        tm->SetMatchStateForClient(MATCH_STATE_HANDOVER, nullptr, 0, 0);
    }
}

int CMPM3State_Result::GetVoteA(int aid) const
{
    if (aid < 0 || aid > 1)
        return 0;
    // The host reads the votes it collected, the child the copy in the last host message. A child
    // therefore sees its own vote here only after the host has sent it back, and 0 before the
    // first message.
    return IsParent() ? m_VoteA[aid] : m_Last[58 + aid];
}

int CMPM3State_Result::GetVoteB(int aid) const
{
    if (aid < 0 || aid > 1)
        return 0;
    return IsParent() ? m_VoteB[aid] : m_Last[60 + aid];
}

void CMPM3State_Result::UpdateMPMState()
{
    if (IsParent()) {
        // A host that plays votes as number 0. A relay host has no vote, and both entries are left
        // to the remote devices.
        if (!IsRelay()) {
            m_VoteA[0] = m_OwnVoteA;
            m_VoteB[0] = m_OwnVoteB;
        }
        // Layout: team statistics at 4 and 28, caption at 54, scores at 56 and 57, votes at
        // 58..61, ratings at 62..113. GetVoteA, GetVoteB and the child's part below use these
        // offsets directly.
        uint8_t m[kHostBytes] = {};
        MPPut16(m, kMessageType);
        if (CTeamManager* tm = TeamManager()) {
            PutTeamStats(m + 4, *tm->GetTeam(0));
            PutTeamStats(m + 28, *tm->GetTeam(1));
            MPPut16(m + 54, unsigned(tm->GetCommentId()));
            m[56] = uint8_t(std::clamp(tm->GetTeam(0)->m_iGoals, 0, 255));
            m[57] = uint8_t(std::clamp(tm->GetTeam(1)->m_iGoals, 0, 255));
        }
        m[58] = m_VoteA[0];
        m[59] = m_VoteA[1];
        m[60] = m_VoteB[0];
        m[61] = m_VoteB[1];
        std::memcpy(m + 62, m_Rating, sizeof m_Rating);
        MPPut16(m + 114, 1);
        SendData(m, sizeof m);
        // Called after the send, so the message showing both votes has gone out before the match
        // restarts.
        RestartWhenBothVoted();
        return;
    }
    // The receiver reads the type as two bytes, and the high one is fixed at 0 here, so
    // kMessageType has to stay below 256. The votes are repeated each update.
    const uint8_t votes[kChildBytes] = {uint8_t(kMessageType), 0, m_OwnVoteA, m_OwnVoteB};
    SendData(votes, sizeof votes);
    if (m_iReceived) {
        m_iReceived = 0;
        if (CTeamManager* tm = TeamManager()) {
            tm->GetTeam(0)->m_iGoals = m_Last[56];
            tm->GetTeam(1)->m_iGoals = m_Last[57];
            const int banner = int16_t(MPGet16(m_Last + 54));
            if (banner > 0)
                tm->GetShareStatus().commentId = banner;
            GetTeamStats(m_Last + 4, *tm->GetTeam(0));
            GetTeamStats(m_Last + 28, *tm->GetTeam(1));
        }
    }
}

bool CMPM3State_Result::RestartWhenBothVoted()
{
    // Only the B votes count for the restart, and both are needed; the A votes are merely passed
    // on to the other device.
    if (!IsParent() || m_bRestartSent || !m_VoteB[0] || !m_VoteB[1])
        return false;
    // Set before the two calls, so later updates that still find both votes standing do not
    // restart the match again.
    m_bRestartSent = 1;
    m_pManager->SendRestartMatchInfo();
    m_pManager->OnMsg_RestartMatch();
    return true;
}

void CMPM3State_Result::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    if (length < 2 || MPGet16(m) != kMessageType)
        return;
    if (IsParent()) {
        // A vote is 0 or 1; a message with any other value changes neither vote.
        if (length >= kChildBytes && aid >= 0 && aid < 2 && m[2] <= 1 && m[3] <= 1) {
            m_VoteA[aid] = m[2];
            m_VoteB[aid] = m[3];
        }
        return;
    }
    // The length is tested first, as the other tests read up to byte 61. The goal limit is the one
    // used for the kick-off and penalty messages.
    if (length < kHostBytes || m[58] > 1 || m[59] > 1 || m[60] > 1 || m[61] > 1 || m[56] > kMaxGoals ||
        m[57] > kMaxGoals)
        return;
    std::memcpy(m_Last, m, kHostBytes);
    m_iHaveLast = 1;
    m_iReceived = 1;
}

// ---- open play -----------------------------------------------------------------------------------

CMPM3State_Playing::CMPM3State_Playing(CMultiPlayerManager3* manager, int aid)
    : CMPM3State(manager, aid), m_pLatest(new _MPM3Message_P_Playing{}),
      m_pApplied(new _MPM3Message_P_Playing{}), m_pTeamManager(TeamManager()), m_bFirst(0), m_nStartTime(0),
      m_ShootRef{}, m_nKeyCounter(0), m_nLatestSequence(0), m_nRecordedSequence(~0u)
{
    if (m_pTeamManager) {
        if (!IsParent())
            m_pTeamManager->SetMatchStateForClient(MATCH_STATE_OPENPLAY, nullptr, 0, 0);
        // The results as they stood when the state began; BuildSnapshot finds the kick that has
        // changed by comparing with them.
        std::memcpy(m_ShootRef, m_pTeamManager->GetShareStatus().shootOutResult, sizeof m_ShootRef);
    }
}

CMPM3State_Playing::~CMPM3State_Playing()
{
    delete m_pLatest;
    delete m_pApplied;
}

void CMPM3State_Playing::BuildSnapshot(_MPM3Message_P_Playing& r)
{
    const uint32_t now = m_pManager->Now();
    r.type = kMPM3MsgPlaying;
    // Needs m_nStartTime, which UpdateMPMState sets before it calls this. The child orders
    // snapshots by this value.
    r.elapsed = now - m_nStartTime;
    if (m_pAIManager && m_pAIManager->GetAnimationManager()) {
        const _ReplayInfo_OneFrame& frame = m_pAIManager->GetAnimationManager()->GetCurrentFrame();
        // The players are copied as raw memory, so the message's block and the replay's must have
        // the same size; this stops the build when one of them changes alone.
        static_assert(sizeof(_MPM3PlayerBlock) == sizeof(_ReplayPlayerInfo), "one player block each");
        std::memcpy(r.player, frame.player, sizeof r.player);
        r.ballX = frame.ballX;
        r.ballY = frame.ballY;
        r.ballZ = frame.ballZ;
        r.ballA = frame.ballRotX;
        r.ballB = frame.ballRotY;
        r.ballC = frame.ballRotZ;
    }
    r.sounds = 0;
    if (CSoundManager* sound = SoundOf(m_pAIManager))
        r.sounds = sound->GetCurrnetSound();
    r.holder = kMPM3NoPlayer;
    r.receiver = kMPM3NoPlayer;
    r.gauge = 0;
    if (!m_pTeamManager)
        return;
    _TeamShareStatus& s = m_pTeamManager->GetShareStatus();
    r.holder = uint16_t(CodeOf(s.pBallOwner));
    r.SetClock(uint32_t(std::clamp(s.clock, 0, 1440000)));
    if (s.period == 5) {
        // A shoot-out has no gauge to show, so the word carries one result instead: slot in the
        // high byte, result + 1 in the low one. Slot 3 going to 1 gives 0x0302. With no change
        // yet, slot 0 is sent as it stands.
        int word = ((m_pTeamManager->GetShareStatus().shootOutResult[0]) + 1) & 0xFF;
        for (int slot = 0; slot < 10; ++slot)
            if (s.shootOutResult[slot] != m_ShootRef[slot]) {
                word = slot << 8 | ((s.shootOutResult[slot] + 1) & 0xFF);
                break;
            }
        r.gauge = uint16_t(word);
    } else {
        // Six kind bits here against three in the set pieces, so both sides of this message must
        // pass 6.
        r.gauge = uint16_t(GaugeWord(GaugeOf(s.pBallOwner), 6));
    }
    if (s.pPotentialReceiver) {
        const int offside = m_pTeamManager->IsPlayerOffside(s.pPotentialReceiver, 0) ? 0x100 : 0;
        r.receiver = uint16_t(CodeOf(s.pPotentialReceiver) | offside);
    }
}

void CMPM3State_Playing::UpdateMPMState()
{
    const uint32_t now = m_pManager->Now();
    // 0 means not started yet, so a clock that happens to read 0 is stored as 1; otherwise the
    // start would be taken again on the next update.
    if (m_nStartTime == 0)
        m_nStartTime = now ? now : 1;
    if (IsParent()) {
        _MPM3Message_P_Playing* record = new _MPM3Message_P_Playing{};
        BuildSnapshot(*record);
        char* packed = new char[kMPM3PackedPlayingBytes];
        const int bytes = PackPlayingSnapshot(*record, packed);
        if (MPFrameRecord* frames = m_pManager->GetFrameRecord(); frames && frames->IsOn())
            m_pManager->RecordSentFrame(*record);
        SendData(packed, uint16_t(bytes));
        // Freed right after the call, so SendData must be done with the buffer when it returns.
        delete[] packed;
        delete record;
        uint32_t keys[2];
        m_Keys.Feed(keys);
        m_pManager->FeedRemoteKeys(keys);
        return;
    }
    ++m_nKeyCounter;
    // Over Bluetooth the counter has to reach 2, so the keys go out on every second update; in the
    // other modes they go out on each one.
    if (!(NetworkMode() == NETWORK_BLUETOOTH && m_nKeyCounter < 2)) {
        m_nKeyCounter = 0;
        uint8_t m[kMPM3KeyMessageBytes];
        MPPut16(m, kMPM3MsgPlaying);
        const CKeypad* keypad = m_pManager->GetLocalKeypad();
        MPPut32(m + 2, keypad ? keypad->GetCurrentKeys() : 0);
        SendData(m, sizeof m);
    }
    // Runs with or without a new snapshot, because a large gap is closed over several updates. The
    // values applied below, such as sounds and results, are taken once for each arrival.
    if (m_bFirst)
        UpdateClientOneFrame();
    if (m_iReceived) {
        m_iReceived = 0;
        ApplyLatestValues();
    }
}

void CMPM3State_Playing::ApplyLatestValues()
{
    if (!m_pTeamManager)
        return;
    _TeamShareStatus& s = m_pTeamManager->GetShareStatus();
    const _MPM3Message_P_Playing& r = *m_pLatest;
    CPlayer* holder = r.holder == kMPM3NoPlayer ? nullptr : PlayerOf(m_pTeamManager, r.holder);
    SetBallOwner(s, holder);
    if (s.period == 5) {
        const int slot = r.gauge >> 8;
        const int value = int(r.gauge & 0xFF) - 1;
        // This range keeps the write inside the ten slots.
        if (slot < 10 && value >= -1 && value <= 1) {
            const int former = s.shootOutResult[slot];
            s.shootOutResult[slot] = value;
            // The same result arrives in many snapshots. Only the step from 0 to 1 counts as a
            // goal; on the next snapshot former is already 1.
            if (former == 0 && value == 1)
                RecordShootOutGoal();
        }
    } else {
        // The gauge is shown over this device's own footballer while he has the ball.
        auto& g = s.remoteGauge;
        // The test for a holder matters: without it a loose ball and a slot without a player would
        // both be null and count as a match.
        if (holder && holder == PlayerOfSlot(m_pTeamManager, m_pManager->GetSlot(GetAIDForAI()))) {
            g.power = uint16_t(r.gauge & 0xFF);
            g.kind = uint16_t(GaugeKind(r.gauge, 6));
            g.charging = (r.gauge >> 14) & 1;
            g.finished = (r.gauge >> 15) & 1;
        } else {
            // Clears the last power and flags, which would otherwise stay on show after the ball
            // is lost.
            g = {};
        }
    }
    const int code = r.receiver & 0xFF;
    s.pPotentialReceiver = code == kMPM3NoPlayer ? nullptr : PlayerOf(m_pTeamManager, code);
    s.receiverOffside = s.pPotentialReceiver && (r.receiver & 0x100) ? 1 : 0;
    if (CSoundManager* sound = SoundOf(m_pAIManager))
        if (r.sounds)
            sound->PlaySoundForClient(r.sounds);
}

void CMPM3State_Playing::RecordShootOutGoal()
{
    _TeamShareStatus& s = m_pTeamManager->GetShareStatus();
    const int ownSlot = GetAIDForAI() == 1 ? 1 : 0;
    const int own = GetTeamID() == 1 ? 1 : 0;
    // The kick counter's parity names the kicking side.
    const bool ownKick = (s.shootOutKickIndex & 1) == own;
    const int side = ownKick ? own : 1 - own;
    const CPlayer* kicker = PlayerOfSlot(m_pTeamManager, m_pManager->GetSlot(ownKick ? ownSlot : 1 - ownSlot));
    // An unknown kicker is recorded as -1, and the goal still counts for the side.
    const int id = kicker && kicker->m_pDataBase ? kicker->m_pDataBase->playerId : -1;
    CTeam* team = m_pTeamManager->GetTeam(side);
    team->AddGoalInfo(kShootOutGoalClock, id, side, -1);
    ++team->m_iGoals;
}

bool CMPM3State_Playing::IsValidSnapshot(const _MPM3Message_P_Playing& r) const
{
    // The gauge word has two meanings, and the match's own period chooses between them, as in
    // ApplyLatestValues. Both devices must therefore agree on the period, or valid snapshots are
    // refused or misread.
    if (!m_pTeamManager || m_pTeamManager->GetShareStatus().period != 5)
        return IsGaugeWord(r.gauge, 6);
    // A shoot-out slot 0..9 and a result -1..1, as result + 1.
    return (r.gauge >> 8) < 10 && (r.gauge & 0xFF) <= 2;
}

void CMPM3State_Playing::UpdateClientOneFrame()
{
    // The unsigned difference read as signed stays right when the millisecond counter wraps, and
    // turns negative for a snapshot older than the one on show.
    const int32_t d = int32_t(m_pLatest->elapsed - m_pApplied->elapsed);
    if (d < 0)
        return; // late snapshots never move the match backwards
    // Within kCatchUpMs the snapshot is shown as it is. Beyond it only half the gap is covered, so
    // a ball going from 100 to 300 is drawn at 200, and later updates halve the rest until it is
    // small enough to jump.
    const bool exact = uint32_t(d) <= kCatchUpMs;
    if (exact) {
        *m_pApplied = *m_pLatest;
    } else {
        const _MPM3Message_P_Playing previous = *m_pApplied;
        *m_pApplied = *m_pLatest;
        // Time advances by the same half as the positions, so the next update measures just the
        // part still missing.
        m_pApplied->elapsed = previous.elapsed + uint32_t(d / 2);
        // Computed in int, since the difference of two 16-bit coordinates can exceed 16 bits.
        // Fields not passed through here, such as the clock, take the newest value at once.
        auto mid = [](int a, int b) { return int16_t(a + (b - a) / 2); };
        m_pApplied->ballX = mid(previous.ballX, m_pLatest->ballX);
        m_pApplied->ballY = mid(previous.ballY, m_pLatest->ballY);
        m_pApplied->ballZ = mid(previous.ballZ, m_pLatest->ballZ);
        for (int i = 0; i < 22; ++i) {
            m_pApplied->player[i].x = mid(previous.player[i].x, m_pLatest->player[i].x);
            m_pApplied->player[i].y = mid(previous.player[i].y, m_pLatest->player[i].y);
            m_pApplied->player[i].z = mid(previous.player[i].z, m_pLatest->player[i].z);
        }
    }
    CAnimationStore* store = m_pAIManager ? m_pAIManager->GetAnimationManager() : nullptr;
    if (store) {
        // Copied from the store's current frame so that the parts not set below keep their present
        // values.
        _ReplayInfo_OneFrame* frame = new _ReplayInfo_OneFrame(store->GetCurrentFrame());
        std::memcpy(frame->player, m_pApplied->player, sizeof frame->player);
        frame->ballX = m_pApplied->ballX;
        frame->ballY = m_pApplied->ballY;
        frame->ballZ = m_pApplied->ballZ;
        frame->ballRotX = m_pApplied->ballA;
        frame->ballRotY = m_pApplied->ballB;
        frame->net.panel = 0;
        store->RecoverReplayInfo_OneFrame(frame);
        delete frame;
    }
    if (m_pTeamManager)
        m_pTeamManager->GetShareStatus().clock = int32_t(m_pApplied->GetClock());
    MPFrameRecord* frames = m_pManager->GetFrameRecord();
    // Halfway frames match no snapshot of the host and are left out. The sequence test keeps a
    // snapshot shown over several updates from being written more than once.
    if (exact && m_nLatestSequence != m_nRecordedSequence && frames && frames->IsOn()) {
        // What this device now shows, read back from its own match.
        m_nRecordedSequence = m_nLatestSequence;
        _MPM3Message_P_Playing* shown = new _MPM3Message_P_Playing{};
        if (store) {
            _ReplayInfo_OneFrame* now = new _ReplayInfo_OneFrame{};
            store->StorageReplayInfo_OneFrame(now);
            std::memcpy(shown->player, now->player, sizeof shown->player);
            shown->ballX = now->ballX;
            shown->ballY = now->ballY;
            shown->ballZ = now->ballZ;
            delete now;
        }
        shown->SetClock(m_pTeamManager ? uint32_t(m_pTeamManager->GetShareStatus().clock) : 0);
        frames->Write(false, m_nLatestSequence, *shown);
        delete shown;
    }
}

void CMPM3State_Playing::OnReceivedData(int aid, void* data, int length)
{
    const uint8_t* m = static_cast<const uint8_t*>(data);
    if (IsParent()) {
        if (length >= kMPM3KeyMessageBytes && MPGet16(m) == kMPM3MsgPlaying)
            m_Keys.Take(aid, MPGet32(m + 2));
        return;
    }
    _MPM3Message_P_Playing* record = new _MPM3Message_P_Playing{};
    // Unpacked into a separate record, so a message that fails halfway or does not pass the check
    // leaves m_pLatest as it was.
    if (UnpackPlayingSnapshot(data, length, *record) && IsValidSnapshot(*record)) {
        *m_pLatest = *record;
        // The number is kept with the snapshot so that the frame record can file what was shown
        // under the message it came from.
        m_nLatestSequence = m_pManager->GetHandledSequence();
        m_iReceived = 1;
        // The first snapshot also becomes the applied one, so the first gap is 0 and it is shown
        // exactly instead of halfway from an empty record.
        if (!m_bFirst) {
            *m_pApplied = *record;
            m_bFirst = 1;
        }
    }
    delete record;
}
