#pragma once
// What the friendly's set-up screens share: the match context they fill, a random source of the
// menus' own (the match's sequence is never touched before kick-off) and a few drawing helpers.
// The turning kits and ball are MenuModels'.

class CAIManager;
class CDevice;
class CGraphics;
class CImage;
class CMenu;
class CTeamManager;
class IGameApp;

namespace MatchSetup {

CAIManager* AI(IGameApp* game);
CDevice* Device(IGameApp* game);
CTeamManager* Teams(IGameApp* game);
// Whether a competition (cup, league, career) is in progress.
bool InCompetition(IGameApp* game);

// Before a menu runs a released tap: an option's left or right arrow acts on its own row, so the
// row under the finger becomes the current one first (the menus otherwise pass an arrow of
// another row on to the row under it).
void AimArrowTap(CMenu* menu, IGameApp* game);

// lo..hi inclusive, from the menus' own generator.
int Random(int lo, int hi);
void SeedRandom(unsigned seed);

// A filled disc and a circle's outline in the drawing colour (the screen's renderer draws no
// circles of its own).
void FillDisc(CGraphics* g, int cx, int cy, int r);
void Ring(CGraphics* g, int cx, int cy, int r);
// A region of an image stretched to dw x dh at (x, y).
void ScaledRegion(CGraphics* g, CImage* image, int sx, int sy, int w, int h, int t, int x, int y, int dw, int dh);

} // namespace MatchSetup
