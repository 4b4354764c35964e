/*
 * Draws the common pieces of menu screens: rounded panels, rows, buttons and frames built from
 * plain rectangles, and text fitted to a width. Strokes and buttons also report their rectangle to
 * an optional watcher, kept in a pointer shared by the whole file. Measuring and drawing text work
 * through state held in the font, so a page must be laid out again before drawing if another
 * string was measured in between. The two rounded primitives leave their colour set on the
 * graphics object, and the pieces built on them put it back to opaque white.
 */
#include "engine/MenuStyle.h"

#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"

#include <cstdio>
#include <cstring>

namespace MenuStyle {

namespace {

// Borrowed, not owned: nothing here deletes it, so whoever sets a watcher must set null again
// before destroying it.
IEdgeWatcher* s_pEdgeWatcher = nullptr;

void ReportEdge(CGraphics* g, int x, int y, int w, int h, int width)
{
    if (!s_pEdgeWatcher || !g)
        return;
    DrawnEdge edge;
    // Only the position is converted to raw coordinates; the size is passed on as given.
    edge.x = g->ToRawX(x);
    edge.y = g->ToRawY(y);
    edge.w = w;
    edge.h = h;
    edge.width = width;
    s_pEdgeWatcher->OnEdge(edge);
}

// How far row k (0 at the edge) of a rounded corner of a radius is drawn in from the side: the
// circle through the pixel centres, rounded.
int Inset(int radius, int k)
{
    // The row is the radius and the column is k. Radius 4 reads 2, 1, 0, 0: the outermost row
    // starts two pixels in, the next one pixel in, and the other two are flush with the side.
    static const int kInsets[9][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0},
        {2, 1, 0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0, 0, 0}, {3, 1, 1, 0, 0, 0, 0, 0},
        {3, 2, 1, 0, 0, 0, 0, 0}, {4, 2, 1, 1, 0, 0, 0, 0}, {4, 3, 2, 1, 0, 0, 0, 0},
    };
    if (radius <= 0 || k >= radius)
        return 0;
    if (radius > 8)
        radius = 8;
    return kInsets[radius][k];
}

} // namespace

void SetEdgeWatcher(IEdgeWatcher* watcher) { s_pEdgeWatcher = watcher; }

void FillRounded(CGraphics* g, int x, int y, int w, int h, int radius, uint32_t colour)
{
    if (!g || w <= 0 || h <= 0)
        return;
    // Half the height is the limit so that the top and bottom corner rows do not overlap. A radius
    // of 4 on a height of 6 becomes 3: three rows from each end fill the shape and the middle part
    // has height 0.
    if (radius * 2 > h)
        radius = h / 2;
    if (radius * 2 > w)
        radius = w / 2;
    g->SetARGBColor(colour);
    for (int k = 0; k < radius; ++k) {
        const int in = Inset(radius, k);
        g->FillRect(x + in, y + k, w - 2 * in, 1);
        g->FillRect(x + in, y + h - 1 - k, w - 2 * in, 1);
    }
    g->FillRect(x, y + radius, w, h - 2 * radius);
}

void StrokeRounded(CGraphics* g, int x, int y, int w, int h, int radius, int width, uint32_t colour)
{
    if (!g || w <= 0 || h <= 0)
        return;
    if (radius * 2 > h)
        radius = h / 2;
    // Reported once for the whole stroke, before any ring is drawn, with the outer rectangle and
    // the full width.
    ReportEdge(g, x, y, w, h, width);
    g->SetARGBColor(colour);
    for (int t = 0; t < width; ++t) {
        // Each pass draws a one-pixel ring inside the last, with a radius one smaller so that the
        // corners stay parallel. The stroke therefore grows inwards and never leaves the given
        // rectangle.
        const int r = radius - t > 0 ? radius - t : 0;
        const int X = x + t, Y = y + t, W = w - 2 * t, H = h - 2 * t;
        if (W <= 0 || H <= 0)
            break;
        // Top and bottom edges, the sides, then the corner steps.
        g->FillRect(X + Inset(r, 0), Y, W - 2 * Inset(r, 0), 1);
        g->FillRect(X + Inset(r, 0), Y + H - 1, W - 2 * Inset(r, 0), 1);
        // The sides leave out the r rows at each end, which belong to the corner steps; with r at
        // 0 they run the full height.
        g->FillRect(X, Y + r, 1, H - 2 * r);
        g->FillRect(X + W - 1, Y + r, 1, H - 2 * r);
        for (int k = 1; k < r; ++k) {
            const int in = Inset(r, k), prev = Inset(r, k - 1);
            // A step covers the columns between this row's inset and that of the row before, and
            // at least one pixel, so the outline has no gaps. With radius 7 the insets begin 4, 2:
            // row 1 fills columns 2 and 3, right up to the top edge starting at column 4.
            const int len = prev - in > 1 ? prev - in : 1;
            g->FillRect(X + in, Y + k, len, 1);
            g->FillRect(X + W - in - len, Y + k, len, 1);
            g->FillRect(X + in, Y + H - 1 - k, len, 1);
            g->FillRect(X + W - in - len, Y + H - 1 - k, len, 1);
        }
    }
}

void Panel(CGraphics* g, int x, int y, int w, int h)
{
    FillRounded(g, x, y, w, h, 4, kPanel);
    // The border covers the outer pixels of the same rectangle, so it has to come after the fill.
    StrokeRounded(g, x, y, w, h, 4, 1, kPanelBorder);
    if (g)
        g->SetARGBColor(0xFFFFFFFF);
}

void Panel(CGraphics* g, const MenuLayoutEntry& box) { Panel(g, box.x, box.y, box.w, box.h); }

void Row(CGraphics* g, int x, int y, int w, int h, bool selected)
{
    FillRounded(g, x, y, w, h, 4, selected ? kRowSelected : kPanel);
    StrokeRounded(g, x, y, w, h, 4, 1, kPanelBorder);
    if (g)
        g->SetARGBColor(0xFFFFFFFF);
}

void AccentButton(CGraphics* g, int x, int y, int w, int h, uint32_t colour, bool pressed)
{
    uint32_t fill = colour;
    if (pressed) {
        // A fifth of the way to white.
        uint32_t r = (colour >> 16) & 0xFF, gr = (colour >> 8) & 0xFF, b = colour & 0xFF;
        // Moving by a share of the distance to 255 cannot overflow a channel: 0 becomes 51, 200
        // becomes 211 and 255 stays.
        r += (255 - r) / 5;
        gr += (255 - gr) / 5;
        b += (255 - b) / 5;
        // The pressed fill is opaque whatever alpha the given colour has.
        fill = 0xFF000000u | r << 16 | gr << 8 | b;
    }
    FillRounded(g, x, y, w, h, 4, fill);
    // The button has no stroke to report its edge, so it does so itself, with a width of 0.
    ReportEdge(g, x, y, w, h, 0);
    // A darker lower edge gives the button its depth.
    if (g) {
        g->SetARGBColor(0x40000000);
        // The strip starts two pixels in because the bottom row of a radius 4 corner does too; a
        // full-width strip would stick out past the rounding.
        g->FillRect(x + 2, y + h - 2, w - 4, 2);
        g->SetARGBColor(0xFFFFFFFF);
    }
}

void Focus(CGraphics* g, int x, int y, int w, int h)
{
    // The ring lies outside the item. For an item at x 100 it takes columns 97 and 98, and column
    // 99 stays free as a gap.
    StrokeRounded(g, x - 3, y - 3, w + 6, h + 6, 6, 2, kGold);
    if (g)
        g->SetARGBColor(0xFFFFFFFF);
}

void ChosenFrame(CGraphics* g, int x, int y, int w, int h)
{
    // This frame lies within the rectangle, so it and the ring of Focus can show around the same
    // item without overlapping.
    StrokeRounded(g, x, y, w, h, 4, 2, kTeal);
    if (g)
        g->SetARGBColor(0xFFFFFFFF);
}

void Text(CGraphics* g, CFont* font, const char* text, int x, int y, int anchor, uint32_t colour)
{
    if (!g || !font || !text)
        return;
    font->SetFontColor(CFont::COLOR_KEEP);
    g->SetARGBColor(colour);
    font->DrawString(g, text, x, y, anchor);
    g->SetARGBColor(0xFFFFFFFF);
}

void Text(CGraphics* g, CFont* font, int textId, int x, int y, int anchor, uint32_t colour)
{
    Text(g, font, StringInGame::GetText(textId), x, y, anchor, colour);
}

int PageHeight(CFont* font, const char* text, int width, int gap)
{
    if (!font || !text || !*text)
        return 0;
    font->InitPage(text, width);
    font->UpdateStringSize("A", false);
    const int lines = font->GetLineCount();
    const int line = font->GetStringHeight() + font->GetLineSpacing() + gap;
    // The last line has no gap or spacing after it. Three lines of height 12 with spacing 2 and
    // gap 1 take 3 * 15 - 1 - 2 = 42 pixels.
    return lines > 0 ? lines * line - gap - font->GetLineSpacing() : 0;
}

int Page(CGraphics* g, CFont* font, const char* text, int x, int y, int width, int anchor, int gap, uint32_t colour)
{
    if (!g || !font || !text)
        return 0;
    const int height = PageHeight(font, text, width, gap);
    // PageHeight measures another string after its own layout, and skips the layout for an empty
    // text, so it is set up afresh for drawing.
    font->InitPage(text, width);
    font->SetFontColor(CFont::COLOR_KEEP);
    g->SetARGBColor(colour);
    // Only the horizontal part of the anchor is kept, as y is the top of the page. A caller that
    // wants the page centred moves y up by half the height, as Label does.
    font->DrawPage(g, text, x, y, (anchor & (CGraphics::HCENTER | CGraphics::LEFT | CGraphics::RIGHT)) | CGraphics::TOP,
                   gap);
    g->SetARGBColor(0xFFFFFFFF);
    return height;
}

void Label(CGraphics* g, CFont* font, const char* text, int cx, int cy, int width, uint32_t colour)
{
    if (!g || !font || !text)
        return;
    font->UpdateStringSize(text, false);
    if (font->GetStringWidth() <= width) {
        Text(g, font, text, cx, cy, CGraphics::HCENTER | CGraphics::VCENTER, colour);
        return;
    }
    const int height = PageHeight(font, text, width, 1);
    Page(g, font, text, cx, cy - height / 2, width, CGraphics::HCENTER, 1, colour);
}

bool Fits(CFont* font, const char* text, int width, int lines)
{
    if (!font || !text)
        return false;
    font->InitPage(text, width);
    if (font->GetLineCount() > lines)
        return false;
    // A word longer than the width stays on a line of its own, wider than the box.
    for (int k = 0; k < font->GetLineCount(); ++k) {
        // The first line starts at 0 and each later one just after the end of the line before it.
        font->SetSubString(k == 0 ? 0 : font->GetLineEnd(k - 1) + 1, font->GetLineEnd(k));
        font->UpdateStringSize(text, false);
        const int w = font->GetStringWidth();
        // The range is put back before the width test can return, so a line that is too wide does
        // not leave the font limited to it.
        font->SetSubString(-1, -1);
        if (w > width)
            return false;
    }
    return true;
}

void FitLabel(CGraphics* g, CFont* big, CFont* small, const char* text, int cx, int cy, int width, bool centre,
              uint32_t colour)
{
    FitLabel(g, big, nullptr, small, text, cx, cy, width, centre, colour);
}

void FitLabel(CGraphics* g, CFont* big, CFont* middle, CFont* small, const char* text, int cx, int cy, int width,
              bool centre, uint32_t colour, int lines)
{
    if (!g || !text)
        return;
    // The small font is taken without a test, being the last resort, so its text may need more
    // than the allowed lines. Without a small font the big one is used even though it does not
    // fit.
    CFont* font = big && Fits(big, text, width, lines) ? big
                  : middle && Fits(middle, text, width, lines) ? middle
                                                               : (small ? small : big);
    if (!font)
        return;
    font->UpdateStringSize(text, false);
    if (font->GetStringWidth() <= width) {
        Text(g, font, text, cx, cy, (centre ? CGraphics::HCENTER : CGraphics::LEFT) | CGraphics::VCENTER, colour);
        return;
    }
    // A label's lines stand closer than a page's: a line's box keeps room for an accent on a
    // capital above and for descenders below, which two lines on a button need not keep twice,
    // so that both stay inside the button's border.
    constexpr int kLabelGap = -3;
    // Both calls need the same gap or the centring drifts. Two lines of height 12 with spacing 2
    // stand 11 apart and take 23 pixels.
    const int height = PageHeight(font, text, width, kLabelGap);
    Page(g, font, text, cx, cy - height / 2, width, centre ? CGraphics::HCENTER : CGraphics::LEFT, kLabelGap, colour);
}

void Card(CGraphics* g, int cx, int cy, int w, int h, uint32_t colour)
{
    // g must not be null here. The black rectangle is one pixel larger on each side, and what the
    // coloured one leaves uncovered becomes the border.
    g->SetARGBColor(0xFF000000);
    g->FillRect(cx - w / 2 - 1, cy - h / 2 - 1, w + 2, h + 2);
    g->SetARGBColor(colour);
    g->FillRect(cx - w / 2, cy - h / 2, w, h);
    g->SetARGBColor(0xFFFFFFFF);
}

// Tries the whole name, then the initial with the last word, then the last word alone: "First
// Middle Last" becomes "F. Last" or "Last". The array is edited in place, and left as it was when
// the result is false.
bool AbbreviateName(CFont* font, char* name, int width)
{
    if (!font)
        return false;
    auto fits = [&](const char* s) {
        font->UpdateStringSize(s, false);
        return font->GetStringWidth() <= width;
    };
    if (fits(name))
        return true;
    char buf[64] = {};
    const char* space = std::strrchr(name, ' ');
    if (!space || space == name)
        return false;
    // "A. Surname" takes the name's place only where it is no longer than the name.
    const int n = std::snprintf(buf, sizeof buf, "%c. %s", name[0], space + 1);
    // The caller's array is only known to hold the present name, and "A Lee" would grow by one as
    // "A. Lee". The test against the buffer size rejects a result that snprintf had to cut.
    if (n >= 0 && std::size_t(n) < sizeof buf && std::size_t(n) <= std::strlen(name) && fits(buf)) {
        std::strcpy(name, buf);
        return true;
    }
    if (fits(space + 1)) {
        // Source and destination overlap, which memmove allows and strcpy does not; the + 1 brings
        // the terminator along.
        std::memmove(name, space + 1, std::strlen(space + 1) + 1);
        return true;
    }
    return false;
}

void ShortenName(CFont* font, char* name, int width)
{
    if (!font || AbbreviateName(font, name, width))
        return;
    auto fits = [&](const char* s) {
        font->UpdateStringSize(s, false);
        return font->GetStringWidth() <= width;
    };
    const char* space = std::strrchr(name, ' ');
    if (space && space != name)
        std::memmove(name, space + 1, std::strlen(space + 1) + 1);
    // Cuts from the end until the rest fits, but keeps the first character even if that alone is
    // too wide.
    for (size_t n = std::strlen(name); n > 1 && !fits(name); --n)
        name[n - 1] = 0;
}

} // namespace MenuStyle
