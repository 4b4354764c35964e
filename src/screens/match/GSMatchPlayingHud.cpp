// The head-up display of the match game state, drawn in 2D over the scene in the order of
// CGSMatchPlaying::RenderInterface: the match information (score board, shoot-out board, result
// panel, walk-on intro, touch pad, arrows and name lines), the radar, the power gauge, the speed
// control or the player panel, the comment banner, the replay interface, the event card, the
// substitution panel, the throw-in tip and the pass-target arrow. Pictures come from the "pause"
// sprite (the display's panels), "Interface_Replay", "PadButton", "arrow" and the caption sheet.
//
// Drawing never changes the match: what the display remembers between frames (the gauge's hold,
// the name line, the radar's points, the event card) is the state's own, and its sound choices
// draw from the state's own generator.
#include "screens/match/GSMatchPlaying.h"
#include "screens/match/PassArrow.h"

#include "link/net/MPM3State.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/DataBase.h"
#include "competition/DataBaseRecords.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuStyle.h"
#include "engine/SoundManager.h"
#include "engine/SoundTable.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "engine/XorShift.h"
#include "engine/m3d/M3DDevice2.h"
#include "match/ActionPowerGuage.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/FootBall.h"
#include "match/Input.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "view/AnimationManager.h"
#include "view/GVCamera.h"
#include "screens/menu/MenuFactory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The layout is written for a 480 by 320 screen. Most positions further down are plain numbers
// chosen for that size, so changing these two constants moves only what is computed from them,
// such as the radar, the event card and the edge arrows.
constexpr int kWidth = 480;
constexpr int kHeight = 320;

// Texts.
constexpr int kTextScoreSeparator = 1246;
constexpr int kTextReplay = 1247;
constexpr int kTextReplayHint = 1661;
constexpr int kTextOwnGoal = 1675;
constexpr int kTextStadium = 32;
constexpr int kTextWeather[3] = {46, 152, 153};
constexpr int kTextAge = 114;
constexpr int kTextHeight = 115;
constexpr int kTextCentimetres = 325;

// Frames of the "pause" sprite.
enum {
    kFrameStadiumTab = 5,
    kFramePanel = 6,
    kFrameScorerRow = 8,
    kFrameTemperature = 15,
    kFrameWind = 16,
    kFrameScoreBoard = 24,
    kFrameStaminaBack = 25,
    kFrameStamina = 27,
    kFrameVersusLeft = 28,
    kFrameVersusRight = 29,
    kFrameRadar = 33,
    kFrameMentality = 47,
    kFramePlayerPanel = 49,
    kFrameGaugeFill = 54,
    kFrameRedCard = 55,
    kFrameYellowCard = 56,
    kFrameSubPanel = 92,
    kFrameSubRow = 93,
    kFrameSubSign = 94,
    kFrameGaugeBack = 99,
    kFrameSpeedPanel = 100,
    kFrameSlower = 101,
    kFrameFaster = 102,
    kFrameSlowerPressed = 103,
    kFrameFasterPressed = 104,
    // The radar's dots: one per kit colour.
    kFrameRadarDot = 110,
};
// Indexed by the weather, 0 to 2, with no check of its own: RenderIntro clamps the value before it
// looks up an icon or a text.
constexpr int kWeatherIcon[3] = {12, 10, 11};
// A clear sky at night shows the moon, not the sun.
constexpr int kFrameClearNight = 13;
// Only weather 0 looks at the night flag: it gives frame 12 by day and 13 by night, while 1 and 2
// give 10 and 11 at all hours. The weather must already be within 0 to 2.
int WeatherIcon(int weather, int night) { return weather == 0 && night ? kFrameClearNight : kWeatherIcon[weather]; }
// Animation slots of the "pause" sprite set at loading.
constexpr int kSlotTipArc = 8, kSlotTipFinger = 9, kSlotTipA = 4, kSlotTipB = 5, kSlotRadarBall = 7, kSlotRadarHero = 10;

// Frames of the replay sprite.
enum {
    kReplayStop = 10,
    kReplayBarFill = 11,  // modules
    kReplayKnob = 12,
    kReplayNext = 14,
    kReplaySave = 15,
    kReplayLabel = 32,
    kReplayPanel = 33,
    kReplayShootOut = 35,
    kReplayTakerPlate = 36,
    kReplaySkip = 9,
};

// Frames of the "arrow" sprite: at a screen edge, and over a player on screen.
constexpr int kArrowEdge = 66;
// The arrow kinds 0 to 2 are added to these two bases, so a player on screen takes frames 71 to 73
// and one beyond an edge 66 to 68. The three pictures of each run must stay in the same order.
constexpr int kArrowOver = 71;
// The second device's markers.
constexpr int kArrowEdge1 = 69;
constexpr int kArrowOver1 = 65;

// Frames of "PadButton".
// The buttons sit over their touch zones: A (shoot) on the left, B (pass) on the right.
constexpr int kPadBase = 32, kPadKnob = 33, kPadButtonA = 20, kPadButtonB = 22;

// The radar: 90 x 57 at the bottom, shifted left of the centre.
constexpr int kRadarW = 90, kRadarH = 57, kXOff = -15;
// With the present numbers this is (480 - 90) / 2 - 15 = 180, so the radar covers x 180 to 270.
// UpdateRadar and RenderRadar both start from here, which keeps the dots on the picture when the
// radar is moved.
constexpr int RadarLeft() { return (kWidth - kRadarW) / 2 + kXOff; }
// 320 - 67 = 253, so the 57 rows end at 310 and leave ten free above the screen's bottom.
constexpr int RadarTop() { return kHeight - 67; }

// Colours.
constexpr unsigned kHudWhite = 0xFFFFFFFF;
constexpr unsigned kPanelFill = 0xD916305A;
constexpr unsigned kScored = 0xFF3CC86E;
constexpr unsigned kMissed = 0xFFE04B3C;

// A null sprite and a frame outside the sheet both count as missing, so a sheet with fewer frames
// costs a picture and not a bad read.
bool HasFrame(const ASprite* s, int f) { return s && f >= 0 && f < s->GetFrameCount(); }

// Draws nothing when the frame is missing, which is why callers pass sprites that may be null
// without testing them. Direct calls to PaintFrame, PaintModule or the animation functions lack
// this cover and need their own test.
void Paint(ASprite* s, CGraphics* g, int f, int x, int y, int flags = 0)
{
    if (HasFrame(s, f))
        s->PaintFrame(g, f, x, y, flags);
}

// The short name of a side's team.
const char* TeamShortName(const CTeam& team)
{
    // A team without a short name gives an empty string, so the result can go straight to
    // DrawString.
    const char* name = CDataBase::GetTeamAbbrName(team.m_iTeamID);
    return name ? name : "";
}

// A player's database name, terminated.
const char* PlayerName(const CPlayer* p)
{
    // One static buffer serves every call, so the text lasts only until the next PlayerName call.
    // Copy it before changing it or before asking for a second name, as RenderPlayerPanel does. A
    // null player or one without a database record gives an empty string.
    static char name[kDBNameLength + 1];
    name[0] = '\0';
    if (p && p->m_pDataBase) {
        std::memcpy(name, p->m_pDataBase->name, kDBNameLength);
        name[kDBNameLength] = '\0';
    }
    return name;
}

// A place's position as the formation gives it (the keeper's place is always the keeper's); ""
// off the eleven.
const char* FormationPositionText(CTeam& team, const CPlayer* p)
{
    // The place is found by comparing pointers with the eleven, and the search ends at the first
    // match because place is then no longer negative.
    int place = -1;
    for (int i = 0; i < 11 && place < 0; ++i)
        if (team.GetPlayer(i) == p)
            place = i;
    if (place < 0)
        return "";
    // Place 0 takes flag 1 whatever its base spot says; the other ten get their flags from the
    // column and row of their spot. A negative text index then also ends as an empty string.
    const int flags = place == 0 ? 1 : CTeamManager::GetDetailPosFlag(p->m_BaseSpot.column, p->m_BaseSpot.row);
    const int id = CTeamManager::GetPosTextIndex(flags, 1);
    return id >= 0 ? StringInGame::GetText(id) : "";
}

// A squad member's own position (the first of his database positions).
const char* DatabasePositionText(const _PlayerDataBase& r)
{
    const int id = CTeamManager::GetPosTextIndex(r.positionBits, 1);
    return id >= 0 ? StringInGame::GetText(id) : "";
}

// Measuring goes through the font itself: UpdateStringSize stores the size and GetStringWidth
// reads it back, so the two calls must stay together and in this order. A missing font or text
// measures 0.
int TextWidth(CFont* font, const char* text)
{
    if (!font || !text)
        return 0;
    font->UpdateStringSize(text, false);
    return font->GetStringWidth();
}

// Accepts null, so the result of GetFocusPlayer or SlotPlayer can be tested for presence and for
// being in play with one call.
bool OnPitch(const CPlayer* p) { return p && p->m_iControlMode != CONTROL_MODE_OFF; }

// Gives -1 for no player or no team. Test for that before using the result as an index, as
// RenderPowerGauge does with pBallReceiver.
int Side(const CPlayer* p) { return p && p->m_pTeam ? p->m_pTeam->m_iSide : -1; }

// Arrow kinds of the two devices' players in a multiplayer match.
constexpr int kArrowDevice0 = 100;
// 100 and 101 are markers and not frame offsets: RenderPlayerArrow turns them into real offsets
// before it adds a base frame, and only when its remote argument is true.
constexpr int kArrowDevice1 = 101;

} // namespace

// ---- match information -------------------------------------------------------------------------

void CGSMatchPlaying::RenderMatchInfo()
{
    // The boards come first, then the replay label, the result panel, the intro, the pad, the
    // arrows and the name line. The test of AI() just below also covers the functions called from
    // here, RenderResultPanel, RenderIntro, RenderVirtualPad, RenderPlayerArrow and
    // UpdatePlayerNameLine, which use it without testing.
    CGraphics* g = m_pGame->GetGraphics();
    CAIManager* ai = AI();
    if (!g || !ai)
        return;
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    const bool replaying = ai->IsReplaying();
    const bool penaltyOnly = m_pGame->IsPenaltyMode();
    const int gameMode = ai->GetDevice()->GetGameMode();
    const int state = s.matchState;
    CFont* small = m_pGame->GetFont(0);
    CFont* label = m_pGame->GetFont(2);
    // Training and game mode 5 get neither the shoot-out board nor the score board.
    const bool boards = !m_bTraining && gameMode != 5;

    if (boards && (s.period == PERIOD_SHOOTOUT || penaltyOnly) && !replaying) {
        // The shoot-out board: both short names and the last five rounds of kicks.
        Paint(m_pReplaySprite, g, kReplayShootOut, 302, 11);
        std::vector<int> results;
        for (int k = 0; k < tm->GetShootOutKickCount(); ++k)
            results.push_back(tm->GetShootOutResult(k));
        // The board is rebuilt on each draw from the full list of kicks and the index of the
        // current one, so nothing about it has to be kept or reset between frames.
        const Hud::ShootOutBoard board = Hud::BuildShootOutBoard(results, s.shootOutKickIndex);
        for (int side = 0; side < 2; ++side) {
            const int y = side ? 38 : 21;
            if (small)
                small->DrawString(g, TeamShortName(tm->m_Team[side]), 312, y, CGraphics::LEFT | CGraphics::VCENTER);
            for (int c = 0; c < 5; ++c) {
                const int x = 360 + 19 * c;
                // A round that is not shown is treated as result 0, which draws a faint box
                // without a mark. Result 1 gets the scored colour and -1 the missed one.
                const int result = board.shown[side][c] ? board.result[side][c] : 0;
                g->SetARGBColor(result == 1 ? kScored : result == -1 ? kMissed : 0x60FFFFFF);
                g->FillRoundRect(x, y - 6, 13, 13);
                g->SetARGBColor(kHudWhite);
                if (small && result)
                    small->DrawString(g, Hud::PenaltyMark(result), x + 7, y, CGraphics::HCENTER | CGraphics::VCENTER);
            }
        }
    } else if (boards && !penaltyOnly && !replaying && state != MATCH_STATE_WALKON && state != MATCH_STATE_PERIODEND &&
               state != MATCH_STATE_PENALTY && m_nPauseCapture != PAUSE_CAPTURE_NEXT_DRAW) {
        // The score board: short names, the score between them, and the clock in its box.
        char clock[16];
        // The board is skipped while m_nPauseCapture is PAUSE_CAPTURE_NEXT_DRAW, which keeps it
        // out of the picture that becomes the pause backdrop. It is also left out at the walk-on,
        // the end of a period and a penalty, where other panels are drawn.
        Hud::FormatMatchClock(s.clock, s.period, clock);
        char score[32];
        std::snprintf(score, sizeof score, "%d%s%d", tm->m_Team[0].m_iGoals, StringInGame::GetText(kTextScoreSeparator),
                      tm->m_Team[1].m_iGoals);
        // When the sheet has no score board frame, a plain plate from x 40 to 182 stands in for
        // it. It is wide enough for both names, the score and the clock centred at 159.
        if (HasFrame(m_pPauseSprite, kFrameScoreBoard)) {
            Paint(m_pPauseSprite, g, kFrameScoreBoard, 40, 10);
        } else {
            g->SetARGBColor(kPanelFill);
            g->FillRoundRect(40, 6, 142, 22);
        }
        g->SetARGBColor(kHudWhite);
        if (small) {
            small->DrawString(g, TeamShortName(tm->m_Team[0]), 44, 16, CGraphics::LEFT | CGraphics::VCENTER);
            small->DrawString(g, TeamShortName(tm->m_Team[1]), 133, 16, CGraphics::RIGHT | CGraphics::VCENTER);
            small->DrawString(g, score, 88, 16, CGraphics::HCENTER | CGraphics::VCENTER);
            small->DrawString(g, clock, 159, 16, CGraphics::HCENTER | CGraphics::VCENTER);
        }
    }

    const bool stepA = (gameMode == 0 && (state == MATCH_STATE_PERIODEND || state == MATCH_STATE_WALKON ||
                                          (state == MATCH_STATE_CARD && s.ticksInState > 80) ||
                                          (state == MATCH_STATE_GOAL && s.ticksInState >= 10 && s.ticksInState < 300))) ||
                       ((gameMode == 0 || gameMode == 5) && replaying);
    if (replaying && label) {
        // The replay's label, its box sized to the language, right of the save button.
        const char* text = StringInGame::GetText(kTextReplay);
        // The 16 extra pixels give eight on either side. A text 50 wide makes a box of 66 from x
        // 56 to 122, and centring it at 56 + 33 = 89 puts the letters from 64 to 114.
        const int width = TextWidth(label, text) + 16;
        g->SetARGBColor(kPanelFill);
        g->FillRoundRect(56, 9, width, 22);
        g->SetARGBColor(kHudWhite);
        label->DrawString(g, text, 56 + width / 2, 20, CGraphics::HCENTER | CGraphics::VCENTER);
    }
    // The panel appears only in game mode 0, at the end of a period and outside a replay. Any
    // other frame sets the scorer count back to 0, so the pages start from the first one at the
    // next end of a period.
    if (stepA && state == MATCH_STATE_PERIODEND && !replaying)
        RenderResultPanel();
    else
        m_nScorerFrames = 0;

    RenderIntro();
    RenderVirtualPad();

    // The arrow over the player the local human controls (in a multiplayer match over each
    // device's player, the host's and the other device's in their own colours), and the name line.
    CPlayer* focus = GetFocusPlayer();
    if (CMultiPlayerManager3* mp = MPManager()) {
        // Without a camera the display behaves as in the normal game view, so the arrows are still
        // drawn. The other functions of the display that look at the camera mode use the same
        // default.
        const int camera = m_pGVCamera ? m_pGVCamera->GetCameraMode() : CAMERAMODE_GAME;
        if (camera != CAMERAMODE_REPLAY && !replaying && state != MATCH_STATE_WALKON)
            for (int slot = 0; slot < 2; ++slot) {
                // Slot 0 is drawn in the host's colours and slot 1 in the other device's. A slot
                // that names nobody gives null, which OnPitch turns away.
                CPlayer* p = SlotPlayer(tm, mp->GetSlot(slot));
                if (OnPitch(p))
                    RenderPlayerArrow(p, slot == 0 ? kArrowDevice0 : kArrowDevice1, true);
            }
    } else if (OnPitch(focus) && !replaying && state != MATCH_STATE_WALKON) {
        // The kind chooses the arrow's picture: 0 for a player on the ball, 1 for one without it,
        // and 2 for a holder who stands offside. The offside check is left out at a throw-in and
        // applies only in participation mode 1.
        const bool holds = s.pBallOwner == focus;
        int kind = holds ? 0 : 1;
        if (holds && state != MATCH_STATE_THROWIN && ai->GetDevice()->GetParticipationMode() == 1 &&
            tm->IsPlayerOffside(focus, 0))
            kind = 2;
        RenderPlayerArrow(focus, kind, false);
    }
    // This call only notes whose name is due. RenderNameLineCaption draws it later, when it is
    // known whether the power gauge stands over the same head.
    UpdatePlayerNameLine();
}

void CGSMatchPlaying::RenderResultPanel()
{
    // The end of a period: the score with the full names, then the scorers of each side in pages
    // of three lines.
    CGraphics* g = m_pGame->GetGraphics();
    // AI() and the fonts' owner are used untested because RenderMatchInfo, which calls this, has
    // checked AI() already.
    CTeamManager* tm = AI()->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    CFont* font = m_pGame->GetFont(1);
    CFont* small = m_pGame->GetFont(0);
    Paint(m_pPauseSprite, g, kFramePanel, 38, 230);
    if (font) {
        font->DrawString(g, CDataBase::GetTeamName(tm->m_Team[0].m_iTeamID), 50, 245, CGraphics::LEFT | CGraphics::VCENTER);
        font->DrawString(g, CDataBase::GetTeamName(tm->m_Team[1].m_iTeamID), 430, 245, CGraphics::RIGHT | CGraphics::VCENTER);
        char score[32];
        std::snprintf(score, sizeof score, "%d%s%d", tm->m_Team[0].m_iGoals, StringInGame::GetText(kTextScoreSeparator),
                      tm->m_Team[1].m_iGoals);
        font->DrawString(g, score, 240, 245, CGraphics::HCENTER | CGraphics::VCENTER);
    }
    // Counted before the early return below, so the frames in which only the score shows also
    // belong to the paging count.
    ++m_nScorerFrames;
    // The scorers wait until tick 31 of the state. Penalty mode has no scorer list, and the small
    // font is needed for every line of it.
    if (s.ticksInState < 31 || m_pGame->IsPenaltyMode() || !small)
        return;
    for (int side = 0; side < 2; ++side) {
        const CTeam& team = tm->m_Team[side];
        // The score may be higher than the number of goals the team keeps records for. The clamp
        // limits the list to records that exist, so m_GoalInfo is not read past its end.
        const int goals = std::clamp<int>(team.m_iGoals, 0, int(CTeam::kMaxGoalRecords));
        // An own goal stands in the list of the side it counted for.
        const int page = Hud::ScorerPage(m_nScorerFrames, goals);
        // With four goals, page 0 starts at record 0 and shows records 0 to 2, while page 1 starts
        // at 3 and shows that one alone, because the loop below also stops at goals.
        const int first = page * Hud::kScorerLines;
        const int x0 = side ? 240 : 46;
        for (int line = 0; line < Hud::kScorerLines && first + line < goals; ++line) {
            const _TeamGoalInfo& goal = team.m_GoalInfo[first + line];
            const int y = 262 + line * 18;
            // Each line sits 18 pixels lower and 10 further left than the one before it. For side
            // 0 the row picture goes to x 56, 46 and 36, and the name, its clip window and the
            // right-hand text move by the same step.
            Paint(m_pPauseSprite, g, kFrameScorerRow, x0 - line * 10 + 10, y - 1);
            const char* name = CDataBase::GetPlayerName(static_cast<uint16_t>(goal.scorerId));
            name = name ? name : "";
            char minute[16] = "";
            // Minutes count from 1, so a goal in the first minute of the clock reads 1'. A clock
            // beyond the end of extra time leaves the minute empty.
            if (goal.clock <= CTeamManager::kExtraSecondEnd)
                std::snprintf(minute, sizeof minute, "%d'", goal.clock / CTeamManager::kClockPerMinute + 1);
            const int nameX = x0 - line * 10 + 16;
            const int width = TextWidth(small, name);
            // The name keeps a 110-pixel window and scrolls when wider.
            g->SetClip(nameX, y, 110, 18);
            const int x = m_ScorerScroll[line].Step(width, nameX, 110);
            small->DrawString(g, name, width < 110 ? nameX : x, y + 8, CGraphics::LEFT | CGraphics::VCENTER);
            // The clip has to go before the minute is drawn: the name window ends 126 pixels right
            // of the line's start, while the minute is aligned to 200.
            g->ResetClip();
            char tail[32];
            // The list belongs to the side the goal counted for, so a scorer from the other team
            // can only mean an own goal and gets that text before the minute.
            std::snprintf(tail, sizeof tail, "%s %s", goal.scorerTeam != side ? StringInGame::GetText(kTextOwnGoal) : "",
                          minute);
            small->DrawString(g, tail, x0 - line * 10 + 200, y + 8, CGraphics::RIGHT | CGraphics::VCENTER);
        }
    }
}

void CGSMatchPlaying::RenderIntro()
{
    // The walk-on: the conditions panel, then the versus bands with both teams.
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    if (s.matchState != MATCH_STATE_WALKON || m_bTraining)
        return;
    CGraphics* g = m_pGame->GetGraphics();
    CDevice* device = ai->GetDevice();
    const int steps = s.ticksInState;
    // The walk-on runs by ticksInState: 0 to 149 the conditions, 150 to 209 the versus bands, 210
    // to 519 the line-up of side 0, 520 to 939 that of side 1, and nothing from 940 on. The
    // branches below test these limits in turn, and each returns before the next part could draw.
    const int limit0 = 150, limit1 = 210;
    CFont* font = m_pGame->GetFont(2);
    CFont* small = m_pGame->GetFont(0);
    if (steps < limit0) {
        // Both clamps guard lookups: the weather indexes tables of three, and the stadium is added
        // to text 32, which gives texts 32 to 44.
        const int weather = std::clamp<int>(device->m_NewMatchInfo.weather, 0, 2);
        const int stadium = std::clamp<int>(device->m_NewMatchInfo.stadium, 0, 12);
        const int y = kHeight - 34;
        g->SetARGBColor(kPanelFill);
        g->FillRoundRect(262, y - 2, 214, 34);
        g->SetARGBColor(kHudWhite);
        Paint(m_pPauseSprite, g, WeatherIcon(weather, device->m_NewMatchInfo.night), 268, y);
        Paint(m_pPauseSprite, g, kFrameWind, 350, y);
        Paint(m_pPauseSprite, g, kFrameTemperature, 415, y);
        if (small) {
            small->DrawString(g, StringInGame::GetText(kTextWeather[weather]), 303, y + 16, CGraphics::LEFT | CGraphics::VCENTER);
            char value[16];
            std::snprintf(value, sizeof value, "%d", m_nWind);
            small->DrawString(g, value, 386, y + 16, CGraphics::LEFT | CGraphics::VCENTER);
            std::snprintf(value, sizeof value, "%d", m_nTemperature);
            small->DrawString(g, value, 468, y + 16, CGraphics::RIGHT | CGraphics::VCENTER);
        }
        Paint(m_pPauseSprite, g, kFrameStadiumTab, -1, 0);
        if (font)
            font->DrawString(g, StringInGame::GetText(kTextStadium + stadium), 10, 12, CGraphics::LEFT | CGraphics::VCENTER);
        return;
    }
    if (steps >= limit1) {
        // Each side's line-up in 13 key frames: the side, its formation, then its eleven.
        const int limit2 = 520, limit3 = 940;
        if (steps >= limit3)
            return;
        const int side = steps < limit2 ? 0 : 1;
        const int start = side ? limit2 : limit1, end = side ? limit3 : limit2;
        // Side 0 has 310 / 13 = 23 ticks for a key frame and side 1 has 420 / 13 = 32. The
        // division drops a remainder, so at tick 519 the sum is 309 / 23 = 13; the minimum holds
        // that tail on key 12, the last player, instead of asking for a frame that does not exist.
        DrawMatchIntroKeyFrame(side, std::min(12, (steps - start) / ((end - start) / 13)));
        return;
    }
    const int since = steps - limit0;
    // Both bands slide in over 30 ticks, the left one from the left and the right one from the
    // right. The offset falls evenly from 366 to 0: after 15 ticks it is 366 - 183 = 183. The
    // names and the animation between them wait until the bands have arrived.
    const int o = since < 30 ? 366 - 366 * since / 30 : 0;
    Paint(m_pPauseSprite, g, kFrameVersusLeft, -o, 55);
    Paint(m_pPauseSprite, g, kFrameVersusRight, o + 114, 210);
    if (since >= 30) {
        if (m_pVsSprite)
            m_pVsSprite->PaintAndUpdateCurrentAnimation(g, 1, 184, 113, 0, 0, 0);
        if (steps > 176)
            if (CMenuFactory* factory = m_pApp->GetMenuFactory()) {
                factory->DrawFlag(g, tm->m_Team[0].m_iTeamID, 20, 67);
                factory->DrawFlag(g, tm->m_Team[1].m_iTeamID, 413, 222);
            }
        if (CFont* big = m_pGame->GetFont(1)) {
            big->DrawString(g, CDataBase::GetTeamName(tm->m_Team[0].m_iTeamID), 78, 83, CGraphics::LEFT | CGraphics::VCENTER);
            big->DrawString(g, CDataBase::GetTeamName(tm->m_Team[1].m_iTeamID), 402, 238, CGraphics::RIGHT | CGraphics::VCENTER);
        }
    }
}

void CGSMatchPlaying::DrawMatchIntroKeyFrame(int side, int key)
{
    CTeamManager* tm = AI()->GetTeamManager();
    // The mask keeps the index at 0 or 1 for whatever number comes in.
    CTeam& team = tm->m_Team[side & 1];
    CGraphics* g = m_pGame->GetGraphics();
    CFont* font = m_pGame->GetFont(1);
    CFont* small = m_pGame->GetFont(0);
    Paint(m_pPauseSprite, g, 18, 76, 15);
    // The eleven on the formation's grid, the one being named blinking.
    const int named = key - 2;
    for (int i = 0; i < 11; ++i) {
        const CPlayer* p = team.GetPlayer(i);
        // The away side attacks to the left on this picture, as it does on the pitch at kick-off.
        const int column = side ? -p->m_BaseSpot.column : p->m_BaseSpot.column;
        // The grid of 33 columns and 21 rows is stretched over the pitch picture. A spot at column
        // 0, row 0 gives x = 16 * 326 / 33 + 76 = 234 and y = 10 * 216 / 21 + 19 = 121.
        // Multiplying before dividing keeps the integer rounding below one pixel.
        const int x = (column + 16) * 326 / 33 + 76;
        const int y = (p->m_BaseSpot.row + 10) * 216 / 21 + 9 + 10;
        // In a cycle of eight frames the named player shows picture 23 for four and his coloured
        // dot for the other four. The continue leaves the dot out, so the two are not drawn over
        // each other.
        if (i == named && (m_nFrameCounter % 8) < 4) {
            Paint(m_pPauseSprite, g, 23, x, y);
            continue;
        }
        // A dark square of 13 with a light one of 11 on top leaves a border of one pixel around
        // the dot.
        g->SetARGBColor(0xFF050B16);
        g->FillRoundRect(x - 6, y - 6, 13, 13);
        g->SetARGBColor(i == named ? 0xFFF2C230 : 0xFFFFFFFF);
        g->FillRoundRect(x - 5, y - 5, 11, 11);
    }
    g->SetARGBColor(kHudWhite);
    const int y = kHeight - 65;
    Paint(m_pPauseSprite, g, key == 0 ? kFramePanel : 32, 38, 260);
    if (!font || !small)
        return;
    if (key == 0) {
        if (CMenuFactory* factory = m_pApp->GetMenuFactory())
            factory->DrawFlag(g, team.m_iTeamID, 90, y + 2 + 7);
        font->DrawString(g, CDataBase::GetTeamName(team.m_iTeamID), 250, y + 25, CGraphics::HCENTER | CGraphics::VCENTER);
        return;
    }
    if (key == 1) {
        // The formation as its lines from the back: outfield places a few columns apart.
        int columns[10];
        for (int i = 1; i < 11; ++i)
            columns[i - 1] = team.GetPlayer(i)->m_BaseSpot.column;
        // Sorting puts the ten outfield columns in order from one end to the other, so places of
        // the same line stand next to each other. The keeper, place 0, was left out when the array
        // was filled.
        std::sort(columns, columns + 10);
        char text[48];
        int length = 0, count = 1;
        for (int i = 1; i <= 10; ++i) {
            // A gap of three or more columns starts a new line. Columns -10, -10, -9, -9, 0, 0, 1,
            // 8, 8, 9 give 4-3-3. Each column is compared with its neighbour and not with the
            // start of the line, so 0, 2, 4, 6 counts as one line. Testing i == 10 first closes
            // the last line and keeps columns[10] from being read.
            if (i == 10 || columns[i] - columns[i - 1] >= 3) {
                // The return value moves the write position, and a length of 0 tells the first
                // number, which takes no dash. Even ten lines of one player need only 19
                // characters, so the buffer of 48 is not filled.
                length += std::snprintf(text + length, sizeof text - size_t(length), "%s%d", length ? "-" : "", count);
                count = 1;
            } else {
                ++count;
            }
        }
        char line[96];
        std::snprintf(line, sizeof line, "%s  %s", StringInGame::GetText(331), text);
        font->DrawString(g, line, 240, y + 25, CGraphics::HCENTER | CGraphics::VCENTER);
        return;
    }
    // Keys 2 to 12 already give 0 to 10; the clamp matters only if a caller passes a key outside
    // that range.
    const CPlayer* p = team.GetPlayer(std::clamp(named, 0, 10));
    small->DrawString(g, FormationPositionText(team, p), 60, y + 25, CGraphics::LEFT | CGraphics::VCENTER);
    font->DrawString(g, PlayerName(p), 100, y + 25, CGraphics::LEFT | CGraphics::VCENTER);
    if (p->m_pDataBase) {
        char age[48];
        // Language 1 sets a space before the colon; the other languages do not.
        std::snprintf(age, sizeof age, m_pGame->GetLanguageIndex() == 1 ? "%s : %d" : "%s: %d",
                      StringInGame::GetText(kTextAge), p->m_pDataBase->age);
        small->DrawString(g, age, kWidth - 60, y + 25, CGraphics::RIGHT | CGraphics::VCENTER);
    }
}

void CGSMatchPlaying::RenderVirtualPad()
{
    // The touch stick and the two buttons, for a player who plays with his fingers.
    CAIManager* ai = AI();
    CTouchScreen* ts = m_pGame->GetTouchScreen();
    if (!ts || !m_pPadSprite || !m_pPadSprite->GetFrameCount())
        return;
    const _TeamShareStatus& s = ai->GetTeamManager()->m_ShareStatus;
    const int state = s.matchState;
    const int camera = m_pGVCamera ? m_pGVCamera->GetCameraMode() : CAMERAMODE_GAME;
    CDevice* device = ai->GetDevice();
    // Only the picture is held back in these scenes. Nothing here switches the touch zones off, so
    // input that must be ignored has to be ignored where it is read.
    if (device->GetParticipationMode() == 2 || m_nReplayInterface != 0 || m_eState != STATE_RUNNING ||
        state == MATCH_STATE_PERIODEND || state == MATCH_STATE_CARD || state == MATCH_STATE_HANDOVER ||
        state == MATCH_STATE_HIGHLIGHTS || state == MATCH_STATE_WALKON || camera == CAMERAMODE_CELEBRATE ||
        camera == CAMERAMODE_REPLAY || ai->IsReplaying() || device->GetTrainingState() == TRAINING_STATE_TUTORIAL_INTRO ||
        s.substitutionDone)
        return;
    // A throw-in taken by the local side is thrown with a gesture instead.
    if (state == MATCH_STATE_THROWIN && s.pRestartTaker && Side(s.pRestartTaker) == OfflineUserSide())
        return;
    // Only once a finger has used the touch controls: a keyboard player sees the pitch clear.
    if (!ts->IsPadPlaced() && !ts->IsZonePressed(TOUCH_A) && !ts->IsZonePressed(TOUCH_B))
        return;
    CGraphics* g = m_pGame->GetGraphics();
    // The pad's pictures are placed by their corner, so 49 is taken off to bring the base over the
    // centre of the stick, and 31 and 30 do the same for the knob.
    m_pPadSprite->PaintFrame(g, kPadBase, ts->GetPadCenterX() - 49, ts->GetPadCenterY() - 49);
    // A held button plays its animation and a free one shows a still picture at the same spot. The
    // positions are repeated in both branches and must be changed together.
    if (ts->IsZonePressed(TOUCH_A))
        m_pPadSprite->PaintAndUpdateCurrentAnimation(g, 0, 301, 243, 0, 0, 0);
    else
        m_pPadSprite->PaintFrame(g, kPadButtonA, 301, 243);
    if (ts->IsZonePressed(TOUCH_B))
        m_pPadSprite->PaintAndUpdateCurrentAnimation(g, 1, 402, 243, 0, 0, 0);
    else
        m_pPadSprite->PaintFrame(g, kPadButtonB, 402, 243);
    // The knob comes last so that it lies on top of the base.
    m_pPadSprite->PaintFrame(g, kPadKnob, ts->GetPadKnobX() - 31, ts->GetPadKnobY() - 30);
}

// ---- players' heads: arrows and names -----------------------------------------------------------

void CGSMatchPlaying::GetArrowAnimInfo(const CPlayer* player, int& side, int& x, int& y) const
{
    // The coordinates start at -100, -100, and every early return leaves them so. Callers
    // recognise a player who cannot be placed by testing both values, because side is 0 in that
    // case too.
    side = 0;
    x = y = -100;
    const CAnimationManager* renderer = Renderer();
    if (!renderer || !player)
        return;
    // The visibility records have the same index as the bound players, so the player's index has
    // to be found first. One who is not bound to a model has no record and stays out of sight.
    int index = -1;
    for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i)
        if (renderer->GetBoundPlayer(i) == player)
            index = i;
    if (index < 0)
        return;
    const SVisibility& vis = renderer->GetPlayerVisibility(index);
    if (!vis.inRange)
        return;
    // Left and right are tested before top and bottom, and the vertical position is still worked
    // out for a player beyond a side edge, so the arrow there can follow his height.
    if (vis.outside & M3DVIS_LEFT) {
        x = 0;
        side = 3;
    } else if (vis.outside & M3DVIS_RIGHT) {
        x = kWidth - 1;
        side = 1;
    } else {
        // The horizontal position is counted from the middle of the screen in units one and a half
        // times finer than its pixels: 150 becomes 100 + 239 = 339.
        x = int(vis.screenX / 1.5) + (kWidth - 1) / 2;
    }
    // Above the top is reported only when no side edge has been set, so a player beyond a corner
    // counts as left or right. Below the bottom has no side value of its own: side stays 0 and y
    // becomes 319.
    if (vis.outside & M3DVIS_TOP) {
        y = 4;
        if (side == 0)
            side = 2;
    } else if (vis.outside & M3DVIS_BOTTOM) {
        y = kHeight - 1;
    } else {
        // The point is raised to head height by an amount that shrinks with distance: 120000 /
        // (3000 / 1.5) = 60 pixels at depth 3000 and 30 at depth 6000. A depth of 0 or less is
        // replaced by 1 to avoid a division by zero.
        const double depth = vis.depth > 0 ? vis.depth : 1;
        y = vis.screenY + (kHeight - 1) / 2 - int(120000.0 / (depth / 1.5));
    }
}

void CGSMatchPlaying::RenderPlayerArrow(const CPlayer* player, int kind, bool remote)
{
    CAIManager* ai = AI();
    if (!m_pArrowSprite || ai->GetTeamManager()->m_ShareStatus.substitutionDone ||
        ai->GetDevice()->GetParticipationMode() == 2)
        return;
    // The position is needed before the kind, because the second device has different markers at
    // an edge and over a head. Its kind becomes 69 - 66 = 3 or 65 - 71 = -6, and adding the base
    // frame below then gives 69 or 65.
    int side = 0, x = 0, y = 0;
    GetArrowAnimInfo(player, side, x, y);
    if (x == -100 && y == -100)
        return;
    // The host's player wears the usual marker; the other device's its own (frames 65 and 69).
    if (remote && kind == kArrowDevice0)
        kind = 0;
    else if (remote && kind == kArrowDevice1)
        kind = side == 1 || side == 3 ? kArrowEdge1 - kArrowEdge : kArrowOver1 - kArrowOver;
    CGraphics* g = m_pGame->GetGraphics();
    if (side == 1 || side == 3) {
        // At an edge the arrow points out of the screen, towards him.
        const int ey = std::clamp(y, 12, kHeight - 12);
        // The sheet holds the arrow for the right edge only; the left edge uses it mirrored. The
        // height is kept within 12 to 308 so that the picture is not cut at a corner.
        Paint(m_pArrowSprite, g, kArrowEdge + kind, side == 1 ? kWidth - 2 : 1, ey, side == 3 ? ASprite::FLAG_MIRROR_H : 0);
        return;
    }
    // This also takes in a player who is on screen but so near the top, y below 18, that the
    // normal arrow would not fit above his head.
    if (y - 4 < 14) {
        // Above the top: the arrow turns to point up at him.
        Paint(m_pArrowSprite, g, kArrowOver + kind, std::max(x, 8), 2, ASprite::FLAG_MIRROR_V);
        return;
    }
    Paint(m_pArrowSprite, g, kArrowOver + kind, x, y - 4);
}

void CGSMatchPlaying::RenderPlayerNameOnHead(const CPlayer* player)
{
    CFont* font = m_pGame->GetFont(0);
    if (!font)
        return;
    int side = 0, x = 0, y = 0;
    GetArrowAnimInfo(player, side, x, y);
    // A name is drawn only over a head that is on screen: an edge arrow carries none.
    if (side != 0 || (x == -100 && y == -100))
        return;
    // The text ends 20 pixels above the head, higher than the arrow that RenderPlayerArrow puts at
    // y - 4.
    font->DrawString(m_pGame->GetGraphics(), PlayerName(player), x, y - 6 - 14, CGraphics::HCENTER | CGraphics::BOTTOM);
}

void CGSMatchPlaying::UpdatePlayerNameLine()
{
    CAIManager* ai = AI();
    const _TeamShareStatus& s = ai->GetTeamManager()->m_ShareStatus;
    const int state = s.matchState;
    // In these scenes the name line is not updated at all, so it keeps its last holder and its
    // counts and goes on from there afterwards. Outside open play the restart must also have
    // passed placement state 2.
    if (state == MATCH_STATE_GOALKICK || state == MATCH_STATE_OFFSIDE || state == MATCH_STATE_PENALTY ||
        state == MATCH_STATE_PERIODEND || state == MATCH_STATE_WALKON || s.period == PERIOD_SHOOTOUT || ai->IsReplaying() ||
        ai->IsPaused() || !(s.placementState > 2 || state == MATCH_STATE_OPENPLAY))
        return;
    const CPlayer* holder = s.pBallOwner;
    // Update answers true when the holder's name is due to be spoken. The caption is asked for
    // separately by TakeCaption below, so a name without a recording can still be shown.
    if (m_NameLine.Update(holder, state == MATCH_STATE_OPENPLAY)) {
        int count = 0;
        const int entry = Hud::FindSoundIndex(kcNameList, kSndNameCount, PlayerName(holder), count);
        if (entry >= 0 && count > 0) {
            // A name can have several recordings in a row: the search gives the first entry and
            // their count, and count - 1 is the highest step from there. The minimum further down
            // keeps the sum inside the table. The number is drawn even without a sound manager, so
            // the generator moves on in the same way with and without sound.
            const int variant = XorShift32UpTo(m_uCueRandom, count - 1);
            if (CSoundManager* sound = m_pGame->GetSoundManager())
                sound->PlayStream(kSndNameFirst + kcNameIndexList[std::min(entry + variant, kSndNameCount - 1)], 0);
        }
    }
    if (m_NameLine.TakeCaption())
        m_pCaptionPlayer = static_cast<const CPlayer*>(m_NameLine.last);
}

void CGSMatchPlaying::RenderNameLineCaption()
{
    // The noted player is cleared as soon as he is read, so a caption lasts one frame unless
    // UpdatePlayerNameLine asks for it again.
    const CPlayer* player = m_pCaptionPlayer;
    m_pCaptionPlayer = nullptr;
    if (!player)
        return;
    // RenderPowerGauge records whom it drew over, so it has to run before this in the frame.
    // EndCaption stops the whole caption, so the name does not come back when the gauge
    // disappears.
    if (player == m_pGaugeShownOver)
        m_NameLine.EndCaption();
    else
        RenderPlayerNameOnHead(player);
}

// ---- commentary --------------------------------------------------------------------------------

void CGSMatchPlaying::RenderSpeakerComments()
{
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    const int request = tm->m_ShareStatus.commentId;
    // While the replay controls are up the request is left as it is and its frames are not
    // counted, so the comment continues after them.
    if (request == -1 || m_nReplayInterface != 0)
        return;
    // The frame count restarts only when the id changes. Repeating the same request while it is
    // still showing does not start its banner and sounds again.
    if (request != m_nCommentId) {
        m_nCommentId = request;
        m_nCommentFrames = 0;
    }
    DrawComments(request);
}

void CGSMatchPlaying::DrawComments(int id)
{
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    _TeamShareStatus& s = tm->m_ShareStatus;
    // Counted before any of the returns below, so a comment ages even while its picture is missing
    // or the scene does not suit it.
    const int count = m_nCommentFrames++;
    if (s.matchState == MATCH_STATE_CARD) {
        // The card's colour: the carded side is the opponent of the team the scene concerns.
        const CTeam* carded = s.pRestartTeam ? &tm->m_Team[s.pRestartTeam->m_iSide ^ 1] : nullptr;
        // Only the local id changes. m_nCommentId keeps the number that was requested, because
        // RenderSpeakerComments compares against it and would otherwise restart the comment on
        // each frame. Without a restart team the colour is taken as 1.
        id = Hud::CardComment(id, carded ? carded->m_iLastCardColour : 1);
    }
    // The banner disappears at the hide frame, but the request lives on until the clear frame.
    // Both ids must then go to -1: if only the state's own were cleared, the next call would see
    // the old request as a new one and start it from frame 0.
    if (Hud::CaptionFrame(id) < 0 || count >= Hud::kCommentHideFrame) {
        if (count > Hud::kCommentClearFrame) {
            m_nCommentId = -1;
            s.commentId = -1;
        }
        return;
    }
    // The count has already moved on here, so a comment whose scene does not fit at frame 20 or 45
    // loses the sound of that frame.
    if (!Hud::CommentFitsState(id, s.matchState))
        return;
    CSoundManager* sound = m_pGame->GetSoundManager();
    // Testing for exactly one frame makes the sound start once in a comment's life. The id is the
    // one after the card's colour was applied, and its sound does not depend on whether the
    // banner's picture was loaded.
    if (sound && count == 20) {
        switch (id) {
        // The sound follows the score of side 0: one for being behind, the other for being ahead
        // or level.
        case 4: sound->PlayBankSound(tm->m_Team[0].m_iGoals < tm->m_Team[1].m_iGoals ? 131 : 143); break;
        case 5: sound->PlayStream(92 + XorShift32UpTo(m_uCueRandom, 1), 0); break;
        case 7:
            // Stream 0 is stopped first, so that this comment replaces what is still being said
            // there, such as a player's name from UpdatePlayerNameLine.
            sound->StopStream(0);
            sound->PlayStream(37 + XorShift32UpTo(m_uCueRandom, 1), 0);
            break;
        case 8:
            sound->StopStream(0);
            sound->PlayStream(21, 0);
            break;
        case 9:
            sound->StopStream(0);
            sound->PlayStream(109 + XorShift32UpTo(m_uCueRandom, 1), 0);
            break;
        default: break;
        }
    }
    // A second line follows 25 frames after the first cue, and only for comments 0 and 4.
    if (sound && count == 45) {
        if (id == 0)
            sound->PlayStream(60 + XorShift32UpTo(m_uCueRandom, 2), 0);
        else if (id == 4)
            sound->PlayStream(32 + XorShift32UpTo(m_uCueRandom, 3), 0);
    }
    CGraphics* g = m_pGame->GetGraphics();
    // The reload happens only when a sheet is already there; one that is missing is not tried
    // again on every frame.
    if (m_pCaptionSprite && m_nCaptionLanguage != m_pGame->GetLanguageIndex())
        LoadCaptionSprite();
    if (!m_pCaptionSprite || !g)
        return;
    if (!ai->IsReplaying() && !m_pGame->IsPenaltyMode())
        g->SetARGBColor(kHudWhite);
    // The offset comes from the age of the comment and moves the banner sideways around the
    // screen's middle, so the slide needs no position of its own to be remembered.
    const int offset = Hud::BannerOffset(count, kWidth);
    Paint(m_pCaptionSprite, g, Hud::CaptionFrame(id), kWidth / 2 + offset, kHeight / 2 - 60);
}

void CGSMatchPlaying::RenderCommentBanner() { RenderSpeakerComments(); }

// ---- radar, power gauge, panels ----------------------------------------------------------------

void CGSMatchPlaying::UpdateRadar(CPlayer*)
{
    CAIManager* ai = AI();
    CAnimationStore* store = ai ? ai->GetAnimationManager() : nullptr;
    if (!store)
        return;
    const int left = RadarLeft(), top = RadarTop();
    // The centre spot of the pitch falls on 180 + 45 = 225 and 253 + 28 = 281, and the positions
    // are added to it with their sign.
    const int midX = left + kRadarW / 2, midY = top + kRadarH / 2;
    auto place = [&](const int32_t* r, int side, int* out) {
        // A position of 4224 along the pitch gives 4224 / 16 = 264, then 264 * 90 / 1056 = 22, so
        // x is 247. That lies in quarter 2, whose shift of 3 makes it 250 for side 0 and 251 for
        // side 1.
        int x = midX + (r[0] / 16) * kRadarW / 1056;
        const int y = midY + (r[2] / 16) * kRadarH / 672;
        // The field's quarters are drawn a pixel or so apart; side 1's dots sit a pixel right.
        const int quarter = std::clamp((x - left) * 4 / kRadarW, 0, 3);
        static const int kQuarterShift[4] = {1, -1, 3, 0};
        x += kQuarterShift[quarter] + (side == 1 ? 1 : 0);
        // A last limit after the shifts keeps the dots two pixels inside the radar, x 182 to 268
        // and y 255 to 308, however far off the pitch a player or the ball is.
        out[0] = std::clamp(x, left + 2, left + kRadarW - 2);
        out[1] = std::clamp(y, top + 2, top + kRadarH - 2);
    };
    for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i) {
        const CPlayer* p = store->GetBoundPlayer(i);
        // The first eleven bound players are side 0 and the next eleven side 1, hence i / 11. An
        // empty place keeps its old point, which does no harm in RenderRadar because that skips
        // places without a player.
        if (p)
            place(p->m_Animation.renderPosition, i / 11, m_RadarPoint[i]);
    }
    // The ball uses the same scaling and the same quarter shifts as side 0, so it stays in line
    // with the dots around it.
    if (CFootBall* ball = ai->GetFootBall())
        place(ball->m_RenderPosition, 0, m_RadarPoint[kRadarBall]);
}

void CGSMatchPlaying::RenderRadar()
{
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    const int state = s.matchState;
    const int camera = m_pGVCamera ? m_pGVCamera->GetCameraMode() : CAMERAMODE_GAME;
    if (!m_pPauseSprite || s.substitutionDone || state == MATCH_STATE_PENALTY || state == MATCH_STATE_PERIODEND ||
        state == MATCH_STATE_HANDOVER || state == MATCH_STATE_WALKON || s.period == PERIOD_SHOOTOUT ||
        camera == CAMERAMODE_CELEBRATE || camera == CAMERAMODE_REPLAY)
        return;
    CGraphics* g = m_pGame->GetGraphics();
    CAnimationStore* store = ai->GetAnimationManager();
    CDevice* device = ai->GetDevice();
    Paint(m_pPauseSprite, g, kFrameRadar, RadarLeft() - 1, RadarTop());
    // Each side's dots in its shirt colour; when both sides would look alike the away side takes
    // its second colour, and if that still matches the home side takes its own.
    int colour[2], second[2];
    for (int side = 0; side < 2; ++side) {
        const _TeamDataBase& r = tm->m_Team[side].m_TeamDataBase;
        const bool kitB = (device->m_NewMatchInfo.kit[side] & 1) != 0;
        // The mask leaves 0 to 15, so the dot's frame stays within 110 to 125.
        colour[side] = (kitB ? r.kitBColour : r.kitAColour) & 15;
        second[side] = (kitB ? r.kitBSecond : r.kitASecond) & 15;
    }
    // If the home colours are 3 and 5 and the away ones 3 and 3, the away side's second colour
    // still matches, so the home side changes to 5. If the away second colour were 7, the home
    // side would keep 3.
    if (colour[0] == colour[1]) {
        colour[1] = second[1];
        if (colour[0] == colour[1])
            colour[0] = second[0];
    }
    // Outside participation mode 1 there is no focus, so all the players get ordinary dots. The
    // null cannot match a player below, since OnPitch has already turned null away.
    const CPlayer* focus = device->GetParticipationMode() == 1 ? GetFocusPlayer() : nullptr;
    const int gameMode = device->GetGameMode();
    for (int i = 0; i < CAnimationStore::kBoundPlayers; ++i) {
        const CPlayer* p = store->GetBoundPlayer(i);
        if (!OnPitch(p))
            continue;
        const int side = i / 11;
        // In game mode 5 only the goalkeeper of side 1 is shown.
        if (gameMode == 5 && side == 1 && !p->IsGK())
            continue;
        if (p == focus)
            m_pPauseSprite->PaintAndUpdateCurrentAnimation(g, kSlotRadarHero, m_RadarPoint[i][0], m_RadarPoint[i][1], 0, 0, 0);
        else
            Paint(m_pPauseSprite, g, kFrameRadarDot + colour[side], m_RadarPoint[i][0], m_RadarPoint[i][1]);
    }
    // Drawn after the players, so the ball is not hidden under the dot of whoever has it.
    m_pPauseSprite->PaintAndUpdateCurrentAnimation(g, kSlotRadarBall, m_RadarPoint[kRadarBall][0],
                                                   m_RadarPoint[kRadarBall][1], 0, 0, 0);
}

void CGSMatchPlaying::RenderPowerGauge()
{
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    const int state = s.matchState;
    const int camera = m_pGVCamera ? m_pGVCamera->GetCameraMode() : CAMERAMODE_GAME;
    CPlayer* focus = GetFocusPlayer();
    // A multiplayer client runs no gauges of its own: its footballer's gauge comes from the host.
    CMultiPlayerManager3* mp = MPManager();
    const bool client = mp && !mp->IsHost();
    if (state == MATCH_STATE_GOAL || state == MATCH_STATE_THROWIN || state == MATCH_STATE_PERIODEND ||
        state == MATCH_STATE_HANDOVER || state == MATCH_STATE_WALKON || state == 16 ||
        (state == MATCH_STATE_OPENPLAY && s.period == PERIOD_SHOOTOUT) || camera == CAMERAMODE_REPLAY || !focus ||
        (state == MATCH_STATE_PENALTY && s.pBallOwner && Side(s.pBallOwner) != Side(focus)) ||
        (focus->IsGK() && s.pBallOwner == focus)) {
        // The gauge is told that nothing is charging instead of being left alone, so a charge from
        // before the scene cannot stay up and the value it holds can run out. The focus may be
        // null here.
        m_Gauge.Update(focus, false, 0);
        return;
    }
    int side = 0, x = 0, y = 0;
    GetArrowAnimInfo(focus, side, x, y);
    // Side 0 alone is not enough, because a player who could not be placed has side 0 as well; the
    // x of -100 tells the two apart.
    const bool onScreen = side == 0 && x != -100;
    const int fs = Side(focus);
    // The player a pass is on its way to counts as having the ball, so a first-time kick charged
    // before it arrives also shows. The test of fs keeps a player without a team from indexing the
    // receivers with -1.
    const bool withBall = s.pBallOwner == focus || (fs >= 0 && s.pBallReceiver[fs] == focus);
    CActionPowerGuage* gauge = focus->m_pInput ? focus->m_pInput->GetPowerGuage() : nullptr;
    // On a client a set piece's taker gauge comes with the restart's messages, open play's with
    // the snapshots; a penalty's is charged on this device (and reported back by the host).
    const bool placed = state != MATCH_STATE_OPENPLAY;
    // -1 means the power does not come from a client's own penalty. Any other value, 0 included,
    // takes precedence over the host's numbers in the choices below.
    int penalty = -1;
    if (client && state == MATCH_STATE_PENALTY && mp->IsCurrentMPState(MPM3_STATE_PENALTY))
        penalty = static_cast<CMPM3State_Penalty*>(mp->GetCurMPState())->OwnGaugePower();
    // The source is chosen in this order: the client's own penalty, then the host's figures
    // (kickerAim at a set piece, remoteGauge in open play), then the player's own gauge. The same
    // order is repeated for the kind and the power and must stay the same in all three.
    const bool charging = penalty >= 0 ? penalty > 0
                          : client     ? (placed ? s.kickerAim[2] : s.remoteGauge.charging) != 0
                                       : gauge && gauge->IsCharging();
    if (withBall && onScreen && charging) {
        // The last branch uses gauge without a test because charging is already false there when
        // gauge is null. The cast to 16 bits drops a sign that may have been spread into the upper
        // bits, so a kind such as 0x8001 still compares equal.
        const int kind = penalty >= 0 ? int(POWERGUAGE_SHOOT)
                         : client     ? (placed ? int(uint16_t(s.kickerAim[1])) : s.remoteGauge.kind)
                                      : gauge->GetResult().kind;
        const int power = penalty >= 0 ? penalty
                          : client     ? (placed ? s.kickerAim[0] : s.remoteGauge.power)
                                       : gauge->GetResult().power;
        const bool never = kind == POWERGUAGE_SHORTPASS || kind == 0x8001 || kind == POWERGUAGE_CROSS;
        const bool setPieceHold = (kind == 4 && (state == MATCH_STATE_THROWIN || state == MATCH_STATE_CORNERKICK)) ||
                                  ((kind == 1 || kind == 4 || kind == 0x8002) &&
                                   (state == MATCH_STATE_GOAL || state == MATCH_STATE_KICKOFF));
        // For the excluded kinds Update is not called at all, so the gauge keeps what it had in
        // the last frame. That differs from the branch below, which tells it that the charge is
        // over.
        if (!never && !setPieceHold)
            m_Gauge.Update(focus, true, power);
    } else {
        m_Gauge.Update(focus, false, 0);
    }
    if (m_Gauge.value == 0 || !onScreen)
        return;
    CGraphics* g = m_pGame->GetGraphics();
    // Left for RenderNameLineCaption, which gives up the name over this head.
    m_pGaugeShownOver = focus;
    Paint(m_pPauseSprite, g, kFrameGaugeBack, x - 20, y - 30);
    // The fill picture is always drawn whole and the clip cuts it to the charge, so the pattern in
    // it does not stretch. The clip must be reset, or later drawing would be cut to this strip.
    g->SetClip(x - 20, y - 30, m_Gauge.FillWidth(), 10);
    Paint(m_pPauseSprite, g, kFrameGaugeFill, x - 20, y - 30);
    g->ResetClip();
}

void CGSMatchPlaying::RenderSpeedControl()
{
    // A watched computer match: slower and faster buttons with the ticks run per frame between.
    CGraphics* g = m_pGame->GetGraphics();
    CAIManager* ai = AI();
    if (!g || !ai)
        return;
    // The shoot-out board takes this corner.
    if (ai->GetTeamManager()->m_ShareStatus.period == PERIOD_SHOOTOUT || m_pGame->IsPenaltyMode())
        return;
    CTouchScreen* ts = m_pGame->GetTouchScreen();
    // The zones only change the buttons' look here. Without a touch screen both are drawn as not
    // pressed.
    const bool slower = ts && ts->IsZonePressed(TOUCH_CVC_SLOWER);
    const bool faster = ts && ts->IsZonePressed(TOUCH_CVC_FASTER);
    Paint(m_pPauseSprite, g, kFrameSpeedPanel, 370, 5);
    Paint(m_pPauseSprite, g, slower ? kFrameSlowerPressed : kFrameSlower, 375, 5);
    Paint(m_pPauseSprite, g, faster ? kFrameFasterPressed : kFrameFaster, 450, 5);
    if (CFont* font = m_pGame->GetFont(3)) {
        char ratio[8];
        std::snprintf(ratio, sizeof ratio, "x%d", ai->GetCvCUpdateRatio());
        font->DrawString(g, ratio, 423, 22, CGraphics::HCENTER | CGraphics::VCENTER);
    }
}

void CGSMatchPlaying::RenderPlayerPanel()
{
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    const int state = s.matchState;
    if (state == MATCH_STATE_PERIODEND || state == MATCH_STATE_HANDOVER || state == MATCH_STATE_WALKON || ai->IsPaused())
        return;
    if (state == MATCH_STATE_PENALTY || s.period == PERIOD_SHOOTOUT) {
        // The taker named by the restart comes first; the ball's owner is used when there is none.
        // RenderPenaltyTaker turns away a null.
        RenderPenaltyTaker(s.pRestartTaker ? s.pRestartTaker : s.pBallOwner);
        return;
    }
    const CPlayer* player = GetFocusPlayer();
    const int camera = m_pGVCamera ? m_pGVCamera->GetCameraMode() : CAMERAMODE_GAME;
    // Under the replay camera the player in control is not the one being watched, so the panel
    // names the goal's scorer or, without one, the player caught offside.
    if (camera == CAMERAMODE_REPLAY)
        player = s.pGoalScorer ? s.pGoalScorer : s.pOffsidePlayer;
    // While an event card is up it already names a player along the bottom, so this panel gives
    // way to it.
    if (!OnPitch(player) || ai->IsReplaying() || m_pEventPlayer)
        return;
    const int gameMode = ai->GetDevice()->GetGameMode();
    // Training and game mode 5 show the panel for players of side 0 only.
    if (Side(player) != 0 && (m_bTraining || gameMode == 5))
        return;
    CGraphics* g = m_pGame->GetGraphics();
    Paint(m_pPauseSprite, g, kFramePlayerPanel, 367, 6);
    CTeam* team = player->m_pTeam;
    // The five levels are 16 pixels apart: level 3 puts the marker at 377 + 48 = 425. A player
    // without a team gets the middle level, 2.
    const int mentality = std::clamp(team ? team->GetTeamMentality() : 2, 0, 4);
    Paint(m_pPauseSprite, g, kFrameMentality, 377 + mentality * 16, 8);
    Paint(m_pPauseSprite, g, kFrameStaminaBack, 367, 14);
    // What he can still sprint, over the pale room his tiredness leaves.
    const int room = std::clamp(100 - player->GetCurrentFatigue(), 1, 100);
    const int stamina = player->m_pFatigue ? std::clamp(player->m_pFatigue->sprintReserve / 500, 0, room) : room;
    g->SetARGBColor(0x63FFFFFF);
    g->FillRect(367, 15, room, 4);
    g->SetARGBColor(kHudWhite);
    g->SetClip(367, 14, stamina, 6);
    Paint(m_pPauseSprite, g, kFrameStamina, 367, 14);
    g->ResetClip();
    if (CFont* font = m_pGame->GetFont(0)) {
        // A long name first shortens in whole words; only a name still too wide scrolls.
        char name[kDBNameLength + 1];
        // Copied because AbbreviateName edits the text in place, and PlayerName's own buffer is
        // shared with the other callers.
        std::snprintf(name, sizeof name, "%s", PlayerName(player));
        MenuStyle::AbbreviateName(font, name, 89);
        // Measured after the shortening, since the width decides whether the name has to scroll in
        // its window of 90.
        const int width = TextWidth(font, name);
        g->SetClip(372, 20, 90, 16);
        const int x = m_PanelScroll.Step(width, 372, 90);
        font->DrawString(g, name, x, 28, CGraphics::LEFT | CGraphics::VCENTER);
        g->ResetClip();
    }
}

void CGSMatchPlaying::RenderPenaltyTaker(const CPlayer* player)
{
    // The penalty taker's plate: his name, then his age and height.
    if (!OnPitch(player) || AI()->IsReplaying())
        return;
    CGraphics* g = m_pGame->GetGraphics();
    CFont* font = m_pGame->GetFont(0);
    Paint(m_pReplaySprite, g, kReplayTakerPlate, 54, 40);
    if (!font)
        return;
    char name[kDBNameLength + 1];
    std::snprintf(name, sizeof name, "%s", PlayerName(player));
    // The name is shortened to 72 pixels although the window has 80, so one that could be
    // shortened enough stands still; only a width of 80 or more takes its position from the
    // scroll.
    MenuStyle::AbbreviateName(font, name, 72);
    const int width = TextWidth(font, name);
    g->SetClip(60, 40, 80, 20);
    const int x = m_PenaltyScroll.Step(width, 60, 80);
    font->DrawString(g, name, width < 80 ? 60 : x, 50, CGraphics::LEFT | CGraphics::VCENTER);
    g->ResetClip();
    if (player->m_pDataBase) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %d  %s %d %s", StringInGame::GetText(kTextAge), player->m_pDataBase->age,
                      StringInGame::GetText(kTextHeight), player->m_pDataBase->height,
                      StringInGame::GetText(kTextCentimetres));
        font->DrawString(g, line, 250, 50, CGraphics::RIGHT | CGraphics::VCENTER);
    }
}

// ---- event card, substitutions, tips, the pass arrow -------------------------------------------

void CGSMatchPlaying::UpdateEventCard()
{
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    // A new announcement picks the card's player and the scene it belongs to.
    const int id = s.commentId;
    const CPlayer* player = nullptr;
    // These start so that an id with no card, or an event without a known player, changes nothing:
    // the player stays null and the test below fails.
    int expected = -1, card = 0;
    if (id == 3 || id == 34) {
        player = s.pGoalScorer;
        expected = MATCH_STATE_GOAL;
    } else if (id == 6) {
        player = s.pOffsidePlayer;
        expected = MATCH_STATE_OFFSIDE;
    } else if ((id >= 10 && id <= 13) || (id >= 28 && id <= 33)) {
        const CTeam* fouled = s.pRestartTeam;
        const CTeam* fouler = fouled ? &tm->m_Team[fouled->m_iSide ^ 1] : nullptr;
        // The restart belongs to the fouled team, so the card is looked up on the other side. An
        // index outside the eleven leaves the player null, and no new card is then taken up.
        if (fouler && fouler->m_iCardPlayerIndex >= 0 && fouler->m_iCardPlayerIndex < 11)
            player = const_cast<CTeam*>(fouler)->GetPlayer(fouler->m_iCardPlayerIndex);
        card = fouler ? fouler->m_iLastCardColour : 0;
        expected = MATCH_STATE_CARD;
    } else if (id == 15) {
        player = s.pLastKicker;
        expected = MATCH_STATE_GOALKICK;
    }
    // The scene must match as well, because an announcement can outlast the state it was made for.
    // When it ends first, the card already remembered stays until the test below drops it.
    if (player && expected == s.matchState) {
        m_pEventPlayer = player;
        m_nEventState = expected;
        m_nEventCard = card;
    }
    // The card shows only while placement is in the scene-over state. A player picked earlier in
    // the scene is therefore dropped again in the same call and picked anew on the next frame
    // while the announcement lasts. Dropping him also brings the player panel back.
    if (!m_pEventPlayer || s.matchState != m_nEventState || s.placementState != PLACEMENT_STATE_SCENEOVER)
        m_pEventPlayer = nullptr;
}

void CGSMatchPlaying::RenderEventCard()
{
    if (!m_pEventPlayer)
        return;
    const _TeamShareStatus& s = AI()->GetTeamManager()->m_ShareStatus;
    CGraphics* g = m_pGame->GetGraphics();
    Paint(m_pPauseSprite, g, kFramePanel, 38, kHeight - 55);
    char minute[16];
    // Minutes count from 1 and have at least two digits, so the first minute reads 01'. The limit
    // of 999 keeps the text short.
    std::snprintf(minute, sizeof minute, "%02d'", std::min(s.clock / CTeamManager::kClockPerMinute + 1, 999));
    if (CFont* font = m_pGame->GetFont(0)) {
        const CTeam* team = m_pEventPlayer->m_pTeam;
        if (team)
            font->DrawString(g, TeamShortName(*team), 50, kHeight - 40, CGraphics::LEFT | CGraphics::VCENTER);
        font->DrawString(g, minute, 172, kHeight - 40, CGraphics::RIGHT | CGraphics::VCENTER);
        if (team)
            font->DrawString(g, FormationPositionText(const_cast<CTeam&>(*team), m_pEventPlayer), 190, kHeight - 40,
                             CGraphics::LEFT | CGraphics::VCENTER);
        // The name moves 10 pixels to the left when a card is shown, to leave room for the picture
        // at x 390.
        font->DrawString(g, PlayerName(m_pEventPlayer), m_nEventCard ? 300 : 310, kHeight - 40,
                         CGraphics::HCENTER | CGraphics::VCENTER);
    }
    if (m_nEventCard)
        Paint(m_pPauseSprite, g, m_nEventCard == 2 ? kFrameRedCard : kFrameYellowCard, 390, kHeight - 47);
}

void CGSMatchPlaying::RenderSubstitutionPanel()
{
    // The substitutions just made, one a second from the second second of the stoppage: the
    // side, the player going off and the one coming on. The panel only reads the team manager's
    // flag: the match clears it itself, so a match drawn or not plays the same.
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    // Ticks 120 to 179 give 0, the first substitution, and 180 to 239 give 1, the second. Before
    // tick 120 the value is negative and nothing shows.
    const int shown = s.ticksInState / 60 - 2;
    if (shown < 0)
        return;
    int found = 0, side = -1, place = -1;
    for (int sd = 0; sd < 2 && side < 0; ++sd)
        for (int i = 0; i < 11 && side < 0; ++i) {
            const int32_t* log = tm->m_SubstitutionLog[sd][i];
            // Each place of the eleven logs a pair of squad indices, the player going off and the
            // one coming on. Equal numbers mean no change there, and indices outside the squad are
            // skipped because both are used below to read the player records.
            if (log[0] == log[1] || log[0] < 0 || log[0] >= CTeam::kSquadSize || log[1] < 0 ||
                log[1] >= CTeam::kSquadSize)
                continue;
            // found counts the valid entries passed so far. With changes at places 4 and 9 of side
            // 0 and place 2 of side 1, shown = 2 skips the first two and picks the last. Once all
            // have been shown, side stays -1 and the panel is not drawn.
            if (found++ == shown) {
                side = sd;
                place = i;
            }
        }
    if (side < 0)
        return;
    CTeam& team = tm->m_Team[side];
    const int32_t* log = tm->m_SubstitutionLog[side][place];
    CGraphics* g = m_pGame->GetGraphics();
    Paint(m_pPauseSprite, g, kFrameSubPanel, 0, 244);
    Paint(m_pPauseSprite, g, kFrameSubRow, 135, 253);
    Paint(m_pPauseSprite, g, kFrameSubRow, 135, 277);
    Paint(m_pPauseSprite, g, kFrameSubSign, 296, 253);
    if (CMenuFactory* factory = m_pApp->GetMenuFactory())
        factory->DrawFlag(g, team.m_iTeamID, 9, 254);
    CFont* font = m_pGame->GetFont(0);
    if (!font)
        return;
    font->DrawString(g, CDataBase::GetTeamName(team.m_iTeamID), 12, 306, CGraphics::LEFT | CGraphics::VCENTER);
    // Going off: the position he played in the formation; coming on: his own position.
    const auto row = [&](const char* position, const _PlayerDataBase& r, int x, int y, int anchor) {
        char name[kDBNameLength + 1];
        // The database name need not end in a zero, so the full field is copied and a terminator
        // is added after it.
        std::memcpy(name, r.name, kDBNameLength);
        name[kDBNameLength] = '\0';
        char line[64];
        std::snprintf(line, sizeof line, "%s %s", position, name);
        font->DrawString(g, line, x, y, anchor | CGraphics::VCENTER);
    };
    // log[0] is the player leaving and log[1] the one coming on. The rows use the records of the
    // squad directly, so they do not depend on whom the place holds by now, apart from the
    // position text.
    row(FormationPositionText(team, team.GetPlayer(place)), team.m_PlayerDataBase[log[0]], 140, 263, CGraphics::LEFT);
    row(DatabasePositionText(team.m_PlayerDataBase[log[1]]), team.m_PlayerDataBase[log[1]], 290, 287,
        CGraphics::RIGHT);
}

void CGSMatchPlaying::RenderTips()
{
    // The throw-in tip: a swipe from the player towards the pitch throws the ball.
    if (m_nTipsState != 1 || m_eState != STATE_RUNNING || m_nReplayInterface != 0 || !m_pPauseSprite)
        return;
    CGraphics* g = m_pGame->GetGraphics();
    g->SetARGBColor(0x7FD1EBFF);
    // The box uses the constants shared with the touch test, but the animations below have fixed
    // positions inside it. Moving the box means moving those four by the same amount.
    g->FillRoundRect(kTipBoxX, kTipBoxY, kTipBoxWidth, kTipBoxHeight);
    g->SetARGBColor(kHudWhite);
    m_pPauseSprite->PaintAndUpdateCurrentAnimation(g, kSlotTipArc, 212, 30, 0, 0, 0);
    m_pPauseSprite->PaintAndUpdateCurrentAnimation(g, kSlotTipFinger, 212, 56, 0, 0, 0);
    m_pPauseSprite->PaintAndUpdateCurrentAnimation(g, kSlotTipB, 222, 66, 0, 0, 0);
    m_pPauseSprite->PaintAndUpdateCurrentAnimation(g, kSlotTipA, 258, 66, 0, 0, 0);
}

void CGSMatchPlaying::RenderPassArrow()
{
    // The team-mate a pass would go to, while the local side keeps the ball.
    CAIManager* ai = AI();
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    CDevice* device = ai->GetDevice();
    if (s.substitutionDone || device->GetTrainingState() == TRAINING_STATE_TUTORIAL_INTRO || ai->IsReplaying())
        return;
    // The player's own side: in an away competition match he plays side 1.
    const CPlayer* target = PassArrowTarget(s, OfflineUserSide());
    if (!target)
        return;
    // The offside picture needs a last kicker and is left out in training and in game mode 5. In
    // all other cases the target gets kind 1, the same arrow as a controlled player without the
    // ball.
    const int kind = s.pLastKicker && tm->IsPlayerOffside(const_cast<CPlayer*>(target), 0) && !m_bTraining && device->GetGameMode() != 5 ? 2 : 1;
    RenderPlayerArrow(target, kind, false);
}

// ---- the replay interface ----------------------------------------------------------------------

void CGSMatchPlaying::RenderReplayInterface()
{
    CAIManager* ai = AI();
    CGraphics* g = m_pGame->GetGraphics();
    if (!m_pReplaySprite || !g)
        return;
    CAnimationStore* store = ai->GetAnimationManager();
    if (m_nReplayInterface != 0) {
        const int length = store->GetStoredFrames();
        // Turns the replay cursor and the stored length into pixels along the bar. The filled part
        // and the knob both use this one value, so they cannot drift apart.
        const int k = Hud::Replay::KnobOffset(store->GetReplayCursor(), length);
        g->SetARGBColor(0xA0FFFFFF);
        g->FillRect(8, 250, Hud::Replay::kBarWidth, 11);
        g->SetARGBColor(0xFF000000);
        g->DrawRect(8, 250, Hud::Replay::kBarWidth, 11);
        g->SetARGBColor(kHudWhite);
        // Module 12 is the higher of the two used here, so having more than 12 modules means that
        // both the fill and the knob exist.
        if (m_pReplaySprite->GetModuleCount() > kReplayKnob) {
            const int piece = m_pReplaySprite->GetModuleWidth(kReplayBarFill);
            g->SetClip(9, 251, std::max(0, k), 9);
            // The fill is laid in tiles and cut by the clip: with k = 50 and tiles of 20, they
            // start at 9, 29 and 49 and the last is cut at 59. The test of piece keeps a tile of
            // width 0 from looping for ever.
            for (int x = 9; x < k + 9 && piece > 0; x += piece)
                m_pReplaySprite->PaintModule(g, kReplayBarFill, x, 251, 0);
            g->ResetClip();
            m_pReplaySprite->PaintModule(g, kReplayKnob, k + 8 - m_pReplaySprite->GetModuleWidth(kReplayKnob) / 2,
                                         256 - m_pReplaySprite->GetModuleHeight(kReplayKnob) / 2, 0);
        }
        Paint(m_pReplaySprite, g, kReplayPanel, -10, 272);
        int x = 13;
        for (int b = 0; b < 10; ++b) {
            // Buttons 3 and 9 get an extra gap of 8, which splits the row into groups of three,
            // six and one.
            if (b == 3 || b == 9)
                x += 8;
            // Button 0 shows the stop picture while the replay is playing, mode 2; otherwise each
            // button's number is its frame.
            const int frame = b == 0 && m_nReplayInterface == 2 ? kReplayStop : b;
            Paint(m_pReplaySprite, g, frame, x, 280);
            // The step uses the width of frame b and not of the one drawn, so switching to the
            // stop picture does not move the rest of the row. A missing frame counts as 42 wide,
            // which leaves its place empty.
            x += HasFrame(m_pReplaySprite, b) ? m_pReplaySprite->GetFrameWidth(b) : 42;
        }
    }
    if (ai->IsReplaying()) {
        Paint(m_pReplaySprite, g, kReplayLabel, 380, 10);
        // The hint sits just above the bar: the button row fills the bottom edge.
        if (m_bReplayText)
            if (CFont* font = m_pGame->GetFont(4))
                font->DrawString(g, StringInGame::GetText(kTextReplayHint), kWidth / 2, 238,
                                 CGraphics::HCENTER | CGraphics::VCENTER);
        // Saving is offered neither in a multiplayer match nor for a replay that was itself loaded
        // from the store.
        if (!MPManager() && !m_bSavedReplay)
            Paint(m_pReplaySprite, g, kReplaySave, 5, 10);
    }
    // During the highlights reel the full controls are absent, so only the next and skip buttons
    // are drawn. The skip picture is frame 9, the same as the last button of the full row.
    if (m_bReel && m_nReplayInterface == 0 && !m_bSavedReplay) {
        Paint(m_pReplaySprite, g, kReplayNext, 350, 260);
        Paint(m_pReplaySprite, g, kReplaySkip, 420, 260);
    }
}
