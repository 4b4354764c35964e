/*
 * Draws the badge, flag and fixture row from filled rectangles, flag images and short texts placed
 * by offsets from the caller's position. Nothing is kept between calls: the functions share two
 * constant tables, and the one state they change is the current colour of the graphics object,
 * which is white again once a drawing has run through. Fixture places its own flags without
 * SmallFlag's border.
 */
#include "screens/menu/CupLeagueDraw.h"

#include "competition/DataBase.h"
#include "competition/MatchResult.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "screens/menu/MenuFactory.h"
#include "engine/MenuStyle.h"

#include <cstdio>

namespace CupLeagueDraw {

namespace {

// Badge colours by competition kind: field and rim.
const uint32_t kField[15] = {
    0xFF1F5FA8, 0xFF15407A, 0xFF2A6FB5, 0xFFB5472A, 0xFF2E9E47, 0xFFC98A1B, 0xFF8A2331,
    0xFF1B6E5E, 0xFF27449C, 0xFFB8322E, 0xFF3B3B46, 0xFF9E2A4F, 0xFF3A86C8, 0xFF2F8C3A, 0xFF5B3E99,
};
// Initials drawn on the badge (the names are our own fictional competitions).
const char* const kInitials[15] = {"WC", "CC", "EN", "AS", "AM", "AF", "NL", "VL", "GL", "CL", "BL", "LL", "PL", "VM", "NL"};

} // namespace

int KindNameText(int kind) { return kind >= 0 && kind < 15 ? 47 + kind : -1; }

void Emblem(CGraphics* g, CFont* font, int kind, int x, int y, int w, int h, bool lit)
{
    using namespace MenuStyle;
    // The kind indexes both 15-entry tables below, so it is checked before either is read.
    if (!g || kind < 0 || kind >= 15)
        return;
    const bool cup = kind < 6;
    // A cup is a round badge on a star band, a league a shield.
    FillRounded(g, x, y, w, h, cup ? 8 : 4, lit ? kGold : 0xFFE0E6EE);
    // Inset by 3 pixels on each side, the field leaves the first rectangle visible as the rim;
    // that rim is gold when lit.
    FillRounded(g, x + 3, y + 3, w - 6, h - 6, cup ? 7 : 3, kField[kind]);
    g->SetARGBColor(0x40FFFFFF);
    // A quarter-opaque white over the top third gives the field its shine.
    g->FillRect(x + 3, y + 3, w - 6, (h - 6) / 3);
    if (cup) {
        // A small trophy: cup, stem and base.
        const int cx = x + w / 2, top = y + h / 2 + 2;
        g->SetARGBColor(kGold);
        // The trophy is 18 pixels high and starts 2 below the middle, so a badge 60 high has it
        // from 32 to 50; a cup's height must leave that room.
        g->FillRect(cx - 9, top, 18, 8);
        g->FillRect(cx - 6, top + 8, 12, 3);
        g->FillRect(cx - 2, top + 11, 4, 4);
        g->FillRect(cx - 7, top + 15, 14, 3);
    } else {
        g->SetARGBColor(0xFFFFFFFF);
        g->FillRect(x + 8, y + h - 16, w - 16, 3);
        g->FillRect(x + 8, y + h - 11, w - 16, 3);
    }
    Text(g, font, kInitials[kind], x + w / 2, y + (cup ? h / 4 + 4 : h / 2 - 6), CGraphics::HCENTER | CGraphics::VCENTER,
         kText);
    g->SetARGBColor(0xFFFFFFFF);
}

void SmallFlag(CGraphics* g, CMenuFactory* f, int team, int x, int y)
{
    if (!g || !f)
        return;
    g->SetARGBColor(0xFF000000);
    // One pixel more on each side than the flag, so the black shows as a thin border; it has to be
    // drawn first.
    g->FillRect(x - 1, y - 1, CMenuFactory::kFlagW + 2, CMenuFactory::kFlagH + 2);
    g->SetARGBColor(0xFFFFFFFF);
    f->DrawFlag(g, team, x, y);
}

void Fixture(CGraphics* g, CMenuFactory* f, CFont* font, const MatchResult& m, int x, int y, int w, uint16_t myTeam,
             bool showScore)
{
    using namespace MenuStyle;
    if (!g)
        return;
    const bool mine = m == myTeam;
    Row(g, x, y, w, 32, mine);
    if (mine) {
        g->SetARGBColor(kGold);
        g->FillRect(x + 1, y + 4, 3, 24);
    }
    const int cx = x + w / 2;
    g->SetARGBColor(0xFFFFFFFF);
    if (f) {
        f->DrawFlag(g, m.homeTeam, x + 6, y);
        f->DrawFlag(g, m.awayTeam, x + w - 6 - CMenuFactory::kFlagW, y);
    }
    // A side still open has no name to look up and shows an empty one.
    const char* home = m.homeTeam != kNoTeam ? CDataBase::GetTeamAbbrName(m.homeTeam) : "";
    const char* away = m.awayTeam != kNoTeam ? CDataBase::GetTeamAbbrName(m.awayTeam) : "";
    // Each name starts 26 pixels from the centre and grows outward, which keeps 52 pixels free for
    // the score.
    Text(g, font, home ? home : "", cx - 26, y + 16, CGraphics::RIGHT | CGraphics::VCENTER,
         m.homeTeam == myTeam ? kGold : kText);
    Text(g, font, away ? away : "", cx + 26, y + 16, CGraphics::LEFT | CGraphics::VCENTER,
         m.awayTeam == myTeam ? kGold : kText);
    char score[16];
    if (showScore && m.IsPlayed())
        std::snprintf(score, sizeof score, "%d-%d", m.homeGoals, m.awayGoals);
    else
        std::snprintf(score, sizeof score, "-");
    Text(g, font, score, cx, y + 16, CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
    g->SetARGBColor(0xFFFFFFFF);
}

} // namespace CupLeagueDraw
