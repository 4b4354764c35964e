// The markers and effects of the match scene: the marker under the human's player and the arrow
// of his stick, the free-kick distance circle, the offside strip of an offside replay, the
// waving corner flags, the marks slide tackles leave on the grass, and the two sides' flags in
// the stadium's textures.
#include "view/AnimationManager.h"

#include "competition/DataBaseRecords.h"
#include "engine/KeyBits.h"
#include "engine/MemoryStream.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DDrawState.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimationController.h"
#include "engine/m3d/M3DXAnimationSet.h"
#include "engine/m3d/M3DXDisplayList.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "match/Device.h"
#include "match/Input.h"
#include "match/MatchCamera.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "platform/Log.h"
#include "view/ViewMath.h"

#include <cstdio>

using viewmath::Fx;

namespace {

constexpr int kMarkerScale = 3300;
constexpr int kCornerFlagScale = 3200;
// Added to the flag clock on each RenderCornerFlag call, so the cloth's speed follows the number
// of draws, not the match clock.
constexpr int kFlagTimeStep = 600;
// In the same units as the circle's centre, before the shift by 4 that the drawing call needs.
constexpr int kFreeKickRadius = 1400;
constexpr int kSlideAction = 90;
constexpr int kSideSlideAction = 91;
// A mark is laid while the slide's time lies in this window.
constexpr int kTraceFirstTime = 2048;
// Both ends count. Divided by 512 the window runs from frame 4 to frame 22, and 22 is the highest
// value that still passes the kTraceSameSlide test when no frame has gone by.
constexpr int kTraceLastTime = 11264;
// Frames a slide may go unseen (with its own frames) and still be the same mark.
constexpr int kTraceSameSlide = 23;
// How far behind the slider the mark of a full slide and of a side slide reaches.
constexpr int kTraceLength = 1152;
// Full length is reached at slide frame 14; DrawSlideTrace scales it from nothing at frame 4.
constexpr int kSideTraceLength = 500;
constexpr int kTraceAhead = 80;
// Pairs of x and z. The order must match the indices of m_CornerVis, because RenderCornerFlag uses
// one counter for both.
const int kPitchCorner[4][2] = {{-8448, -5376}, {-8448, 5376}, {8448, -5376}, {8448, 5376}};

// The stick's directions in the order the arrow looks for them: right, then clockwise.
const unsigned kArrowKeys[8] = {KEY_RIGHT, KEY_DOWN_RIGHT, KEY_DOWN, KEY_DOWN_LEFT,
                                KEY_LEFT,  KEY_UP_LEFT,    KEY_UP,   KEY_UP_RIGHT};

// Match states in which the human's player carries a marker. In any other state DrawPlayerArrow
// returns before it touches the device or the blink counter.
bool MarkerState(int s)
{
    return s == MATCH_STATE_OPENPLAY || s == MATCH_STATE_GOAL || s == MATCH_STATE_KICKOFF ||
           s == MATCH_STATE_THROWIN || s == MATCH_STATE_FREEKICK || s == MATCH_STATE_PENALTY;
}

// The quad's texture window: u from u0 at its inner end to u1 at its tip, v across.
void SetWindow(CM3DXDisplayList* quad, double u0, double u1, double v0, double v1)
{
    if (!quad || !quad->m_pUVs)
        return;
    // Corners: inner left, inner right, tip right, tip left (see LoadMarkersAndProps).
    const double uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    // The window is written into the quad's own vertices and stays there until the next call, so
    // it has to be set before each draw that needs a different part of the texture. Callers pass
    // u0 greater than u1, which makes u fall towards the tip.
    for (int i = 0; i < 4; ++i) {
        quad->m_pUVs[i].u = Fx(uv[i][0]);
        quad->m_pUVs[i].v = Fx(uv[i][1]);
    }
}

// Replaces the controller behind the reference, deleting the earlier one first, so a second load
// does not leak it. On failure the result is null while the new, empty-handed controller stays in
// place; callers test the returned set.
CM3DXAnimationSet* LoadAnimation(CM3DXAnimationController*& controller, const char* name)
{
    delete controller;
    controller = new CM3DXAnimationController();
    CM3DXAnimationSet* set = controller->Load(name, 1);
    if (set)
        set->UpdateAnimationState();
    return set;
}

} // namespace

// Builds what the drawing methods below use and stops at the first resource that fails, leaving
// the members made so far in place. The drawing methods therefore test their own pointers. The
// team manager has to be set beforehand, or the final step leaves the stadium flags as they are.
bool CAnimationManager::LoadMarkersAndProps(CM3DTextureManager* textures)
{
    CM3DDevice2* device = GetM3DDevice();
    // The plain textures are checked by name before any object is created, so a missing one fails
    // the load with nothing half built.
    for (const char* name : {"PlayerID1.gtx", "PlayerDirArrow.gtx", "ta_trace.gtx", "CornerFlag.gtx"})
        if (!IsResourcePresent(name))
            return Fail(name);
    m_pMarkerTexture = new CM3DTexture2("PlayerID1.gtx", false);
    m_pMarkerQuad = new CM3DXDisplayList();
    {
        // Each corner is x, y, z, u, v, with 4096 as the full width of the texture. The quad lies
        // flat at height 0 and is centred on its origin, so translating it to the player is
        // enough.
        const int16_t v[20] = {-200, 0, -200, 0, 0, -200, 0, 200, 0, 4096, 200, 0, 200, 4096, 4096, 200, 0, -200, 4096, 0};
        device->BuildPrimitive(m_pMarkerQuad, M3DPT_QUADLIST, 0, 1, M3DFMT_XYZ_UV, v);
    }
    m_pArrowTexture = new CM3DTexture2("PlayerDirArrow.gtx", false);
    m_pArrowQuad = new CM3DXDisplayList();
    {
        // The arrow lies along +x from 10 to 266, which is the direction of an unturned arrow. Its
        // texture coordinates are all zero here because SetWindow fills them in before each draw.
        const int16_t v[20] = {10, 0, 106, 0, 0, 10, 0, -106, 0, 0, 266, 0, -106, 0, 0, 266, 0, 106, 0, 0};
        device->BuildPrimitive(m_pArrowQuad, M3DPT_QUADLIST, 0, 1, M3DFMT_XYZ_UV, v);
    }

    // Corner flags: the pole and the waving cloth.
    m_pFlagTexture = new CM3DTexture2("CornerFlag.gtx", false);
    m_pFlagAnimation = LoadAnimation(m_pFlagController, "CornerFlag_0.anim");
    if (!m_pFlagAnimation)
        return Fail("CornerFlag_0.anim");
    // Kept to wrap the flag clock in RenderCornerFlag.
    m_nFlagPeriod = m_pFlagAnimation->GetPeriod();
    m_nFlagTime = 0;
    m_pFlagPole = new CM3DXMesh();
    if (m_pFlagPole->Load("CornerFlag_1.mesh", device, textures) != 0)
        return Fail("CornerFlag_1.mesh");
    m_pFlagCloth = new CM3DXSkinMesh();
    if (m_pFlagCloth->Load("CornerFlag_0.smesh", device, textures, 0) != 0)
        return Fail("CornerFlag_0.smesh");
    // The animation is bound to the cloth's frame tree, so this must follow the loading of the
    // cloth that supplies the root.
    m_pFlagController->MapAnimationSetToFrame(m_pFlagCloth->GetRoot(), 0);

    // Slide marks: the clods thrown up and the scuffed strip of grass.
    m_pTraceAnimation = LoadAnimation(m_pTraceController, "trace.anim");
    if (!m_pTraceAnimation)
        return Fail("trace.anim");
    m_nTracePeriod = m_pTraceAnimation->GetPeriod();
    m_pTraceMesh = new CM3DXSkinMesh();
    if (m_pTraceMesh->Load("trace.smesh", device, textures, 0) != 0)
        return Fail("trace.smesh");
    m_pTraceController->MapAnimationSetToFrame(m_pTraceMesh->GetRoot(), 0);
    m_pTraceTexture = new CM3DTexture2("ta_trace.gtx", false);
    m_pTraceQuad = new CM3DXDisplayList();
    {
        // The last two corners, at z 72, are the far end of the strip. DrawSlideTrace rewrites
        // their z and v for each mark, so the corner order here must stay as it is.
        const int16_t v[20] = {-32, 0, -72, 0, 0, 32, 0, -72, 4096, 0, 32, 0, 72, 4096, 4096, -32, 0, 72, 0, 4096};
        device->BuildPrimitive(m_pTraceQuad, M3DPT_QUADLIST, 0, 1, M3DFMT_XYZ_UV, v);
    }
    for (SSlideTraceKeeper& k : m_TraceKeeper) {
        k = SSlideTraceKeeper{};
        // A free slot is marked by -1 because 0 is a real owner: the first player of the first
        // side.
        k.owner = -1;
    }
    m_nLiveTraces = 0;

    InitializeTeamFlag(textures);
    return true;
}

// ---- the marker and the arrow ------------------------------------------------------------------

void CAnimationManager::DrawPlayerArrow(CPlayer* player)
{
    if (!m_pTeamManager || !m_pDevice || !player || !m_pMarkerQuad)
        return;
    const _TeamShareStatus& s = m_pTeamManager->m_ShareStatus;
    // The marker-hidden flag of the match flow is not kept by this match: it is taken as clear.
    if (m_pDevice->GetParticipationMode() == 2 || !MarkerState(s.matchState))
        return;
    CInput* input = player->m_pInput;
    if (!input || (s.placementState == 0 && s.prevPlacementState == 0))
        return;
    // Counts markers drawn rather than match frames, and times both the white blink and the sprint
    // arrow's texture rows.
    ++m_nMarkerFrame;
    CM3DDevice2* device = GetM3DDevice();
    const int32_t* r = player->m_Animation.renderPosition;

    // While a button is held, every fifth draw is white and takes precedence over the colour of
    // the ball owner; the draws between keep the usual red or amber.
    const bool buttons = input->IsKeyHold(int(KEY_SHOOT | KEYS_B_BUTTON));
    if (buttons && m_nMarkerFrame % 5 == 0)
        M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
    else if (s.pBallOwner == player)
        M3DDraw_Colour(Fx(1), 0, 0, Fx(1));
    else
        M3DDraw_Colour(Fx(1), Fx(0.78), 0, Fx(1));
    device->SetRenderState(M3DRS_CULLMODE, 0);
    device->SetRenderState(M3DRS_ZENABLE, 0);
    device->SetTexture(0, m_pMarkerTexture);
    M3DDraw_Blend(true);
    // Height is fixed at 0, so the marker stays on the grass when the player leaves the ground.
    const M3DXVector3 at(r[0], 0, r[2]);
    const M3DXVector3 scale(kMarkerScale, kMarkerScale, kMarkerScale);
    device->PushAndTranslate(&at);
    device->PushAndScale(&scale);
    device->DrawDisplayList(m_pMarkerQuad);
    device->PopMatrix(2);
    ++m_Stats.marker;

    // The search ends at the first direction held, so the order of kArrowKeys decides when several
    // would match.
    int index = -1;
    for (int i = 0; i < 8 && index < 0; ++i)
        if (input->IsKeyHold(int(kArrowKeys[i])))
            index = i;
    if (index >= 0 && m_pArrowQuad) {
        // In a penalty the stick is read from behind the taker, a quarter turn from the usual side
        // view. Stick up is index 6: at x above 0 it becomes 8, which wraps to 0 and points along
        // +x; at x below 0 it becomes 4 and points along -x.
        if (s.matchState == MATCH_STATE_PENALTY)
            index += r[0] > 0 ? 2 : -2;
        // The double remainder brings an index of -2 to 6 before it becomes an angle. One step is
        // an eighth of a turn, subtracted because the table runs clockwise: index 4 gives 65535 -
        // 32767 = 32768, half a turn.
        const int turn = 65535 - (((index % 8 + 8) % 8) * 65535) / 8;
        device->SetTexture(0, m_pArrowTexture);
        device->PushAndTranslate(&at);
        device->PushAndRotateY(turn);
        if (!input->IsKeyHold(int(KEY_SPRINT))) {
            const bool carrier = s.pBallOwner == player;
            // Without sprint one short piece is drawn, and the ball owner takes a different row of
            // the texture from the others.
            SetWindow(m_pArrowQuad, 0.56, 0.38, carrier ? 0.5 : 0.75, carrier ? 0.75 : 1.0);
            const M3DXVector3 out(140, 0, 0);
            device->PushAndTranslate(&out);
            device->PushAndScale(&scale);
            device->DrawDisplayList(m_pArrowQuad);
            device->PopMatrix(2);
        } else {
            // The row moves on every four draws through four quarters of the texture: counts 4 to
            // 7 give 0.25, and 16 is back at 0.
            const double row = ((m_nMarkerFrame / 4) % 4) * 0.25;
            SetWindow(m_pArrowQuad, 0.375, 0.19, row, row + 0.25);
            const M3DXVector3 out(150, 0, 0), stretch(2100, 3300, 3300);
            device->PushAndTranslate(&out);
            device->PushAndScale(&stretch);
            device->DrawDisplayList(m_pArrowQuad);
            device->PopMatrix(2);
            // The same quad serves again as the tip, farther out and with the neighbouring part of
            // the texture on the same row, so the two pieces animate together.
            SetWindow(m_pArrowQuad, 0.19, 0.0, row, row + 0.25);
            const M3DXVector3 tip(230, 0, 0), tipScale(2100, 3000, 3000);
            device->PushAndTranslate(&tip);
            device->PushAndScale(&tipScale);
            device->DrawDisplayList(m_pArrowQuad);
            device->PopMatrix(2);
        }
        // Removes the turn and the translation shared by both arrow forms; each form has already
        // popped its own pair.
        device->PopMatrix(2);
    }
    // The colour is device state, so it goes back to white to keep later draws from being tinted.
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
}

// ---- the free-kick circle and the offside strip ---------------------------------------------

void CAnimationManager::RenderFreeKickCircle()
{
    const int c = GetFreeKickCircleCounter();
    if (c <= 0)
        return;
    CM3DDevice2* device = GetM3DDevice();
    if (device) {
        const int* centre = GetFreeKickCircleCentre();
        // One segment is added per count: 64 gives 1, 40 gives 25, and 33 or less gives all 32.
        // The upper limit also keeps the loop within the vertex array, and the lower one covers
        // counters above 64.
        int n = 65 - c;
        n = n < 1 ? 1 : n > 32 ? 32 : n;
        // The circle closes round the spot as the counter runs down, then fades.
        int32_t v[32 * 2 * 3];
        int at = 0;
        for (int k = 0; k < n; ++k)
            for (int e = k; e <= k + 1; ++e) {
                // Sine and cosine come in 4096ths, and a step of 2048 is 1/32 of a turn, so 32
                // segments close the ring. The shift by 4 turns 4096ths into 16.16 values. Each
                // segment writes both its end points, which is why n * 2 vertices are drawn.
                v[at++] = (centre[0] + M3DXSinIdx(e * 2048) * kFreeKickRadius / 4096) << 4;
                v[at++] = (centre[1] + 4) << 4;
                v[at++] = (centre[2] + M3DXCosIdx(e * 2048) * kFreeKickRadius / 4096) << 4;
            }
        device->SetRenderState(M3DRS_CULLMODE, 0);
        M3DDraw_Blend(true);
        // Opaque down to a count of 21, where 21 * 65536 / 21 is still full alpha, then linear: a
        // count of 10 gives 31207, a little under half.
        M3DDraw_Colour(Fx(0.94), Fx(0.81), Fx(0.63), c >= 22 ? Fx(1) : c * 65536 / 21);
        M3DDraw_Untextured(v, n * 2, true);
        M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
        M3DDraw_Blend(false);
        device->SetRenderState(M3DRS_CULLMODE, 2);
        ++m_Stats.freeKickCircle;
    }
    // Stepped outside the device test so that the counter runs out even when nothing can be drawn.
    StepFreeKickCircle();
}

// Shows the strip at the x the offside player has in the replay frame now on show, so it follows
// him as the replay moves. Every index is checked before the ring is read.
void CAnimationManager::RenderOffsideLine()
{
    CM3DDevice2* device = GetM3DDevice();
    if (!device || !m_pOffsideStrip || !m_pTeamManager || MatchState() != MATCH_STATE_OFFSIDE)
        return;
    const CPlayer* offside = m_pTeamManager->m_ShareStatus.pOffsidePlayer;
    if (!offside || !offside->m_pTeam || offside->m_iIndex < 0 || offside->m_iIndex > 10)
        return;
    // Players are recorded side by side in blocks of 11: side 1, index 3 is entry 14.
    const int entry = offside->m_pTeam->m_iSide * 11 + offside->m_iIndex;
    const _ReplayInfoRing* ring = GetReplayRing();
    const int at = ring->replayPos;
    if (entry < 0 || entry >= kBoundPlayers || at < 0 || at >= kReplayFrames)
        return;
    // Only x is taken from the player; the strip's own vertices determine how far it reaches
    // across the pitch.
    const M3DXVector3 x(ring->frame[at].player[entry].x, 0, 0);
    M3DDraw_DepthTest(false);
    M3DDraw_LightOff();
    device->SetRenderState(M3DRS_CULLMODE, 0);
    M3DDraw_Colour(Fx(0.96), Fx(0.96), 0, Fx(1));
    device->PushAndTranslate(&x);
    device->DrawDisplayList(m_pOffsideStrip);
    device->PopMatrix(1);
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
    device->SetRenderState(M3DRS_CULLMODE, 2);
    M3DDraw_DepthTest(true);
    ++m_Stats.offsideLine;
}

// ---- corner flags ------------------------------------------------------------------------------

void CAnimationManager::RenderCornerFlag()
{
    CM3DDevice2* device = GetM3DDevice();
    if (!device || !m_pFlagAnimation || !m_pFlagPole || !m_pFlagCloth)
        return;
    // One pose is set for all four corners, so the flags wave in step. The clock advances even
    // when no corner is on screen.
    m_pFlagAnimation->SetTime(m_nFlagTime);
    m_nFlagTime += kFlagTimeStep;
    // The remainder is kept so that the loop does not jerk: with a period of 10000, 9900 + 600
    // goes on at 500. A period of 0 skips the division.
    if (m_nFlagPeriod > 0 && m_nFlagTime >= m_nFlagPeriod)
        m_nFlagTime %= m_nFlagPeriod;
    M3DDraw_LightOff();
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
    for (int c = 0; c < 4; ++c) {
        if (!m_CornerVis[c].OnScreen())
            continue;
        const M3DXVector3 at(kPitchCorner[c][0], 0, kPitchCorner[c][1]);
        const M3DXVector3 scale(kCornerFlagScale, kCornerFlagScale, kCornerFlagScale);
        device->PushAndTranslate(&at);
        device->PushAndScale(&scale);
        device->SetRenderState(M3DRS_CULLMODE, 2);
        m_pFlagPole->DrawDisplayListWithTexture(m_pFlagTexture, nullptr);
        // The cloth is drawn without culling because both of its faces can be seen; the pole keeps
        // culling, so the state is switched within each corner.
        device->SetRenderState(M3DRS_CULLMODE, 0);
        m_pFlagCloth->DrawSkinOrKeyFrame(m_pFlagTexture, nullptr);
        device->PopMatrix(2);
        ++m_Stats.cornerFlags;
    }
    M3DDraw_Blend(false);
    device->SetRenderState(M3DRS_CULLMODE, 2);
}

// ---- slide marks -------------------------------------------------------------------------------

int CAnimationManager::CurrentTraceFrame() const
{
    if (!m_pTeamManager || !m_pDevice)
        return 0;
    // A clock step of 0 or less counts as 1, which avoids dividing by zero.
    const int step = m_pDevice->GetClockStep() > 0 ? m_pDevice->GetClockStep() : 1;
    int t = m_pTeamManager->m_ShareStatus.clock / step;
    // In a replay the frame number is moved back to the moment on show: at frame 500 with 100
    // frames stored and the cursor at 20 it is 420. Marks then age by replay time.
    if (CameraMode() == CAMERAMODE_REPLAY)
        t = t - GetStoredFrames() + GetReplayCursor();
    return t;
}

// Works in two passes. The first collects the slides in progress and copies each into a keeper
// slot; the second finishes keepers whose slide is no longer in progress, then ages and frees
// them. RenderAllSlideTrace relies on both results.
void CAnimationManager::UpdateAllSlideTrace()
{
    const int t = CurrentTraceFrame();
    CM3DDevice2* device = GetM3DDevice();
    m_nLiveTraces = 0;
    for (int i = 0; i < kBoundPlayers; ++i) {
        const CPlayer* p = GetBoundPlayer(i);
        if (!p)
            continue;
        const _PlayerAnimation& a = p->m_Animation;
        if ((a.action != kSlideAction && a.action != kSideSlideAction) || a.time < kTraceFirstTime ||
            a.time > kTraceLastTime)
            continue;
        // The list is rebuilt on each call and needs room for kBoundPlayers entries, since each
        // bound player can add one.
        SSlideTrace& live = m_LiveTrace[m_nLiveTraces++];
        live = SSlideTrace{};
        live.x = a.renderPosition[0];
        live.y = a.renderPosition[1];
        live.z = a.renderPosition[2];
        live.time = a.time;
        live.facing = a.facing;
        live.action = a.action;
        if (device) {
            const M3DXVector3 at(live.x, live.y, live.z);
            M3DXVector3 screen;
            unsigned long flags = 0;
            live.vis.inRange = device->TestPositionVisibility(&at, &screen, &flags);
            live.vis.screenX = screen.x;
            live.vis.screenY = screen.y;
            live.vis.depth = screen.z;
            live.vis.outside = uint32_t(flags);
        }

        // The same slide refreshes its mark; a new one takes a free slot, or the oldest mark's.
        const int owner = (i / 11) * 65536 + i % 11;
        SSlideTraceKeeper* keep = nullptr;
        // The stored slide frame plus the frames since then must stay under 23. A slide stored at
        // frame 10 and seen one frame later gives 11 and refreshes its mark; one stored at frame
        // 22 gives 23, so the player's next slide gets a mark of its own.
        for (SSlideTraceKeeper& k : m_TraceKeeper)
            if (k.owner == owner && k.trace.time / 512 + (t - k.lastFrame) < kTraceSameSlide) {
                keep = &k;
                break;
            }
        for (int k = 0; !keep && k < kSlideTraces; ++k)
            if (m_TraceKeeper[k].owner == -1)
                keep = &m_TraceKeeper[k];
        if (!keep) {
            // Every slot holds a mark: the oldest gives way to the new slide.
            keep = &m_TraceKeeper[0];
            for (SSlideTraceKeeper& k : m_TraceKeeper)
                if (k.lastFrame < keep->lastFrame)
                    keep = &k;
        }
        keep->trace = live;
        keep->finished = 0;
        keep->owner = owner;
        keep->lastFrame = t;
        keep->age = 0;
    }

    for (SSlideTraceKeeper& k : m_TraceKeeper) {
        if (k.owner == -1)
            continue;
        if (!k.finished) {
            bool live = false;
            for (int n = 0; n < m_nLiveTraces && !live; ++n) {
                const SSlideTrace& l = m_LiveTrace[n];
                // A keeper refreshed in this call holds an exact copy of a live entry, so equality
                // on these fields shows that its slide is still going on. No match means that it
                // has ended.
                live = l.x == k.trace.x && l.y == k.trace.y && l.z == k.trace.z && l.time == k.trace.time &&
                       l.facing == k.trace.facing;
            }
            if (!live) {
                k.finished = 1;
                k.trace.vis.outside = 0;
                ++k.age;
            }
            // A keeper that finishes here is aged by elapsed frames from the next call on.
            continue;
        }
        const int since = t - k.lastFrame;
        if (since > kTraceFreeFrames) {
            k = SSlideTraceKeeper{};
            k.owner = -1;
            continue;
        }
        // A negative span means the replay stands before the slide. It counts as fully faded,
        // which hides the mark but keeps its slot in case the replay reaches it again.
        k.age = since > kTraceFadeFrames || since < 0 ? kTraceFadeFrames : since;
    }
}

void CAnimationManager::RenderAllSlideTrace()
{
    // Runs before the device test, so marks go on ageing when nothing can be drawn.
    UpdateAllSlideTrace();
    if (!GetM3DDevice() || !m_pTraceQuad)
        return;
    for (int n = 0; n < m_nLiveTraces; ++n)
        if (m_LiveTrace[n].vis.OnScreen())
            DrawSlideTrace(m_LiveTrace[n], 0);
    // Keepers still in progress are passed over because the loop above draws them from the live
    // list; drawing both would double the blending.
    for (const SSlideTraceKeeper& k : m_TraceKeeper)
        if (k.owner != -1 && k.finished && k.age < kTraceFadeFrames)
            DrawSlideTrace(k.trace, k.age);
}

void CAnimationManager::DrawSlideTrace(const SSlideTrace& t, int age)
{
    CM3DDevice2* device = GetM3DDevice();
    int f = t.time / 512;
    // Growth runs over slide frames 4 to 14. At frame 9 a full slide has 1152 * 5 / 10 = 576 of
    // its length and a side slide 250.
    f = f < 4 ? 4 : f > 14 ? 14 : f;
    // The mark grows behind the slider as his slide goes on, the texture running along it.
    const int length = (t.action == kSlideAction ? kTraceLength : kSideTraceLength) * (f - 4) / 10;
    const int32_t far = (f - 4) * 432 * 16;  // 16.16 from 4096ths
    // All marks share this quad, so its far corners are rewritten before each draw. The near end
    // stays at -72 and the far end moves out from 72.
    m_pTraceQuad->m_pPositions[2].z = (72 + length) << 4;
    m_pTraceQuad->m_pPositions[3].z = (72 + length) << 4;
    m_pTraceQuad->m_pUVs[2].v = far;
    m_pTraceQuad->m_pUVs[3].v = far;

    const int facing = t.facing & 0xFFFF;
    // Facing 0 looks along -z, so the mark starts 80 units ahead of the slider and the strip's
    // growing +z end reaches back behind him.
    const M3DXVector3 at(t.x + M3DXSinIdx(facing) * kTraceAhead / 4096, 0, t.z - M3DXCosIdx(facing) * kTraceAhead / 4096);
    device->SetRenderState(M3DRS_CULLMODE, 0);
    device->SetRenderState(M3DRS_ZENABLE, 0);
    M3DDraw_LightOff();
    device->PushAndTranslate(&at);
    device->PushAndRotateY(65536 - facing);
    // Age 0 is opaque and kTraceFadeFrames is clear; callers keep age below that limit.
    const int alpha = (kTraceFadeFrames - age) * 65536 / kTraceFadeFrames;
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), alpha);
    if (m_pTraceAnimation && m_pTraceMesh) {
        // The animation runs at twice the slide's time: 2048 gives pose 3072. A pose outside the
        // period falls back to the first one.
        int pose = t.time * 2 - 1024;
        if (pose < 0 || pose >= m_nTracePeriod)
            pose = 0;
        m_pTraceAnimation->SetTime(pose);
        M3DDraw_Blend(true);
        m_pTraceMesh->DrawSkinOrKeyFrame(m_pTraceTexture, nullptr);
    }
    device->SetTexture(0, m_pTraceTexture);
    M3DDraw_Blend(true);
    device->DrawDisplayList(m_pTraceQuad);
    device->PopMatrix(2);
    M3DDraw_Blend(false);
    M3DDraw_Colour(Fx(1), Fx(1), Fx(1), Fx(1));
    device->SetRenderState(M3DRS_ZENABLE, 1);
    device->SetRenderState(M3DRS_CULLMODE, 2);
    ++m_Stats.traces;
}

// ---- team flags --------------------------------------------------------------------------------

void CAnimationManager::GetTeamFlagCell(int flagByte, int* sheet, int* cell)
{
    // Values below 1 keep this default, cell 129 of the first sheet.
    int s = 0, c = 129;
    // 1 to 69 map to cells 0 to 68 of the first sheet, and 70 starts the second sheet at cell 0.
    if (flagByte >= 1 && flagByte <= 69)
        c = flagByte - 1;
    else if (flagByte >= 70)
        s = 1, c = flagByte - 70;
    // The three unlockable teams (246..248) stand after the empty-slot flag on the club sheet,
    // where the menus find them, not in the cells that follow the other clubs.
    if (flagByte >= 247 && flagByte <= 249)
        c = flagByte - 68;
    // Either result may be left out by passing null.
    if (sheet)
        *sheet = s;
    if (cell)
        *cell = c;
}

void CAnimationManager::InitializeTeamFlag(CM3DTextureManager* textures)
{
    if (!textures || !m_pTeamManager)
        return;
    const char* const target[2] = {"forPal.gtx", "forPal2.gtx"};
    for (int side = 0; side < 2; ++side) {
        // The textures are looked up by name and refilled in place, so the stadium must have
        // loaded them first; a side whose texture is absent is skipped.
        CM3DTexture2* texture = textures->GetTextureFromName(target[side]);
        if (!texture)
            continue;
        int sheet = 0, cell = 0;
        GetTeamFlagCell(m_pTeamManager->m_Team[side].m_TeamDataBase.kitNumber, &sheet, &cell);
        const char* name = sheet == 0 ? "flag_all.gtx" : "cup_all.gtx";
        CMemoryStream stream(name);
        // A failed load is logged and does not stop the other side or the loading of the props.
        if (stream.GetLength() <= 0 || !texture->ReCreateTexture(stream, target[side], cell, 1024, 0))
            GV_LOG_WARN("[CAnimationManager] flag %d of \"%s\" could not be put on the stadium", cell, name);
    }
}
