// The replay ring of CAnimationStore: every match frame the scene is captured into a compact
// snapshot and, unless the scene is one a replay should not show, kept in a ring of the last
// 150 frames; replays move a cursor through the ring and apply the frame under it.

#include "match/AnimationStore.h"

#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "match/ReplayRecord.h"
#include "match/VectorHelper.h"
#include "match/team/Team.h"
#include "platform/Log.h"

#include "engine/m3d/FxMath.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/KineticGoal.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The offside replay holds on the frame after the offside for this many calls.
constexpr int kOffsideHoldCalls = 50;

// A panel's grid into the record, heights truncated to 16 bits.
template <int R, int C> void StorePanel(_DoorNetReplayInfo& net, int panel, const KGVertices (&grid)[R][C])
{
    static_assert(R <= _DoorNetReplayInfo::kMaxRows && C == _DoorNetReplayInfo::kColumns, "a panel fits the record");
    net.panel = panel;
    net.columns = C;
    net.rows = R;
    // The net moves most of the match, so this runs nearly every frame: both grids are row by
    // row with rows of C, so they are walked as one run, eight heights at a time where the
    // processor can.
    const KGVertices* from = &grid[0][0];
    int16_t* to = &net.height[0][0];
    int i = 0;
#if defined(__SSE2__)
    static_assert(R * C % 4 == 0, "the grid is walked four at a time");
    // The low 16 bits of each of eight heights, as the cast to int16_t keeps them; a lane the
    // conversion could not take (NaN, out of range) reads INT32_MIN and is marked in `bad`.
    const __m128i failed = _mm_set1_epi32(INT32_MIN);
    __m128i bad = _mm_setzero_si128();
    auto four = [&](int at) {
        const __m128i v = _mm_cvttps_epi32(_mm_setr_ps(from[at].h, from[at + 1].h, from[at + 2].h, from[at + 3].h));
        bad = _mm_or_si128(bad, _mm_cmpeq_epi32(v, failed));
        return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
    };
    for (; i + 8 <= R * C; i += 8) {
        const __m128i a = four(i), b = four(i + 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packs_epi32(a, b));
    }
    if (i < R * C) {
        const __m128i a = four(i);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), _mm_packs_epi32(a, a));
        i += 4;
    }
    // Such a lane (or a height that is truly -2^31) is rare: the panel again one by one.
    if (_mm_movemask_epi8(bad) != 0)
        i = 0;
#endif
    for (; i < R * C; ++i)
        to[i] = static_cast<int16_t>(FloatToInt(from[i].h));
}

// The record's heights back into a panel of the record's shape.
template <int R, int C> void RecoverPanel(const _DoorNetReplayInfo& net, KGVertices (&grid)[R][C])
{
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            grid[r][c].h = static_cast<float>(net.height[r][c]);
}

bool AnyPanelMoving(const CKineticGoal* goal)
{
    return goal && (goal->m_pTop->m_iMoving || goal->m_pBack->m_iMoving || goal->m_pLeft->m_iMoving ||
                    goal->m_pRight->m_iMoving);
}

} // namespace

void CAnimationStore::StartNewReplayRecord()
{
    // The ring holds only numbers; clearing its bytes spares a 233 KB temporary.
    std::memset(static_cast<void*>(&m_Replay), 0, sizeof m_Replay);
    m_BackupFrame = {};
}

void CAnimationStore::StorageReplayInfo_OneFrame(_ReplayInfo_OneFrame* frame)
{
    for (int i = 0; i < kBoundPlayers; ++i) {
        _ReplayPlayerInfo& e = frame->player[i];
        const CPlayer* p = m_pPlayer[i];
        if (!p) {
            e = _ReplayPlayerInfo{};
            continue;
        }
        const _PlayerAnimation& a = p->m_Animation;
        e.x = static_cast<int16_t>(a.renderPosition[0]);
        e.y = static_cast<int16_t>(a.renderPosition[1]);
        e.z = static_cast<int16_t>(a.renderPosition[2]);
        const bool overridden = a.facingOverrideFlag && a.facingOverrideAction == a.action;
        e.facing = static_cast<int16_t>(overridden ? a.facingOverride : a.facing);
        e.mirror = a.mirrored ? 1 : 0;
        e.action = static_cast<int16_t>(a.action);
        e.time = a.time;
    }

    if (const CFootBall* ball = m_pFootBall) {
        frame->ballX = static_cast<int16_t>(ball->m_RenderPosition[0]);
        frame->ballY = static_cast<int16_t>(ball->m_RenderPosition[1]);
        frame->ballZ = static_cast<int16_t>(ball->m_RenderPosition[2]);
        frame->ballRotX = static_cast<int16_t>(ball->m_iSpinAngle);
        frame->ballRotY = static_cast<int16_t>(ball->m_iHeading);
        frame->ballRotZ = static_cast<int16_t>(ball->m_iSpinTilt);
    } else {
        frame->ballX = frame->ballY = frame->ballZ = 0;
        frame->ballRotX = frame->ballRotY = frame->ballRotZ = 0;
    }

    // One moving panel a frame: goal 0's before goal 1's, top, back, then the sides.
    _DoorNetReplayInfo& net = frame->net;
    net = {};
    const CKineticGoal* goal = AnyPanelMoving(m_pKineticGoal[0]) ? m_pKineticGoal[0]
                               : AnyPanelMoving(m_pKineticGoal[1]) ? m_pKineticGoal[1]
                                                                   : nullptr;
    if (!goal)
        return;
    net.side = goal->m_iSide != 0 ? 1 : 0;
    if (goal->m_pTop->m_iMoving)
        StorePanel(net, 1, goal->m_pTop->m_Grid);
    else if (goal->m_pBack->m_iMoving)
        StorePanel(net, 2, goal->m_pBack->m_Grid);
    else if (goal->m_pLeft->m_iMoving)
        StorePanel(net, 3, goal->m_pLeft->m_Grid);
    else
        StorePanel(net, 4, goal->m_pRight->m_Grid);
}

void CAnimationStore::RecoverReplayInfo_OneFrame(const _ReplayInfo_OneFrame* frame)
{
    for (int i = 0; i < kBoundPlayers; ++i) {
        CPlayer* p = m_pPlayer[i];
        if (!p)
            continue;
        const _ReplayPlayerInfo& e = frame->player[i];
        _PlayerAnimation& a = p->m_Animation;
        a.facing = e.facing;
        a.renderPosition[0] = e.x;
        a.renderPosition[1] = e.y;
        a.renderPosition[2] = e.z;
        a.mirrored = e.mirror ? 1 : 0;
        // Saved replays come from a file: an action the game does not have stands still.
        a.action = GetAnimationSetInfo(e.action) ? e.action : 0;
        a.pAnimationSet = GetAnimationSetInfo(a.action);
        a.time = static_cast<uint16_t>(e.time);
    }

    if (CFootBall* ball = m_pFootBall) {
        ball->m_RenderPosition[0] = frame->ballX;
        ball->m_RenderPosition[1] = frame->ballY;
        ball->m_RenderPosition[2] = frame->ballZ;
        // The angles are 16-bit and unsigned in the ball.
        ball->m_iSpinAngle = static_cast<uint16_t>(frame->ballRotX);
        ball->m_iHeading = static_cast<uint16_t>(frame->ballRotY);
        ball->m_iSpinTilt = static_cast<uint16_t>(frame->ballRotZ);
    }

    const _DoorNetReplayInfo& net = frame->net;
    if (net.panel < 1 || net.panel > 4)
        return;
    CKineticGoal* goal = nullptr;
    for (CKineticGoal* g : m_pKineticGoal)
        if (g && !goal && (g->m_iSide != 0 ? 1 : 0) == net.side)
            goal = g;
    // Only a record with the panel's own shape is applied (saved replays come from a file).
    const bool top = net.panel == 1, back = net.panel == 2;
    const int rows = top || back ? CKineticGoal_Top::kRows : CKineticGoal_LeftRight::kRows;
    if (!goal || net.rows != rows || net.columns != _DoorNetReplayInfo::kColumns)
        return;
    goal->m_pTop->EndUpdate();
    goal->m_pBack->EndUpdate();
    goal->m_pLeft->EndUpdate();
    goal->m_pRight->EndUpdate();
    switch (net.panel) {
    case 1:
        RecoverPanel(net, goal->m_pTop->m_Grid);
        goal->m_pTop->SetUpdate();
        break;
    case 2:
        RecoverPanel(net, goal->m_pBack->m_Grid);
        goal->m_pBack->SetUpdate();
        break;
    case 3:
        RecoverPanel(net, goal->m_pLeft->m_Grid);
        goal->m_pLeft->SetUpdate();
        break;
    default:
        RecoverPanel(net, goal->m_pRight->m_Grid);
        goal->m_pRight->SetUpdate();
        break;
    }
}

void CAnimationStore::StorageReplayInfo()
{
    StorageReplayInfo_OneFrame(&m_CurrentFrame);

    if (m_pTeamManager) {
        const _TeamShareStatus& s = m_pTeamManager->m_ShareStatus;
        const int state = s.matchState, p = s.placementState;
        bool skip = false;
        switch (state) {
        case MATCH_STATE_OPENPLAY:
            break;
        case MATCH_STATE_GOAL:
            // The celebration is kept only while it starts.
            skip = p == PLACEMENT_STATE_POSITIONING || (p == PLACEMENT_STATE_BEGIN && s.ticksInState >= 31);
            break;
        case MATCH_STATE_WALKON:
            skip = true;
            break;
        case MATCH_STATE_CARD:
            skip = p > 0;
            break;
        case MATCH_STATE_FREEKICK:
        case MATCH_STATE_OFFSIDE:
            skip = p > 0 && p < 4;
            break;
        case MATCH_STATE_INJURY:
            skip = p > 0 && s.prevMatchState != MATCH_STATE_CARD;
            break;
        default:
            break;
        }
        if (skip)
            return;
    }

    // A ring put back from a saved replay must not send the write outside the frames.
    if (m_Replay.writeIndex < 0 || m_Replay.writeIndex >= kReplayFrames)
        m_Replay.writeIndex = 0;
    m_Replay.frame[m_Replay.writeIndex] = m_CurrentFrame;
    if (++m_Replay.writeIndex >= kReplayFrames)
        m_Replay.writeIndex = 0;
    if (m_Replay.frameCount < kReplayFrames)
        ++m_Replay.frameCount;
    else
        m_Replay.frameCount = kReplayFrames;
}

void CAnimationStore::StartReplay()
{
    if (m_pDevice)
        m_pDevice->ClearKeyPress();
    StorageReplayInfo_OneFrame(&m_BackupFrame);
    int start = m_Replay.writeIndex - m_Replay.frameCount;
    if (start < 0)
        start += kReplayFrames;
    m_Replay.replayPos = start;
    m_Replay.cursor = 0;
    CancelOffsideHold();
}

void CAnimationStore::EndReplay()
{
    RecoverReplayInfo_OneFrame(&m_BackupFrame);
    if (m_pDevice)
        m_pDevice->ClearKeyPress();
}

int CAnimationStore::IsReplayCursorReachEnd() const { return m_Replay.cursor >= m_Replay.frameCount - 1; }

void CAnimationStore::BackwardReplayCursor()
{
    if (m_Replay.cursor <= 0)
        return;
    --m_Replay.cursor;
    if (--m_Replay.replayPos < 0)
        m_Replay.replayPos = kReplayFrames - 1;
}

void CAnimationStore::ForwardReplayCursor()
{
    if (IsReplayCursorReachEnd())
        return;
    _TeamShareStatus* s = m_pTeamManager ? &m_pTeamManager->m_ShareStatus : nullptr;
    if (s && s->matchState == MATCH_STATE_OFFSIDE)
        m_pTeamManager->m_iOffsideLineShown = 0;
    if (m_iOffsideHold) {
        // The line shows at once, blinks off at counts 5..9, then stays.
        if (++m_iOffsideHoldCounter > kOffsideHoldCalls)
            CancelOffsideHold();
        if (m_iOffsideHoldCounter > 9 || (m_iOffsideHoldCounter / 5) % 2 == 0) {
            RenderOffsideLine();
            if (m_pTeamManager)
                m_pTeamManager->m_iOffsideLineShown = 1;
        }
        return;
    }
    // The hold sits on the frame after the offside. Only the offside replay holds: the line is
    // drawn only there, and a cleared match status names frame 0 before any pass was judged.
    if (s && s->matchState == MATCH_STATE_OFFSIDE && m_Replay.replayPos == s->offsideReplayFrame) {
        m_iOffsideHold = 1;
        m_iOffsideHoldCounter = 0;
    }
    ++m_Replay.cursor;
    if (++m_Replay.replayPos >= kReplayFrames)
        m_Replay.replayPos = 0;
}

void CAnimationStore::RenderReplayAll()
{
    const int at = m_Replay.replayPos;
    if (at < 0 || at >= kReplayFrames)
        return;
    RecoverReplayInfo_OneFrame(&m_Replay.frame[at]);
    m_CurrentFrame = m_Replay.frame[at];
}

// ---- highlights ----

namespace {

namespace R = ReplayRecord;

static_assert(std::endian::native == std::endian::little,
              "the replay frames are stored as they lie in memory, which is their little-endian form");
static_assert(sizeof(_ReplayInfo_OneFrame) == R::kFrameBytes, "a stored frame is one replay frame");

void PutI32(uint8_t* at, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetI32(const uint8_t* at)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(at[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

void PutI16(uint8_t* at, int v)
{
    at[0] = static_cast<uint8_t>(v & 0xff);
    at[1] = static_cast<uint8_t>((v >> 8) & 0xff);
}

int GetI16(const uint8_t* at) { return static_cast<int16_t>(at[0] | (at[1] << 8)); }

// A name of at most 15 characters and its zero, the rest of the 16 bytes zero.
void PutName(uint8_t* at, const char* name)
{
    std::memset(at, 0, R::kNameBytes);
    if (name)
        for (size_t i = 0; i < R::kNameBytes - 1 && name[i]; ++i)
            at[i] = static_cast<uint8_t>(name[i]);
}

uint8_t* NewRecord() { return new uint8_t[R::kRecordBytes](); }

// A player's name as the match plays with it: its own squads first (an edited name), else the
// database's; null for nobody.
const char* MatchPlayerName(const CTeamManager* tm, uint16_t id)
{
    if (id == 0xFFFF)
        return nullptr;
    if (tm)
        for (const CTeam& team : tm->m_Team)
            for (const _PlayerDataBase& p : team.m_PlayerDataBase)
                if (p.playerId == id && p.name[0])
                    return p.name;
    return CDataBase::GetPlayerName(id);
}

} // namespace

void CAnimationStore::SaveReplayInfo(uint8_t* record, bool goal) const
{
    std::memset(record, 0, R::kRecordBytes);
    if (m_pDevice)
        std::memcpy(record, &m_pDevice->m_NewMatchInfo, R::kSetUpBytes);
    const CTeamManager* tm = m_pTeamManager;
    PutI32(record + R::kTimeStamp, tm ? tm->m_ShareStatus.clock : 0);
    // The looks of the eleven on the pitch of each side, for the kits of a stored replay.
    for (int i = 0; i < kBoundPlayers; ++i) {
        const CPlayer* p = m_pPlayer[i];
        uint8_t* at = record + (i < 11 ? R::kLooks0 : R::kLooks1) + (i % 11) * 3;
        if (p && p->m_pDataBase) {
            at[0] = p->m_pDataBase->hairColour;
            at[1] = p->m_pDataBase->hairStyle;
            at[2] = p->m_pDataBase->skinTone;
        }
    }
    if (goal && tm) {
        // The goal is the later of the two sides' last goals.
        const _TeamGoalInfo* last = nullptr;
        for (const CTeam& team : tm->m_Team) {
            const int n = team.m_iGoals;
            if (n > 0 && n <= CTeam::kMaxGoalRecords && (!last || team.m_GoalInfo[n - 1].clock >= last->clock))
                last = &team.m_GoalInfo[n - 1];
        }
        if (last) {
            PutI32(record + R::kTimeStamp, last->clock);
            const uint16_t scorer = static_cast<uint16_t>(last->scorerId), assist = static_cast<uint16_t>(last->assistId);
            PutName(record + R::kScorerName, MatchPlayerName(tm, scorer));
            PutName(record + R::kAssistName, MatchPlayerName(tm, assist));
        }
    }
    // Saving the highlight being shown keeps its time and names.
    if (m_iHighlightIndex >= 0 && m_iHighlightIndex < kHighlightSlots) {
        const uint8_t* shown = m_pHighlight[m_iHighlightIndex];
        if (shown && shown != record)
            std::memcpy(record + R::kTimeStamp, shown + R::kTimeStamp, 4 + 2 * R::kNameBytes);
    }
    std::memcpy(record + R::kRingFrames, m_Replay.frame, sizeof m_Replay.frame);
    PutI32(record + R::kWriteIndex, m_Replay.writeIndex);
    PutI32(record + R::kFrameCount, m_Replay.frameCount);
    PutI32(record + R::kReplayPos, m_Replay.replayPos);
    PutI32(record + R::kCursor, m_Replay.cursor);
    if (tm) {
        R::WriteTeamBlock(tm->m_Team[0], record + R::kTeamBlock0);
        R::WriteTeamBlock(tm->m_Team[1], record + R::kTeamBlock1);
        PutI16(record + R::kGoals0, tm->m_Team[0].m_iGoals);
        PutI16(record + R::kGoals1, tm->m_Team[1].m_iGoals);
    }
}

void CAnimationStore::SaveReplayInfo(int kind)
{
    m_nLastHighlightState = kind;
    const bool goal = kind == MATCH_STATE_GOAL;
    const int goals = m_iGoalHighlights;
    const int others = m_iOtherHighlights;
    const bool full = goals + others >= kHighlightSlots;
    // Goals keep the front of the list in order of time, the other plays follow, oldest first;
    // a full list gives up its oldest ordinary play first, its oldest goal only to a goal.
    if (!goal && goals >= kHighlightSlots)
        return;
    int slot;
    uint8_t* buffer;
    if (goal && goals >= kHighlightSlots) {
        buffer = m_pHighlight[0];
        for (int i = 1; i < kHighlightSlots; ++i)
            m_pHighlight[i - 1] = m_pHighlight[i];
        slot = kHighlightSlots - 1;
    } else if (goal && full) {
        // The oldest ordinary play becomes the newest goal, in place.
        slot = goals;
        buffer = m_pHighlight[slot];
        --m_iOtherHighlights;
        ++m_iGoalHighlights;
    } else if (goal) {
        buffer = m_pHighlight[goals + others];
        for (int i = goals + others; i > goals; --i)
            m_pHighlight[i] = m_pHighlight[i - 1];
        slot = goals;
        ++m_iGoalHighlights;
    } else if (full) {
        buffer = m_pHighlight[goals];
        for (int i = goals + 1; i < kHighlightSlots; ++i)
            m_pHighlight[i - 1] = m_pHighlight[i];
        slot = kHighlightSlots - 1;
    } else {
        slot = goals + others;
        buffer = m_pHighlight[slot];
        ++m_iOtherHighlights;
    }
    if (!buffer)
        buffer = NewRecord();
    m_pHighlight[slot] = buffer;
    // The record is filled before it becomes the one shown, so it takes its own time and names.
    m_iHighlightIndex = -1;
    SaveReplayInfo(buffer, goal);
    m_iHighlightIndex = slot;
}

void CAnimationStore::RestoreRecord(const uint8_t* record)
{
    std::memcpy(m_Replay.frame, record + R::kRingFrames, sizeof m_Replay.frame);
    m_Replay.writeIndex = GetI32(record + R::kWriteIndex);
    m_Replay.frameCount = GetI32(record + R::kFrameCount);
    m_Replay.replayPos = GetI32(record + R::kReplayPos);
    m_Replay.cursor = GetI32(record + R::kCursor);
    if (m_pTeamManager) {
        m_pTeamManager->m_ShareStatus.clock = GetI32(record + R::kTimeStamp);
        m_pTeamManager->m_Team[0].m_iGoals = GetI16(record + R::kGoals0);
        m_pTeamManager->m_Team[1].m_iGoals = GetI16(record + R::kGoals1);
    }
}

bool CAnimationStore::ApplaySavedReplay(const uint8_t* record, size_t size, std::string* why)
{
    std::string reason;
    if (!R::CheckRecord(record, size, &reason)) {
        GV_LOG_ERROR("[CAnimationStore] the replay record is refused: %s", reason.c_str());
        if (why)
            *why = reason;
        return false;
    }
    RestoreRecord(record);
    int start = m_Replay.writeIndex - m_Replay.frameCount;
    if (start < 0)
        start += kReplayFrames;
    m_Replay.replayPos = start;
    m_Replay.cursor = 0;
    if (m_pDevice) {
        std::memcpy(m_pDevice->m_NewMatchInfo.keeperKit, record + offsetof(_NewMatchInfo, keeperKit),
                    sizeof m_pDevice->m_NewMatchInfo.keeperKit);
    }
    BuildPlayerTexture();
    return true;
}

void CAnimationStore::StartReplayInHalfMatch()
{
    m_iHighlightIndex = -1;
    if (!m_pScratch)
        m_pScratch = NewRecord();
    SaveReplayInfo(m_pScratch, false);
    m_iScratchSaved = 1;
}

int CAnimationStore::SwitchToNextReplay(bool)
{
    if (m_pDevice)
        m_pDevice->ClearKeyPress();
    CancelOffsideHold();
    const int count = GetHighlightCount();
    if (count == 0) {
        BuildPlayerTexture();
        m_iHighlightIndex = -1;
        return 0;
    }
    m_iHighlightIndex = (m_iHighlightIndex + 1) % count;
    if (m_iHighlightIndex == 0 && !m_iScratchSaved) {
        if (!m_pScratch)
            m_pScratch = NewRecord();
        const int shown = m_iHighlightIndex;
        m_iHighlightIndex = -1;
        SaveReplayInfo(m_pScratch, false);
        m_iHighlightIndex = shown;
        m_iScratchSaved = 1;
    }
    const uint8_t* record = m_pHighlight[m_iHighlightIndex];
    if (!ApplaySavedReplay(record, R::kRecordBytes))
        return 0;
    return 1;
}

void CAnimationStore::EndReplayInHalfMatch()
{
    SwitchToNextReplay(false);
    // The live match comes back as it was.
    if (m_iScratchSaved && m_pScratch) {
        RestoreRecord(m_pScratch);
        BuildPlayerTexture();
    }
    m_iScratchSaved = 0;
    m_iHighlightIndex = -1;
}

void CAnimationStore::RecoverRemoteInfo_OneFrame(const _ReplayInfo_OneFrame* frame)
{
    if (!frame)
        return;
    for (int i = 0; i < kBoundPlayers; ++i) {
        CPlayer* p = m_pPlayer[i];
        if (!p)
            continue;
        const _ReplayPlayerInfo& e = frame->player[i];
        _PlayerAnimation& a = p->m_Animation;
        a.facing = e.facing;
        a.renderPosition[0] = e.x;
        a.renderPosition[1] = e.y;
        a.renderPosition[2] = e.z;
        a.mirrored = e.mirror ? 1 : 0;
        // The peer's action is checked like a stored one: one the game does not have stands still.
        a.action = GetAnimationSetInfo(e.action) ? e.action : 0;
        a.pAnimationSet = GetAnimationSetInfo(a.action);
        int32_t time = static_cast<uint16_t>(e.time);
        if (a.pAnimationSet && a.pAnimationSet->nPeriod > 0 && time >= a.pAnimationSet->nPeriod)
            time -= a.pAnimationSet->nPeriod;
        a.time = static_cast<uint16_t>(time);
        // The logic follows the picture: position, this frame's movement and its length, facing.
        _PlayerStatus& st = p->m_Status;
        const M3DXVector3 now(e.x * 16, e.y * 16, e.z * 16);
        st.velocity = M3DXVector3(now.x - st.position.x, now.y - st.position.y, now.z - st.position.z);
        st.prevPosition = st.position;
        st.position = now;
        st.speed = static_cast<int32_t>(std::sqrt(double(st.velocity.x) * st.velocity.x + double(st.velocity.z) * st.velocity.z));
        st.facing = e.facing;
        st.direction = static_cast<uint16_t>(CVectorHelper::DirFromDegree(static_cast<uint16_t>(e.facing)) & 15);
    }
    if (CFootBall* ball = m_pFootBall) {
        ball->m_RenderPosition[0] = frame->ballX;
        ball->m_RenderPosition[1] = frame->ballY;
        ball->m_RenderPosition[2] = frame->ballZ;
        ball->m_iSpinAngle = static_cast<uint16_t>(frame->ballRotX);
        ball->m_iHeading = static_cast<uint16_t>(frame->ballRotY);
        const M3DXVector3 now(frame->ballX * 16, frame->ballY * 16, frame->ballZ * 16);
        ball->m_Velocity = M3DXVector3(now.x - ball->m_Position.x, now.y - ball->m_Position.y, now.z - ball->m_Position.z);
        ball->m_Position = now;
    }
    StorageReplayInfo();
}

uint8_t* CAnimationStore::GetSavedReplayBuffer()
{
    if (!m_pSavedReplay)
        m_pSavedReplay = new uint8_t[ReplayRecord::kRecordBytes]();
    return m_pSavedReplay;
}

bool CAnimationStore::ApplaySavedReplay()
{
    if (!m_pSavedReplay) {
        GV_LOG_ERROR("[CAnimationStore] no saved replay to play");
        return false;
    }
    return ApplaySavedReplay(m_pSavedReplay, ReplayRecord::kRecordBytes);
}
