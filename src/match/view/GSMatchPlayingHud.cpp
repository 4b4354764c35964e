// The head-up display of the match game state, drawn in 2D over the scene in the order of
// CGSMatchPlaying::RenderInterface: the match information, the radar, the power gauge, the
// speed control or the player panel, the comment banner, the replay interface, the event card,
// the substitution panel, the throw-in tip and the pass-target arrow.
// Interim: the elements other than the score board, the shoot-out board and the replay label
// come with the rest of the head-up display; until then they draw nothing.
#include "match/view/GSMatchPlaying.h"

#include "app/GameApp.h"
#include "competition/DataBase.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/view/HudLogic.h"

#include <cstdio>
#include <vector>

namespace {

// The match texts of the head-up display.
constexpr int kTextScoreSeparator = 1246;
constexpr int kTextReplay = 1247;

constexpr unsigned kPanel = 0xD916305A;
constexpr unsigned kPanelEdge = 0xFFFFFFFF;
constexpr unsigned kClockBox = 0xE6004F04;
constexpr unsigned kScored = 0xFF3CC86E;
constexpr unsigned kMissed = 0xFFE04B3C;

// The short name of a side's team.
const char* TeamShortName(const CTeam& team)
{
    const char* name = CDataBase::GetTeamAbbrName(team.m_iTeamID);
    return name ? name : "";
}

} // namespace

void CGSMatchPlaying::RenderMatchInfo()
{
    CGraphics* g = m_pGame->GetGraphics();
    CAIManager* ai = AI();
    if (!g || !ai)
        return;
    CTeamManager* tm = ai->GetTeamManager();
    const _TeamShareStatus& s = tm->m_ShareStatus;
    const bool replaying = ai->IsReplaying();
    const bool penaltyOnly = m_pGame->IsPenaltyMode();
    if (m_bTraining || ai->GetDevice()->GetGameMode() == 5)
        return;
    CFont* small = m_pGame->GetFont(0);
    CFont* label = m_pGame->GetFont(2);

    if ((s.period == PERIOD_SHOOTOUT || penaltyOnly) && !replaying) {
        // The shoot-out board: both short names and the last five rounds of kicks.
        std::vector<int> results;
        for (int k = 0; k < tm->GetShootOutKickCount(); ++k)
            results.push_back(tm->GetShootOutResult(k));
        const Hud::ShootOutBoard board = Hud::BuildShootOutBoard(results, s.shootOutKickIndex);
        g->SetARGBColor(kPanel);
        g->FillRoundRect(300, 8, 160, 44);
        g->SetARGBColor(kPanelEdge);
        g->DrawRoundRect(300, 8, 160, 44, 6, 6);
        for (int side = 0; side < 2; ++side) {
            const int y = side ? 38 : 21;
            if (small)
                small->DrawString(g, TeamShortName(tm->m_Team[side]), 315, y, CGraphics::LEFT | CGraphics::VCENTER);
            for (int c = 0; c < 5; ++c) {
                const int x = 360 + 19 * c;
                const int result = board.shown[side][c] ? board.result[side][c] : 0;
                g->SetARGBColor(result == 1 ? kScored : result == -1 ? kMissed : 0x60FFFFFF);
                g->FillRoundRect(x, y - 6, 13, 13);
                g->SetARGBColor(0xFFFFFFFF);
                if (small && result)
                    small->DrawString(g, Hud::PenaltyMark(result), x + 7, y, CGraphics::HCENTER | CGraphics::VCENTER);
            }
        }
        g->SetARGBColor(0xFFFFFFFF);
        return;
    }

    const int state = s.matchState;
    if (!penaltyOnly && !replaying && state != MATCH_STATE_WALKON && state != MATCH_STATE_PERIODEND &&
        state != MATCH_STATE_PENALTY) {
        // The score board: short names, the score between them, and the clock.
        char clock[16];
        Hud::FormatMatchClock(s.clock, s.period, clock);
        char score[32];
        std::snprintf(score, sizeof score, "%d%s%d", tm->m_Team[0].m_iGoals, StringInGame::GetText(kTextScoreSeparator),
                      tm->m_Team[1].m_iGoals);
        g->SetARGBColor(kPanel);
        g->FillRoundRect(40, 6, 96, 18);
        g->SetARGBColor(kPanelEdge);
        g->DrawRoundRect(40, 6, 96, 18, 4, 4);
        g->SetARGBColor(kClockBox);
        g->FillRoundRect(138, 6, 42, 18);
        g->SetARGBColor(0xFFFFFFFF);
        if (small) {
            small->DrawString(g, TeamShortName(tm->m_Team[0]), 44, 15, CGraphics::LEFT | CGraphics::VCENTER);
            small->DrawString(g, TeamShortName(tm->m_Team[1]), 133, 15, CGraphics::RIGHT | CGraphics::VCENTER);
            small->DrawString(g, score, 88, 15, CGraphics::HCENTER | CGraphics::VCENTER);
        }
        if (small)
            small->DrawString(g, clock, 159, 15, CGraphics::HCENTER | CGraphics::VCENTER);
    }
    if (replaying && label) {
        // The box fits the label of each language.
        const char* text = StringInGame::GetText(kTextReplay);
        label->UpdateStringSize(text, false);
        const int width = label->GetStringWidth() + 16;
        g->SetARGBColor(kPanel);
        g->FillRoundRect(40, 8, width, 22);
        g->SetARGBColor(0xFFFFFFFF);
        label->DrawString(g, text, 40 + width / 2, 19, CGraphics::HCENTER | CGraphics::VCENTER);
    }
}

void CGSMatchPlaying::RenderRadar() {}

void CGSMatchPlaying::RenderPowerGauge() {}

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
    g->SetARGBColor(kPanel);
    g->FillRoundRect(370, 5, 104, 34);
    g->SetARGBColor(0xFFFFFFFF);
    for (int button = 0; button < 2; ++button) {
        const int x = button ? 450 : 375;
        g->FillRoundRect(x, 9, 20, 26);
        g->SetARGBColor(0xFF004F04);
        // An arrow pointing left (slower) or right (faster).
        for (int i = 0; i < 6; ++i) {
            const int column = button ? x + 7 + i : x + 13 - i;
            g->FillRect(column, 16 + i, 1, 12 - 2 * i);
        }
        g->SetARGBColor(0xFFFFFFFF);
    }
    if (CFont* font = m_pGame->GetFont(3)) {
        char ratio[8];
        std::snprintf(ratio, sizeof ratio, "x%d", ai->GetCvCUpdateRatio());
        font->DrawString(g, ratio, 422, 22, CGraphics::HCENTER | CGraphics::VCENTER);
    }
}

void CGSMatchPlaying::RenderPlayerPanel() {}

void CGSMatchPlaying::RenderCommentBanner() {}

void CGSMatchPlaying::RenderReplayInterface() {}

void CGSMatchPlaying::RenderEventCard() {}

void CGSMatchPlaying::RenderSubstitutionPanel() {}

void CGSMatchPlaying::RenderTips() {}

void CGSMatchPlaying::RenderPassArrow() {}

void CGSMatchPlaying::UpdateRadar(CPlayer*) {}
