// The replay ring of CAnimationStore: every match frame the scene is captured into a compact
// snapshot and, unless the scene is one a replay should not show, kept in a ring of the last
// 150 frames; replays move a cursor through the ring and apply the frame under it.

#include "match/AnimationStore.h"

#include "engine/m3d/FxMath.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/KineticGoal.h"
#include "match/MatchStates.h"
#include "match/ReplayRecord.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "platform/Log.h"

#include <cstring>
#include <string>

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
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            net.height[r][c] = static_cast<int16_t>(FloatToInt(grid[r][c].h));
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
    std::memset(&m_Replay, 0, sizeof m_Replay);
    std::memset(&m_BackupFrame, 0, sizeof m_BackupFrame);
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
    std::memset(&net, 0, sizeof net);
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
    _ReplayInfoRing* buffer;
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
        buffer = new _ReplayInfoRing;
    m_pHighlight[slot] = buffer;
    *buffer = m_Replay;
    m_iHighlightIndex = slot;
}

void CAnimationStore::StartReplayInHalfMatch()
{
    m_iHighlightIndex = -1;
    if (!m_pScratch)
        m_pScratch = new _ReplayInfoRing;
    *m_pScratch = m_Replay;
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
    m_Replay = *m_pHighlight[m_iHighlightIndex];
    int start = m_Replay.writeIndex - m_Replay.frameCount;
    if (start < 0)
        start += kReplayFrames;
    m_Replay.replayPos = start;
    m_Replay.cursor = 0;
    return 1;
}

void CAnimationStore::EndReplayInHalfMatch()
{
    SwitchToNextReplay(false);
    if (m_iScratchSaved && m_pScratch)
        m_Replay = *m_pScratch;
    m_iScratchSaved = 0;
    m_iHighlightIndex = -1;
}

uint8_t* CAnimationStore::GetSavedReplayBuffer()
{
    if (!m_pSavedReplay)
        m_pSavedReplay = new uint8_t[ReplayRecord::kRecordBytes];
    return m_pSavedReplay;
}

bool CAnimationStore::ApplaySavedReplay()
{
    if (!m_pSavedReplay || !m_pDevice || !m_pTeamManager) {
        GV_LOG_ERROR("[CAnimationStore] no saved replay to play");
        return false;
    }
    std::string why;
    if (!ReplayRecord::ApplyRecord(m_pSavedReplay, ReplayRecord::kRecordBytes, m_pDevice->m_NewMatchInfo, *m_pTeamManager,
                                   m_Replay, &why)) {
        GV_LOG_ERROR("[CAnimationStore] the saved replay is damaged (%s); it is not played", why.c_str());
        return false;
    }
    CancelOffsideHold();
    BuildPlayerTexture();
    return true;
}
