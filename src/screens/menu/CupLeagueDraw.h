#pragma once
// Drawing the cup and league screens share: a competition's emblem (a badge in the
// competition's colours with its initials, drawn in code so that every kind has one), one
// fixture as a row of two flags and names, and the small helpers that turn ruler values into
// labels. Coordinates are pixels of the 480 x 320 landscape screen.

#include <cstdint>

class CFont;
class CGraphics;
class CMenuFactory;
struct MatchResult;

namespace CupLeagueDraw {

// The name text of a competition kind 0..14 (47..61); -1 for others.
int KindNameText(int kind);
// A competition's badge, w x h at (x, y).
void Emblem(CGraphics* g, CFont* font, int kind, int x, int y, int w, int h, bool lit);
// A fixture row w x 32 at (x, y): home flag and abbreviation on the left, away on the right; the
// score in the middle when played, else "-". The user's team is marked in gold.
void Fixture(CGraphics* g, CMenuFactory* f, CFont* font, const MatchResult& m, int x, int y, int w, uint16_t myTeam,
             bool showScore);
// A flag scaled into a cell of w x h (the flag sheets' cells are 47 x 32).
void SmallFlag(CGraphics* g, CMenuFactory* f, int team, int x, int y);

} // namespace CupLeagueDraw
