// The online service's sprites "BG1", "menu", "flag", "textbox" and "evaluate" (CVL_res.pak),
// painted from the frame list content/online/sprites.txt in the colours of the game's look:
// navy pages and panels, teal and green buttons, gold for focus. Every module is painted on a
// canvas of its own size and packed into its sprite's sheet one pixel apart; modules taller than
// a sprite module may be (255 rows) are cut into stacked pieces of one frame.
#include "content/ContentContext.h"
#include "content/ContentRegistry.h"
#include "content/gfx/Canvas.h"
#include "engine/GtxFile.h"
#include "engine/SpriteWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Colours are written 0xAARRGGBB, so the top byte is opacity: kPanel at D9 lets the page show
// through, while the FF colours cover it.
constexpr uint32_t kNavyDeep = 0xFF0B1A33;
constexpr uint32_t kNavyLow = 0xFF13284A;
constexpr uint32_t kPanel = 0xD916305A;
constexpr uint32_t kBorder = 0xFF2D4F86;
constexpr uint32_t kRowLight = 0xFF1F3F73;
constexpr uint32_t kGold = 0xFFF2C230;
constexpr uint32_t kTeal = 0xFF1FB5A3;
constexpr uint32_t kGreen = 0xFF2E9E47;
constexpr uint32_t kRed = 0xFFD9413A;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSecondary = 0xFFC9D3E0;
constexpr uint32_t kDisabled = 0xFF6F7F99;

const char* const kBold = "DejaVuSans-Bold.ttf";

// Blends two colours channel by channel, alpha included: t = 0 gives a, t = 1 gives b. t has to
// stay within 0 to 1, because a channel above 255 would spill into its neighbour when shifted
// back. Darkening uses opaque black, 0xFF000000, so an opaque colour stays opaque: kGold with t =
// 0.3 takes its red from 242 to 169.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    auto ch = [&](int s) {
        const double x = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
        return static_cast<uint32_t>(std::lround(x)) << s;
    };
    return ch(24) | ch(16) | ch(8) | ch(0);
}

uint32_t NamedColour(const std::string& name)
{
    if (name == "teal")
        return kTeal;
    if (name == "green")
        return kGreen;
    if (name == "red")
        return kRed;
    if (name == "grey")
        return kDisabled;
    // A name that is not listed, or an empty one, gives the plain navy, which Button then
    // outlines.
    return kRowLight;
}

void Button(Canvas& c, uint32_t colour, bool pressed)
{
    const double w = c.Width(), h = c.Height();
    const uint32_t body = pressed ? Mix(colour, kWhite, 0.25) : colour;
    // The darker shape fills the whole canvas and the body over it is two rows shorter, so a dark
    // lip shows along the bottom edge. Icons centred on a button therefore look right about a
    // pixel above the middle of the canvas.
    RoundRect(c, 0, 0, w, h, 6, Mix(body, 0xFF000000, 0.35));
    RoundRect(c, 0, 0, w, h - 2, 6, body);
    // A lighter upper half, so the button stands off the page.
    RoundRect(c, 2, 2, w - 4, (h - 4) / 2, 5, Alpha(kWhite, pressed ? 0x40 : 0x26));
    // The gold ring of a pressed button wins over the thin outline. The outline test compares the
    // colour passed in, not the lightened body, and only the navy gets one, as it is close to the
    // navy of the pages.
    if (pressed)
        RoundRing(c, 0, 0, w, h, 6, 2, kGold);
    else if (colour == kRowLight)
        RoundRing(c, 0, 0, w, h - 2, 6, 1, kBorder);
}

// Draws the star twice, first in the edge colour and then smaller in the fill colour, which leaves
// the edge as a rim. Only the width sets the radius, so the canvas should be about square.
void StarIcon(Canvas& c, uint32_t fill, uint32_t edge)
{
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0 + 0.5, r = c.Width() / 2.0 - 0.5;
    std::vector<double> xy;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up; the odd ones are pulled in to 0.45
        // of the radius to make the notches.
        const double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? r * 0.45 : r;
        xy.push_back(cx + rr * std::cos(a));
        xy.push_back(cy + rr * std::sin(a));
    }
    c.FillPolygon(xy, edge);
    std::vector<double> inner;
    for (int i = 0; i < 10; ++i) {
        // Every corner moves 1.6 pixels towards the centre. On a canvas 10 wide the points go from
        // 4.5 to 2.9 and the notches from about 2.0 to 0.4; below a width of 9 the notch radius
        // would turn negative and the inner star would fold over itself.
        const double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2 ? r * 0.45 : r) - 1.6;
        inner.push_back(cx + rr * std::cos(a));
        inner.push_back(cy + rr * std::sin(a));
    }
    c.FillPolygon(inner, fill);
}

// A cup of size s with its top-left at x, y.
void Cup(Canvas& c, double x, double y, double s, uint32_t colour)
{
    c.FillPolygon({x + s * 0.22, y + s * 0.1, x + s * 0.78, y + s * 0.1, x + s * 0.68, y + s * 0.5, x + s * 0.32, y + s * 0.5},
                  colour);
    // The ellipse rounds off the flat bottom of the bowl, and the two stroked ones after it make
    // the handles, half hidden against the bowl's sides.
    c.FillEllipse(x + s * 0.5, y + s * 0.46, s * 0.2, s * 0.12, colour);
    c.StrokeEllipse(x + s * 0.2, y + s * 0.28, s * 0.1, s * 0.13, s * 0.06, colour);
    c.StrokeEllipse(x + s * 0.8, y + s * 0.28, s * 0.1, s * 0.13, s * 0.06, colour);
    // The stem is cut to whole pixels, so a cup smaller than 10 would get a width of 0; the
    // minimum of 1 keeps it visible. At size 32 the stem is 3 wide and 6 high.
    c.FillRect(static_cast<int>(x + s * 0.45), static_cast<int>(y + s * 0.55), std::max(1, static_cast<int>(s * 0.1)),
               static_cast<int>(s * 0.2), colour);
    c.FillPolygon({x + s * 0.28, y + s * 0.92, x + s * 0.72, y + s * 0.92, x + s * 0.64, y + s * 0.75, x + s * 0.36, y + s * 0.75},
                  colour);
}

// A head and shoulders, s high, centred on cx. The shoulders are an ellipse centred on the bottom
// line, and the box passed with the test ends at that line, so only the upper half is painted.
void Person(Canvas& c, double cx, double top, double s, uint32_t colour)
{
    c.FillEllipse(cx, top + s * 0.25, s * 0.2, s * 0.22, colour);
    c.FillShape(cx - s * 0.42, top + s * 0.5, cx + s * 0.42, top + s, [=](double x, double y) {
        const double dx = (x - cx) / (s * 0.42), dy = (y - (top + s)) / (s * 0.5);
        return dx * dx + dy * dy <= 1.0;
    }, colour);
}

void Bubble(Canvas& c, double x, double y, double w, double h, uint32_t colour)
{
    RoundRect(c, x, y, w, h * 0.75, h * 0.2, colour);
    // The tail starts at 0.7 of the height while the body runs down to 0.75, so the two overlap
    // and no gap shows between them.
    c.FillPolygon({x + w * 0.25, y + h * 0.7, x + w * 0.5, y + h * 0.7, x + w * 0.2, y + h}, colour);
}

void Envelope(Canvas& c, double x, double y, double w, double h, uint32_t body, uint32_t line)
{
    c.FillRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), body);
    c.Line(x, y, x + w / 2, y + h * 0.6, 1.5, line);
    c.Line(x + w, y, x + w / 2, y + h * 0.6, 1.5, line);
}

// Any step but 0 widens the disc by 2 pixels while the hand keeps its size. The outer radius then
// goes from s / 2 - 3 to s / 2 - 1, still inside the canvas. Only the width is read, so the module
// has to be square.
void Thumb(Canvas& c, bool up, int step)
{
    const double s = c.Width(), grow = step ? 2.0 : 0.0;
    const uint32_t colour = up ? kGreen : kRed;
    c.FillEllipse(s / 2, s / 2, s / 2 - 3 + grow, s / 2 - 3 + grow, Mix(colour, 0xFF000000, 0.3));
    c.FillEllipse(s / 2, s / 2, s / 2 - 5 + grow, s / 2 - 5 + grow, colour);
    // A thumb: a fist with the thumb raised, turned over for "down".
    auto Y = [&](double y) { return up ? y : s - y; };
    // A rectangle is given by its top edge, so mirroring it must also take off its height: the top
    // goes from 0.45 s to 0.25 s. The polygon and the finger lines are mirrored point by point
    // through Y.
    RoundRect(c, s * 0.3, up ? s * 0.45 : s - s * 0.45 - s * 0.3, s * 0.38, s * 0.3, 4, kWhite);
    c.FillPolygon({s * 0.3, Y(s * 0.47), s * 0.42, Y(s * 0.47), s * 0.48, Y(s * 0.2), s * 0.4, Y(s * 0.18)}, kWhite);
    for (int i = 1; i < 3; ++i)
        c.Line(s * 0.42, Y(s * 0.45 + i * s * 0.1), s * 0.66, Y(s * 0.45 + i * s * 0.1), 1.2, Mix(colour, 0xFF000000, 0.2));
}

// A distinct plate colour for a code.
uint32_t PlateColour(const std::string& code)
{
    static const uint32_t kPlates[] = {0xFF1F3F73, 0xFF1FB5A3, 0xFF2E9E47, 0xFF8A3FA0, 0xFFB5651D, 0xFF2F6FB5, 0xFF9C2F4F, 0xFF4F6F2F};
    // The hash depends on the text alone, so a code keeps its colour from build to build. Unsigned
    // arithmetic makes overflow wrap harmlessly, and the cast keeps bytes above 127 from counting
    // as negative. "A" is 65, and 65 % 8 picks entry 1. With eight entries, several codes share a
    // colour.
    unsigned h = 0;
    for (char ch : code)
        h = h * 31 + static_cast<unsigned char>(ch);
    return kPlates[h % (sizeof kPlates / sizeof kPlates[0])];
}

// Pieces of the friends and messages pages. false for a painter that is not one of them.
bool PaintListPieces(Canvas& c, const std::string& painter, const std::string& arg)
{
    const double w = c.Width(), h = c.Height();
    const char* const kSymbols = "DejaVuSansMono-Bold.ttf";
    if (painter == "row") {
        // A list row: alternate rows a shade apart.
        RoundRect(c, 0, 0, w, h, 4, arg == "1" ? 0xE0183462 : 0xE0122A52);
        c.FillRect(8, c.Height() - 1, c.Width() - 16, 1, Alpha(kBorder, 0xA0));
    } else if (painter == "rowsel") {
        RoundRect(c, 0, 0, w, h, 4, Mix(kTeal, kNavyLow, 0.55));
        RoundRing(c, 0, 0, w, h, 4, 2, kTeal);
    } else if (painter == "outline") {
        RoundRing(c, 0, 0, w, h, 5, 1, kBorder);
    } else if (painter == "track") {
        RoundRect(c, 0, 0, w, h, w / 2, 0xC0081428);
    } else if (painter == "label") {
        c.Text(DejaVuFont(kBold), 13, 0, static_cast<int>(h / 2 + 5), arg, kSecondary);
    } else if (painter == "symbol" || painter == "symbolheld") {
        // A square button with one symbol: arg is "<colour> <symbol>".
        const std::size_t space = arg.find(' ');
        // Splits at the first space. Without one the whole argument is the colour and the symbol
        // stays empty; substr with npos as its length takes the full string.
        const std::string colour = arg.substr(0, space), symbol = space == std::string::npos ? "" : arg.substr(space + 1);
        Button(c, NamedColour(colour), painter == "symbolheld");
        // The size follows the shorter side, and the text is set 0.38 of that size below the
        // middle so the glyph looks centred. A 40 x 40 button gives size 22 at y 28.
        const int size = static_cast<int>(std::min(w, h) * 0.55);
        c.Text(DejaVuFont(kSymbols), size, w / 2, static_cast<int>(h / 2 + size * 0.38), symbol, kWhite, true);
    } else if (painter == "light") {
        const uint32_t colour = arg == "on" ? 0xFF3BD15A : kDisabled;
        c.FillEllipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, Mix(colour, 0xFF000000, 0.35));
        c.FillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, colour);
    } else if (painter == "starrow") {
        // Five small empty stars, 11 pixels apart, under the gained ones.
        for (int i = 0; i < 5; ++i) {
            // StarIcon fills the canvas it is given, so each star is painted on a small one and
            // copied across. Only pixels with some opacity are copied, which leaves the corners of
            // the module clear. The last star ends at column 53, so the module has to be 54 wide
            // and 10 high.
            Canvas star(10, 10, 0);
            StarIcon(star, kNavyDeep, kDisabled);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    if (star.Get(x, y) >> 24)
                        c.Set(11 * i + x, y, star.Get(x, y));
        }
    } else if (painter == "mailicon") {
        // A small envelope: gold and sealed while unread, open and white once read.
        const bool unread = arg == "new";
        const uint32_t body = unread ? kGold : kSecondary, line = kNavyDeep;
        if (unread) {
            c.FillRect(1, 4, c.Width() - 2, c.Height() - 5, body);
            c.Line(1, 4, w / 2, h * 0.62, 1.5, line);
            c.Line(w - 1, 4, w / 2, h * 0.62, 1.5, line);
        } else {
            // The top edge and the height use the same truncated value, so one clear row is left
            // at the bottom whatever the rounding. With 16 rows the body starts at row 6 and is 9
            // high, ending at row 14.
            c.FillRect(1, static_cast<int>(h * 0.4), c.Width() - 2, c.Height() - static_cast<int>(h * 0.4) - 1, body);
            c.FillPolygon({1, h * 0.4, w / 2, 1, w - 1, h * 0.4}, Mix(body, line, 0.25));
            c.Line(1, h * 0.4, w / 2, h * 0.8, 1.2, line);
            c.Line(w - 1, h * 0.4, w / 2, h * 0.8, 1.2, line);
        }
    } else if (painter == "mark") {
        if (arg == "yes") {
            c.FillEllipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, kGreen);
            c.Line(w * 0.25, h * 0.52, w * 0.43, h * 0.72, 2.5, kWhite);
            c.Line(w * 0.43, h * 0.72, w * 0.76, h * 0.3, 2.5, kWhite);
        } else {
            c.StrokeEllipse(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, 2, kDisabled);
            c.Line(w * 0.32, h / 2, w * 0.68, h / 2, 2, kDisabled);
        }
    } else if (painter == "spin") {
        const int step = std::atoi(arg.c_str());
        for (int i = 0; i < 8; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 4;
            // The number of steps since the bright spot passed dot i. At step 2 dot 2 has age 0
            // and alpha 255, dot 1 has 227, and dot 3, the oldest, has 59. Adding 8 keeps the
            // remainder from going negative for steps 0 to 7, which make one clockwise turn.
            const int age = (step - i + 8) % 8;
            c.FillEllipse(w / 2 + w * 0.36 * std::cos(a), h / 2 + h * 0.36 * std::sin(a), w * 0.09, h * 0.09,
                          Alpha(kWhite, 255 - age * 28));
        }
    } else if (painter == "thumbchosen") {
        Thumb(c, arg == "up", 1);
        c.StrokeEllipse(w / 2, h / 2, w / 2 - 1.5, h / 2 - 1.5, 3, kGold);
    } else {
        // Nothing has been painted at this point, so Paint can pass the failure on and BuildSprite
        // can report the name.
        return false;
    }
    return true;
}

// The eight bubble colours of the chat, dark enough to carry white text.
uint32_t ChatColour(int i)
{
    static const uint32_t kBubbles[8] = {0xFF3A5A8C, 0xFF1A8F82, 0xFF2E8540, 0xFFB83A34,
                                         0xFF7A3FA0, 0xFFB8651D, 0xFF2F6FB5, 0xFF9C2F6F};
    // The double remainder brings any number into 0 to 7, negative ones included: 8 gives 0, and
    // -1 gives 7.
    return kBubbles[(i % 8 + 8) % 8];
}

// The chat's pieces; false for a painter that is not one of them.
bool PaintChat(Canvas& c, const std::string& painter, const std::string& arg)
{
    const double w = c.Width(), h = c.Height();
    // The number is read before the painter is known. Arguments that are words, such as "invite",
    // simply give 0, and their painters do not use it.
    const int colour = std::atoi(arg.c_str());
    if (painter == "chatbg") {
        c.Gradient(0, 0, c.Width(), c.Height(), kNavyDeep, kNavyLow);
        // The two side columns (the avatars and buttons, the names) and the tab row.
        c.FillRect(0, 22, 80, c.Height() - 22, 0x600B1A33);
        // The positions are fixed for a page 480 wide: columns 0 to 79 and 400 to 479 are shaded,
        // with a border line just inside each, which leaves 81 to 398 for the talk.
        c.FillRect(400, 22, 80, c.Height() - 22, 0x600B1A33);
        c.FillRect(80, 22, 1, c.Height() - 22, Alpha(kBorder, 0x90));
        c.FillRect(399, 22, 1, c.Height() - 22, Alpha(kBorder, 0x90));
        c.FillRect(0, 0, c.Width(), 22, 0xF0081428);
    } else if (painter == "inputbar") {
        c.FillRect(0, 0, c.Width(), c.Height(), 0xF0081428);
        c.FillRect(0, 0, c.Width(), 1, kBorder);
        RoundRect(c, 46, 4, 352, 31, 4, 0xFF0B1A33);
        RoundRing(c, 46, 4, 352, 31, 4, 1, kTeal);
    } else if (painter == "bubblebody") {
        // Drawn scaled to the text: corners wide enough to stay round at a quarter of the size.
        RoundRect(c, 0, 0, w, h, 26, Mix(ChatColour(colour), 0xFF000000, 0.35));
        // The face is set in by 2 pixels and its corner radius is 2 smaller as well, so the dark
        // rim keeps an even width round the corners.
        RoundRect(c, 2, 2, w - 4, h - 4, 24, ChatColour(colour));
        RoundRect(c, 6, 4, w - 12, h * 0.4, 20, Alpha(kWhite, 0x1c));
    } else if (painter == "bubbletail") {
        c.FillPolygon({0, 3, 0, h - 1, w, 0}, ChatColour(colour));
    } else if (painter == "swatch") {
        RoundRect(c, 0, 0, w, h, 5, ChatColour(colour));
        RoundRing(c, 0, 0, w, h, 5, 1, Alpha(kWhite, 0xB0));
    } else if (painter == "tab" || painter == "tabnow") {
        const bool now = painter == "tabnow";
        RoundRect(c, 1, 0, w - 2, h, 4, now ? kTeal : kRowLight);
        // Squares off the two lower corners, so the tab stands flat on the page below it.
        c.FillRect(1, c.Height() - 4, c.Width() - 2, 4, now ? kTeal : kRowLight);
        // The outline is made four rows taller than the module, which puts its bottom side past
        // the edge and leaves the tab open downwards.
        RoundRing(c, 1, 0, w - 2, h + 4, 4, 1, now ? kWhite : kBorder);
    } else if (painter == "newtab") {
        RoundRect(c, 1, 0, w - 2, h, 4, 0xC0081428);
        RoundRing(c, 1, 0, w - 2, h, 4, 1, Alpha(kTeal, 0xC0));
        c.FillRect(8, static_cast<int>(h / 2) - 1, 9, 2, kTeal);
        c.FillRect(11, static_cast<int>(h / 2) - 4, 2, 8, kTeal);
    } else if (painter == "nameplate") {
        RoundRect(c, 0, 0, w, h, 4, 0xF00B1A33);
        RoundRing(c, 0, 0, w, h, 4, 1, kBorder);
    } else if (painter == "mark") {
        // Not a friend yet: a gold badge with a plus.
        c.FillEllipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, kGold);
        c.FillRect(static_cast<int>(w / 2) - 4, static_cast<int>(h / 2) - 1, 8, 2, kNavyDeep);
        c.FillRect(static_cast<int>(w / 2) - 1, static_cast<int>(h / 2) - 4, 2, 8, kNavyDeep);
    } else if (painter == "palette") {
        Button(c, kRowLight, false);
        // Four samples in two rows of two, showing chat colours 1, 3, 5 and 7.
        for (int i = 0; i < 4; ++i)
            c.FillRect(8 + (i % 2) * 12, 5 + (i / 2) * 9, 10, 7, ChatColour(i * 2 + 1));
    } else if (painter == "chatbutton") {
        // Invite (a person and a plus), close (a cross) and leave (an arrow out of a door).
        Button(c, arg == "close" ? kRed : arg == "leave" ? kRowLight : kTeal, false);
        // The middle is taken one row higher because the button's face is two rows shorter than
        // the module.
        const double cx = w / 2, cy = h / 2 - 1;
        if (arg == "invite") {
            Person(c, cx - 6, 4, 18, kWhite);
            c.FillRect(static_cast<int>(cx + 8), static_cast<int>(cy) - 1, 10, 3, kWhite);
            c.FillRect(static_cast<int>(cx + 12), static_cast<int>(cy) - 5, 3, 11, kWhite);
        } else if (arg == "close") {
            c.Line(cx - 7, cy - 7, cx + 7, cy + 7, 3, kWhite);
            c.Line(cx + 7, cy - 7, cx - 7, cy + 7, 3, kWhite);
        } else {
            // Three bars make a door frame open to the right, and the arrow's shaft starts inside
            // it and runs out through the opening. Any argument other than "invite" and "close"
            // ends up here.
            c.FillRect(static_cast<int>(cx) - 14, static_cast<int>(cy) - 8, 2, 17, kWhite);
            c.FillRect(static_cast<int>(cx) - 14, static_cast<int>(cy) - 8, 12, 2, kWhite);
            c.FillRect(static_cast<int>(cx) - 14, static_cast<int>(cy) + 7, 12, 2, kWhite);
            c.Line(cx - 6, cy, cx + 12, cy, 3, kWhite);
            c.FillPolygon({cx + 8, cy - 6, cx + 16, cy, cx + 8, cy + 6}, kWhite);
        }
    } else {
        return false;
    }
    return true;
}

// Paints one module; false for an unknown painter.
bool Paint(Canvas& c, const std::string& painter, const std::string& arg)
{
    // The chat's painters are asked first and the list pieces last, so a name the chat knows never
    // reaches the branches below. A new painter needs a name that is not taken further up.
    if (PaintChat(c, painter, arg))
        return true;
    const double w = c.Width(), h = c.Height();
    if (painter == "gradient") {
        c.Gradient(0, 0, c.Width(), c.Height(), kNavyDeep, kNavyLow);
        // A faint pitch: the halfway line and the centre circle.
        c.StrokeEllipse(w / 2, h / 2, 60, 60, 2, Alpha(kWhite, 0x14));
        c.Line(w / 2, 0, w / 2, h, 2, Alpha(kWhite, 0x14));
    } else if (painter == "band") {
        c.FillRect(0, 0, c.Width(), c.Height(), 0xE0081428);
        c.FillRect(0, 0, c.Width(), 1, kBorder);
        c.FillRect(0, c.Height() - 1, c.Width(), 1, kBorder);
    } else if (painter == "header") {
        c.FillRect(0, 0, c.Width(), c.Height(), 0xF00E2142);
        c.FillRect(0, c.Height() - 2, c.Width(), 2, kTeal);
        c.FillEllipse(22, h / 2 - 1, 10, 10, kTeal);
        c.FillEllipse(22, h / 2 - 1, 5, 5, 0xF00E2142);
        c.Text(DejaVuFont(kBold), 17, 40, static_cast<int>(h / 2 + 6), arg, kWhite);
    } else if (painter == "panel") {
        RoundRect(c, 0, 0, w, h, 4, kPanel);
        RoundRing(c, 0, 0, w, h, 4, 1, kBorder);
    } else if (painter == "field") {
        RoundRect(c, 0, 0, w, h, 3, 0xF00B1A33);
        RoundRing(c, 0, 0, w, h, 3, 1, kBorder);
    } else if (painter == "focus") {
        RoundRing(c, 0, 0, w, h, 4, 2, kGold);
    } else if (painter == "strip") {
        c.FillRect(0, 0, c.Width(), c.Height(), 0xC0081428);
        c.FillRect(0, c.Height() - 2, c.Width(), 2, kTeal);
    } else if (painter == "button" || painter == "pressed") {
        Button(c, NamedColour(arg), painter == "pressed");
    } else if (painter == "word") {
        // A button that carries its own words: arg is "<colour> <words>".
        const std::size_t space = arg.find(' ');
        // Only the first space splits, so the words may hold spaces themselves: "teal Sign in"
        // gives the colour "teal" and the words "Sign in".
        const std::string colour = arg.substr(0, space), words = space == std::string::npos ? "" : arg.substr(space + 1);
        Button(c, NamedColour(colour), false);
        c.Text(DejaVuFont(kBold), 14, w / 2, static_cast<int>(h / 2 + 5), words, colour == "grey" ? kSecondary : kWhite, true);
    } else if (painter == "check" || painter == "ticked" || painter == "greyed") {
        RoundRect(c, 0, 0, w, h, 3, painter == "greyed" ? 0xFF2A3550 : kNavyDeep);
        RoundRing(c, 0, 0, w, h, 3, 2, painter == "greyed" ? kDisabled : kSecondary);
        if (painter == "ticked") {
            c.Line(w * 0.22, h * 0.52, w * 0.42, h * 0.74, 3, kTeal);
            c.Line(w * 0.42, h * 0.74, w * 0.8, h * 0.26, 3, kTeal);
        }
    } else if (painter == "ring") {
        c.StrokeEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, 3, Alpha(kGold, 0xC0));
    } else if (painter == "dot") {
        c.FillEllipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, kWhite);
    } else if (painter == "avatar") {
        RoundRect(c, 0, 0, w, h, 6, kRowLight);
        RoundRing(c, 0, 0, w, h, 6, 1, kBorder);
        // The figure starts at row 8 and is h - 12 high, so it ends four rows above the bottom.
        // The name band is painted afterwards and covers the lower part of the shoulders.
        Person(c, w / 2, 8, h - 12, kSecondary);
        if (!arg.empty()) {
            c.FillRect(0, c.Height() - 16, c.Width(), 16, 0xD00B1A33);
            c.Text(DejaVuFont(kBold), 10, w / 2, c.Height() - 4, arg, kWhite, true);
        }
    } else if (painter == "waiting") {
        const int step = std::atoi(arg.c_str());
        // Sized by the frame: a 64-pixel spinner has dots 4 wide on a ring of 18.
        const double unit = std::min(w, h) / 64.0;
        // Sizes scale with the shorter side, with lower limits so that small spinners stay
        // readable. At 32 pixels the dots have radius 2 on a ring of 9; at 16 they would shrink to
        // 1, so the limit of 1.5 applies.
        RoundRect(c, 0, 0, w, h, std::max(2.0, 6 * unit), kPanel);
        for (int i = 0; i < 8; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 4;
            // The same fading tail as in the "spin" painter: the dot whose number equals the step
            // is fully white, and each one behind it loses 28 of alpha.
            const int age = (step - i + 8) % 8;
            c.FillEllipse(w / 2 + 18 * unit * std::cos(a), h / 2 + 18 * unit * std::sin(a), std::max(1.5, 4 * unit),
                          std::max(1.5, 4 * unit), Alpha(kWhite, 255 - age * 28));
        }
    } else if (painter == "arrow") {
        // A page arrow: a chevron in a round; "lit" while held, a step 0..5 of its gentle pulse.
        const bool left = arg.rfind("left", 0) == 0;
        const bool lit = arg.find("lit") != std::string::npos;
        const std::size_t colon = arg.find(':');
        // The step follows a colon, as in "left:2"; without a colon it is 0 and the chevron stands
        // still.
        const int step = colon == std::string::npos ? 0 : std::atoi(arg.c_str() + colon + 1);
        // Six steps make a full sine wave: 0, 1.3, 1.3, 0, -1.3, -1.3 pixels, so step 5 runs on
        // into step 0 without a jump.
        const double pulse = std::sin(step * M_PI / 3) * 1.5;
        const double r = std::min(w, h) / 2 - 2;
        c.FillEllipse(w / 2, h / 2, r, r, Alpha(lit ? kGold : kTeal, lit ? 0xFF : 0xD0));
        // The sign is turned for the left arrow, so both arrows move first in the direction they
        // point.
        const double cx = w / 2 + (left ? -pulse : pulse), cy = h / 2, a = r * 0.5;
        const double d = left ? -1 : 1;
        // d mirrors the shape about cx. The fourth corner lies ahead of the two rear ones and cuts
        // the notch that makes the triangle a chevron.
        c.FillPolygon({cx - d * a * 0.5, cy - a, cx + d * a * 0.7, cy, cx - d * a * 0.5, cy + a, cx - d * a * 0.1, cy}, kWhite);
    } else if (painter == "pagedot") {
        c.FillEllipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, arg == "on" ? kGold : Alpha(kWhite, 0x60));
    } else if (painter == "badge") {
        // The delete badge of a picture in delete mode: a red round with a white cross.
        c.FillEllipse(w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5, Mix(kRed, 0xFF000000, 0.3));
        c.FillEllipse(w / 2, h / 2, w / 2 - 2, h / 2 - 2, kRed);
        c.Line(w * 0.32, h * 0.32, w * 0.68, h * 0.68, 2.2, kWhite);
        c.Line(w * 0.68, h * 0.32, w * 0.32, h * 0.68, 2.2, kWhite);
    } else if (painter == "stamp") {
        // Over a picture the service has not accepted: a band with a clock (checking) or a cross.
        c.FillRect(0, static_cast<int>(h) - 20, static_cast<int>(w), 20, arg == "refused" ? Alpha(kRed, 0xE0) : Alpha(kNavyDeep, 0xD0));
        if (arg == "refused") {
            c.Line(w / 2 - 6, h - 16, w / 2 + 6, h - 4, 2.2, kWhite);
            c.Line(w / 2 + 6, h - 16, w / 2 - 6, h - 4, 2.2, kWhite);
        } else {
            c.StrokeEllipse(w / 2, h - 10, 7, 7, 1.6, kWhite);
            c.Line(w / 2, h - 10, w / 2, h - 15, 1.6, kWhite);
            c.Line(w / 2, h - 10, w / 2 + 4, h - 10, 1.6, kWhite);
        }
    } else if (painter == "photo") {
        // The photo cell: a camera over a dashed frame.
        RoundRect(c, 0, 0, w, h, 6, kNavyDeep);
        RoundRing(c, 0, 0, w, h, 6, 1.5, kDisabled);
        RoundRect(c, w * 0.2, h * 0.34, w * 0.6, h * 0.4, 4, kSecondary);
        c.FillRect(static_cast<int>(w * 0.38), static_cast<int>(h * 0.27), static_cast<int>(w * 0.24), static_cast<int>(h * 0.1), kSecondary);
        // Both radii come from the width, so the lens stays round in a cell that is not square.
        c.FillEllipse(w / 2, h * 0.54, w * 0.12, w * 0.12, kNavyDeep);
        c.FillEllipse(w / 2, h * 0.54, w * 0.07, w * 0.07, kSecondary);
    } else if (painter == "cover") {
        // A game's cover in the trophy carousel: a panel with a teal band for its icon and name.
        RoundRect(c, 0, 0, w, h, 8, 0xF216305A);
        RoundRect(c, 0, 0, w, 74, 8, Mix(kTeal, kNavyDeep, 0.45));
        // The band above was rounded at all four corners. Filling its last eight rows, 66 to 73,
        // squares the lower two, so only the corners shared with the cover stay round.
        c.FillRect(0, 66, c.Width(), 8, Mix(kTeal, kNavyDeep, 0.45));
        RoundRing(c, 0, 0, w, h, 8, 1.5, kBorder);
    } else if (painter == "locked") {
        // A trophy not won yet: a grey cup on a dark tile with a padlock.
        RoundRect(c, 0, 0, w, h, 6, 0xFF1A2640);
        RoundRing(c, 0, 0, w, h, 6, 1, kBorder);
        Cup(c, w * 0.2, h * 0.12, w * 0.6, kDisabled);
        RoundRect(c, w * 0.58, h * 0.6, w * 0.3, h * 0.26, 2, kSecondary);
        // The shackle is a ring centred on the top edge of the lock's body. Its lower half falls
        // on the body in the same colour, so just the arch shows.
        c.StrokeEllipse(w * 0.73, h * 0.6, w * 0.09, h * 0.1, 1.6, kSecondary);
    } else if (painter == "rule") {
        c.FillRect(0, 0, c.Width(), c.Height(), Alpha(kBorder, 0xC0));
    } else if (painter == "star") {
        StarIcon(c, kNavyDeep, kDisabled);
    } else if (painter == "starfull") {
        StarIcon(c, kGold, Mix(kGold, 0xFF000000, 0.3));
    } else if (painter == "trophy") {
        Cup(c, 0, 0, w, kGold);
    } else if (painter == "cup" || painter == "person" || painter == "bubble") {
        Button(c, kTeal, arg == "pressed");
        const uint32_t icon = kWhite;
        if (painter == "cup")
            Cup(c, w / 2 - 16, 7, 32, kGold);
        else if (painter == "person")
            Person(c, w / 2, 8, 30, icon);
        else
            Bubble(c, w / 2 - 15, 10, 30, 26, icon);
    } else if (painter == "people" || painter == "envelope") {
        const int held = arg == "new" ? 0 : std::atoi(arg.c_str());
        Button(c, kRowLight, false);
        // Each step of holding adds 0x18 to the opacity of a white veil: step 3 gives 72 of 255.
        // Steps above 10 would no longer fit in the alpha byte.
        if (held)
            RoundRect(c, 0, 0, w, h - 2, 6, Alpha(kWhite, 0x18 * held));
        if (painter == "people") {
            Person(c, 22, 7, 24, kSecondary);
            Person(c, 34, 9, 24, kWhite);
        } else {
            const bool fresh = arg == "new";
            Envelope(c, 12, 11, 30, 18, fresh ? kGold : kWhite, kRowLight);
            if (fresh)
                c.FillEllipse(42, 10, 5, 5, kRed);
        }
    } else if (painter == "box" || painter == "card") {
        RoundRect(c, 0, 0, w, h, 6, 0xF216305A);
        RoundRect(c, 0, 0, w, 24, 6, kTeal);
        // Squares the lower corners of the title band, rows 18 to 23, in the same way as on the
        // cover.
        c.FillRect(0, 18, c.Width(), 6, kTeal);
        RoundRing(c, 0, 0, w, h, 6, 1, kBorder);
    } else if (painter == "thumbup" || painter == "thumbdown") {
        Thumb(c, painter == "thumbup", std::atoi(arg.c_str()));
    } else if (painter == "plate") {
        // "--" stands for no code and gets the grey plate instead of a hashed colour.
        RoundRect(c, 0, 0, w, h, 3, arg == "--" ? kDisabled : PlateColour(arg));
        RoundRing(c, 0, 0, w, h, 3, 1, Alpha(kWhite, 0x80));
        const int size = std::max(10, static_cast<int>(h * 0.42));
        c.Text(DejaVuFont(kBold), size, w / 2, static_cast<int>(h / 2 + size * 0.4), arg, kWhite, true);
    } else if (painter == "scroll") {
        RoundRect(c, 0, 0, w, h, 2, kTeal);
    } else if (PaintListPieces(c, painter, arg)) {
        // Friends and messages pages: rows, marks, icons and symbol buttons.
    } else {
        return false;
    }
    return true;
}

// One painted picture of a frame. x and y place it within the frame, not on the sheet, whose
// positions BuildSprite works out. Several lines may name the same frame and are then placed in it
// in source order.
struct ModuleLine {
    int frame = 0, x = 0, y = 0, w = 0, h = 0;
    std::string painter, arg;
};

struct SpriteLines {
    std::string name;
    bool opaque = false;  // stored as dithered RGB 5-6-5 (a picture without holes)
    std::vector<ModuleLine> modules;
    std::vector<std::vector<CSpriteWriter::Step>> anims;
};

// Reads the frame list line by line into sprites. A bad line is reported with its number and
// skipped, so one run shows every mistake, but a single one makes the result false and the caller
// then builds nothing.
bool ParseArtSource(ContentContext& ctx, const std::string& text, std::vector<SpriteLines>& sprites)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        // A hash starts a comment anywhere on a line, so no argument can contain one.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        // Dropping the carriage return lets files with Windows line ends parse the same, and keeps
        // it out of the last argument.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
            line.pop_back();
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "sprite") {
            SpriteLines s;
            std::string format;
            words >> s.name >> format;
            // Only the word "rgb565" makes the sheet opaque; with any other word, or none, it
            // keeps its transparency.
            s.opaque = format == "rgb565";
            sprites.push_back(s);
            continue;
        }
        // The lines below belong to the sprite read last, and back() on an empty list would be
        // undefined.
        if (sprites.empty()) {
            ctx.Error("online/sprites.txt:%d: a frame before any sprite", number);
            ok = false;
            continue;
        }
        if (first == "anim") {
            int n = -1, frame = 0, ticks = 0;
            words >> n;
            std::vector<CSpriteWriter::Step> steps;
            // Takes pairs of frame and ticks until the line runs out; a last frame without its
            // ticks is dropped.
            while (words >> frame >> ticks)
                steps.push_back({frame, ticks, 0, 0, 0});
            // The number is checked but not stored: an animation is known by its place in the
            // list, so the first must be 0, the next 1, and so on.
            if (n != static_cast<int>(sprites.back().anims.size()) || steps.empty()) {
                ctx.Error("online/sprites.txt:%d: animations are numbered in order and have steps", number);
                ok = false;
                continue;
            }
            sprites.back().anims.push_back(steps);
            continue;
        }
        ModuleLine m;
        m.frame = std::atoi(first.c_str());
        // The frame number is limited because BuildSprite makes room for every frame up to the
        // highest one. Empty sizes are refused, while x and y may be negative.
        if (!(words >> m.x >> m.y >> m.w >> m.h >> m.painter) || m.frame < 0 || m.w <= 0 || m.h <= 0 || m.frame > 1000) {
            ctx.Error("online/sprites.txt:%d: a module line is: frame x y w h painter [argument]", number);
            ok = false;
            continue;
        }
        // Takes the rest of the line, so arguments keep their inner spaces. "0 10 20 120 32 word
        // teal Go on" gives the painter "word" and the argument "teal Go on".
        std::getline(words, m.arg);
        while (!m.arg.empty() && m.arg.front() == ' ')
            m.arg.erase(m.arg.begin());
        sprites.back().modules.push_back(m);
    }
    return ok;
}

// Turns one sprite into its two files: cuts the modules into pieces, packs them, paints each
// module whole, copies the pieces to the sheet, and builds the sprite data and the texture. Both
// are built before either is added, so a failure leaves neither in the pack.
void BuildSprite(ContentContext& ctx, const SpriteLines& s)
{
    // The painted pieces, each at most 255 rows (a module's limit).
    struct Piece {
        // line is the index into s.modules, top the first row of the module in this piece. A
        // module of 600 rows gives tops 0, 255 and 510 with 255, 255 and 90 rows.
        int line, top, rows;
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < static_cast<int>(s.modules.size()); ++i)
        for (int top = 0; top < s.modules[i].h; top += 255)
            pieces.push_back({i, top, std::min(255, s.modules[i].h - top)});

    // Shelf packing, tallest first, one pixel apart.
    std::vector<int> order(pieces.size());
    // Indices are sorted instead of the pieces, so the pieces stay in source order for the
    // placements made later.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // A stable sort keeps pieces of equal height in source order, so the same list always gives
    // the same sheet.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return pieces[a].rows > pieces[b].rows; });
    // The width starts at 256 and doubles until the widest module fits with a free pixel on both
    // sides: 480 needs 482 and gets 512. This also ensures that any piece fits on a fresh shelf.
    int sheetWidth = 256;
    for (const ModuleLine& m : s.modules)
        while (sheetWidth < m.w + 2)
            sheetWidth *= 2;
    std::vector<int> px(pieces.size()), py(pieces.size());
    int x = 1, y = 1, shelf = 0;
    for (int i : order) {
        const int w = s.modules[pieces[i].line].w;
        // Starts a new shelf when the piece and its right margin would pass the edge. The shelf
        // above is as high as its first piece, since the tallest come first.
        if (x + w + 1 > sheetWidth) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        px[i] = x;
        py[i] = y;
        x += w + 1;
        shelf = std::max(shelf, pieces[i].rows);
    }
    // The height is the smallest power of two that holds the last shelf and a free row under it:
    // one shelf of 255 rows needs 257 and gets 512.
    int sheetHeight = 1;
    while (sheetHeight < y + shelf + 1)
        sheetHeight *= 2;

    Canvas sheet(sheetWidth, sheetHeight, 0x00000000);
    // Holds one canvas for each module line, in the same order, so that a piece finds its picture
    // by its line index.
    std::vector<Canvas> painted;
    painted.reserve(s.modules.size());
    for (const ModuleLine& m : s.modules) {
        painted.emplace_back(m.w, m.h, 0x00000000);
        // An unknown painter is reported, but its blank canvas stays in the list, so the indices
        // after it still match.
        if (!Paint(painted.back(), m.painter, m.arg))
            ctx.Error("online/sprites.txt: %s frame %d: no painter \"%s\"", s.name.c_str(), m.frame, m.painter.c_str());
    }
    CSpriteWriter writer;
    int frames = 0;
    // The count comes from the highest frame number, so numbers left out become frames without
    // placements and the others keep their numbers.
    for (const ModuleLine& m : s.modules)
        frames = std::max(frames, m.frame + 1);
    std::vector<CSpriteWriter::Frame> frameList(static_cast<size_t>(frames));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        const ModuleLine& m = s.modules[p.line];
        const Canvas& c = painted[p.line];
        for (int j = 0; j < p.rows; ++j)
            for (int k = 0; k < m.w; ++k)
                sheet.Set(px[i] + k, py[i] + j, c.Get(k, p.top + j));
        const int module = writer.AddModule(px[i], py[i], m.w, p.rows);
        // Adding the piece's top puts the parts of a cut module flush under each other: for a
        // module at y 10 the second piece is placed at y 265.
        frameList[m.frame].placements.push_back({module, m.x, m.y + p.top, 0, false});
    }
    for (CSpriteWriter::Frame& f : frameList) {
        // Frame rectangles are kept in bytes: a frame placed far across the screen keeps a
        // token one (nothing reads the rectangles of these frames).
        f.x = 0;
        f.y = 0;
        f.w = 1;
        f.h = 1;
        writer.AddFrame(f);
    }
    for (const auto& a : s.anims)
        writer.AddAnimation(a);
    std::vector<uint8_t> sprite;
    std::string error;
    if (!writer.Build(sprite, &error)) {
        ctx.Error("online sprite %s: %s", s.name.c_str(), error.c_str());
        return;
    }
    GtxHeader h;
    // Opaque sheets spend all 16 bits of a pixel on colour; the others give four to alpha, which
    // the soft edges and veils need. The conversion passed to Build below has to match the type
    // chosen here.
    h.format = s.opaque ? GTX_RGB : GTX_RGBA;
    h.type = s.opaque ? GTX_TYPE_565 : GTX_TYPE_4444;
    // The header keeps each side in 16 bits, so a sheet can be at most 32768 on a side, the
    // largest power of two that fits.
    h.width = static_cast<uint16_t>(sheetWidth);
    h.height = static_cast<uint16_t>(sheetHeight);
    std::vector<uint8_t> texture;
    if (!CGtxFile::Build(h, {}, s.opaque ? sheet.To565() : sheet.To4444(), false, texture)) {
        ctx.Error("online sprite %s: the sheet does not make a texture", s.name.c_str());
        return;
    }
    // Both files take the sprite's name and differ only in their ending, so two sprites in the
    // list must not share a name.
    ctx.AddPackFile("CVL_res.pak", s.name + ".bsprite", std::move(sprite));
    ctx.AddPackFile("CVL_res.pak", s.name + ".gtx", std::move(texture));
}

void GenerateOnlineArt(ContentContext& ctx)
{
    std::string text;
    if (!ctx.ReadSourceText("online/sprites.txt", text))
        return;
    std::vector<SpriteLines> sprites;
    // One bad line stops the whole set, so a pack never gets sprites from a list that was only
    // partly understood.
    if (!ParseArtSource(ctx, text, sprites))
        return;
    // Sprites are built on their own; if one fails, it is reported and the rest still go into the
    // pack.
    for (const SpriteLines& s : sprites)
        BuildSprite(ctx, s);
}

// Constructing this static object hands the generator over at program start, so no other code has
// to call it by name.
ContentRegistration s_onlineArt("online art", 906, GenerateOnlineArt);

} // namespace
