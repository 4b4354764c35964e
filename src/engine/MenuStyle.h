#pragma once
// The one look of the menus: the palette, the title bar, panels, rows, buttons and the gold focus
// frame that every screen draws with, so screens made by different hands agree. Coordinates are
// pixels of the 480 x 320 landscape screen.

#include "engine/MenuLayout.h"

#include <cstdint>

class CFont;
class CGraphics;

namespace MenuStyle {

// Palette (0xAARRGGBB).
constexpr uint32_t kBackgroundTop = 0xFF0B1A33;
constexpr uint32_t kBackgroundBottom = 0xFF13284A;
constexpr uint32_t kTitleBar = 0xFF08142A;
constexpr uint32_t kPanel = 0xD916305A; // 85 % opacity
constexpr uint32_t kPanelBorder = 0xFF2D4F86;
constexpr uint32_t kRowSelected = 0xFF1F3F73;
constexpr uint32_t kGold = 0xFFF2C230;
constexpr uint32_t kTeal = 0xFF1FB5A3;
constexpr uint32_t kTealPressed = 0xFF3FD3C1;
constexpr uint32_t kGreen = 0xFF2E9E47;
constexpr uint32_t kRed = 0xFFD9413A;
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kTextSecondary = 0xFFC9D3E0;
constexpr uint32_t kTextDisabled = 0xFF6F7F99;
constexpr uint32_t kTextOnLight = 0xFF0B1A33;

// Geometry.
constexpr int kScreenW = 480;
constexpr int kScreenH = 320;
constexpr int kTitleBarH = 36;
constexpr int kMargin = 8;
constexpr int kTickerY = 300;
constexpr int kTickerH = 20;
// The command buttons' place on every screen (the touch sources use the same numbers).
constexpr int kButtonW = MenuGeometry::kButtonW, kButtonH = MenuGeometry::kButtonH, kButtonY = MenuGeometry::kButtonY;
constexpr int kBackX = MenuGeometry::kBackX, kNextX = MenuGeometry::kNextX;
// The labels of the command buttons: centred beside the arrow (the back button's arrow on its
// left, the next button's on its right), within the width left.
constexpr int kBackLabelX = 72, kNextLabelX = 48, kLabelW = 88;

// The edge of a drawn frame: a border stroked round a rectangle (a panel, a row, a frame) `width`
// pixels thick, or a button's body (width 0), in the screen's pixels. The one watcher, when set, is
// told of each (the screens' tests hold texts clear of the edges); null: none.
struct DrawnEdge {
    int x = 0, y = 0, w = 0, h = 0;
    int width = 0;
};
class IEdgeWatcher {
public:
    virtual void OnEdge(const DrawnEdge& edge) = 0;

protected:
    ~IEdgeWatcher() = default;
};
void SetEdgeWatcher(IEdgeWatcher* watcher);

// Fonts of the game by role.
enum { FONT_SMALL = 0, FONT_BODY = 1, FONT_BUTTON = 2, FONT_TITLE = 3, FONT_LABEL = 4, FONT_BIG = 5 };

// A filled rectangle with corners rounded by radius pixels (0..8).
void FillRounded(CGraphics* g, int x, int y, int w, int h, int radius, uint32_t colour);
// A one- or two-pixel outline following the same rounded corners.
void StrokeRounded(CGraphics* g, int x, int y, int w, int h, int radius, int width, uint32_t colour);
// A panel: navy at 85 %, 1 px border, corners of 4.
void Panel(CGraphics* g, int x, int y, int w, int h);
void Panel(CGraphics* g, const MenuLayoutEntry& box);
// A list row or plain button: navy, lighter when selected or pressed.
void Row(CGraphics* g, int x, int y, int w, int h, bool selected);
// A button in an accent colour (teal "next", green "go", red "no"), lighter when pressed.
void AccentButton(CGraphics* g, int x, int y, int w, int h, uint32_t colour, bool pressed);
// The gold two-pixel focus frame around a rectangle (drawn just outside it).
void Focus(CGraphics* g, int x, int y, int w, int h);
// The mark of a chosen item (a row, a cell): a teal two-pixel frame on the rectangle's edge, so
// that it never reads as the gold focus frame, which is the keys' alone.
void ChosenFrame(CGraphics* g, int x, int y, int w, int h);
// A booking card of w x h in a colour (yellow or red) inside a one-pixel black edge, standing on
// its centre.
void Card(CGraphics* g, int cx, int cy, int w, int h, uint32_t colour);
// Text in a colour with a font's colour entry set to keep the drawing colour.
void Text(CGraphics* g, CFont* font, const char* text, int x, int y, int anchor, uint32_t colour);
void Text(CGraphics* g, CFont* font, int textId, int x, int y, int anchor, uint32_t colour);
// Text word-wrapped at a width, the lines centred (anchor 1) or left-aligned (anchor 4) from x,
// the block's top at y; its height.
int Page(CGraphics* g, CFont* font, const char* text, int x, int y, int width, int anchor, int gap, uint32_t colour);
// The height a wrapped text takes.
int PageHeight(CFont* font, const char* text, int width, int gap);
// Text shrunk to a width: drawn whole when it fits, else wrapped in two lines centred on (x, y).
void Label(CGraphics* g, CFont* font, const char* text, int cx, int cy, int width, uint32_t colour);
// Whether a text fits a width in at most that many lines of a font (no word wider than the width).
bool Fits(CFont* font, const char* text, int width, int lines);
// A label in the first of the fonts with which it fits the width in at most two lines, centred
// on (cx, cy) when centre is set, else left-aligned from cx.
void FitLabel(CGraphics* g, CFont* big, CFont* small, const char* text, int cx, int cy, int width, bool centre,
              uint32_t colour);
// The same with a font between the two: a label in a bold face keeps a bold one (the smaller bold
// font) where the language's words are too wide for the first, before the small one. A box too
// low for two lines asks for one.
void FitLabel(CGraphics* g, CFont* big, CFont* middle, CFont* small, const char* text, int cx, int cy, int width,
              bool centre, uint32_t colour, int lines = 2);
// A player's name (of the database's length at most) made to fit a width, in place: whole, else
// the first name as an initial ("C. Langstone"), else the last name alone, else as many whole
// letters as fit.
void ShortenName(CFont* font, char* name, int width);
// The whole-word steps of ShortenName alone: true when the name fits whole, with its first name as
// an initial, or as its last name (and is left so); false leaves it whole, for a window that
// scrolls it.
bool AbbreviateName(CFont* font, char* name, int width);

} // namespace MenuStyle
