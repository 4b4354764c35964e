#include "screens/menu/TextFit.h"

#include "engine/MenuLayout.h"
#include "engine/MenuStyle.h"
#include "screens/menu/MainMenu.h"
#include "screens/menu/MenuWorld.h"
#include "screens/menu/Shots.h"
#include "screens/online/CustomControl.h"
#include "support/RenderShot.h"
#include "shell/Game.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace gvtest {

namespace {

// The glyph cells carry an empty rim: a pixel at the sides and two above and below.
constexpr int kRimX = 1;
constexpr int kRimY = 2;
constexpr int kScreenW = 480, kScreenH = 320;

// Whether a line is drawn in the news ticker's strip along the foot of the menus.
bool InTicker(const TextFit::Line& l)
{
    return l.clipX == 0 && l.clipY == MenuStyle::kTickerY && l.clipW == kScreenW && l.clipH == MenuStyle::kTickerH;
}

bool Blank(const std::string& s)
{
    return s.find_first_not_of(' ') == std::string::npos;
}

// A rectangle as a line's box: its edges against the glyphs' own, the line's rims are left out,
// not its.
TextFit::Line RectShape(int x, int y, int w, int h)
{
    TextFit::Line shape;
    shape.x = x - kRimX;
    shape.y = y - kRimY;
    shape.w = w + 2 * kRimX;
    shape.h = h + 2 * kRimY;
    return shape;
}

// Whether two rectangles share pixels.
bool RectsMeet(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// Whether the first rectangle holds the second.
bool RectHolds(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh)
{
    return bx >= ax && by >= ay && bx + bw <= ax + aw && by + bh <= ay + ah;
}

std::string Where(const TextFit::Line& l)
{
    std::ostringstream o;
    o << "\"" << l.text << "\" at (" << l.x << ", " << l.y << ", " << l.w << " x " << l.h << ")";
    return o.str();
}

} // namespace

TextFit::TextFit()
{
    CFont::SetTextWatcher(this);
    ASprite::SetPictureWatcher(this);
    MenuStyle::SetEdgeWatcher(this);
}

TextFit::~TextFit()
{
    CFont::SetTextWatcher(nullptr);
    ASprite::SetPictureWatcher(nullptr);
    MenuStyle::SetEdgeWatcher(nullptr);
}

void TextFit::Watch(const ASprite* sprite, const std::string& name, std::vector<int> frames, bool holdsText)
{
    if (sprite)
        m_Watched.push_back({sprite, name, std::move(frames), holdsText});
}

std::vector<int> TextFit::AnimationFrames(const ASprite* sprite, int animation)
{
    std::vector<int> frames;
    for (int k = 0; sprite && k < sprite->GetAFrames(animation); ++k)
        frames.push_back(sprite->GetAnimFrame(animation, k));
    return frames;
}

void TextFit::OnPicture(const DrawnPicture& d)
{
    if (!d.sprite) {
        // A region of the flag sheets.
        if (!m_FlagName.empty()) {
            Picture p;
            p.name = m_FlagName;
            p.x = d.x;
            p.y = d.y;
            p.w = d.w;
            p.h = d.h;
            p.drawn = true;
            m_Pictures.push_back(p);
        }
        return;
    }
    for (const Watched& w : m_Watched) {
        if (w.sprite != d.sprite ||
            (!w.frames.empty() && std::find(w.frames.begin(), w.frames.end(), d.frame) == w.frames.end()))
            continue;
        Picture p;
        p.name = w.name;
        p.x = d.x;
        p.y = d.y;
        p.w = d.w;
        p.h = d.h;
        p.holdsText = w.holdsText;
        p.drawn = true;
        // The same picture drawn again in a later frame is one picture.
        for (const Picture& q : m_Pictures)
            if (q.name == p.name && q.x == p.x && q.y == p.y && q.w == p.w && q.h == p.h)
                return;
        m_Pictures.push_back(p);
        return;
    }
}

void TextFit::OnText(const DrawnText& d)
{
    Line l;
    l.text.assign(d.text, size_t(d.length));
    l.x = d.x;
    l.y = d.y;
    l.w = d.w;
    l.h = d.h;
    l.clipX = d.clipX;
    l.clipY = d.clipY;
    l.clipW = d.clipW;
    l.clipH = d.clipH;
    l.font = d.font;
    // A line of a scrolled list or page shows only between its clip's top and bottom: the part
    // shown is what is measured, and a line scrolled out of sight is none.
    const int top = std::max(l.y, l.clipY), bottom = std::min(l.y + l.h, l.clipY + l.clipH);
    if (bottom - top <= 2 * kRimY)
        return;
    l.y = top;
    l.h = bottom - top;
    // So it is across the news ticker's strip, whose lines run through it from side to side.
    if (InTicker(l)) {
        const int left = std::max(l.x, l.clipX), right = std::min(l.x + l.w, l.clipX + l.clipW);
        if (right - left <= 2 * kRimX)
            return;
        l.x = left;
        l.w = right - left;
    }
    if (!Blank(l.text) && l.w > 0)
        m_Lines.push_back(l);
}

void TextFit::Forget(const std::vector<Line>& beneath)
{
    auto under = [&](const Line& l) {
        for (const Line& b : beneath)
            if (b.text == l.text && b.x == l.x && b.y == l.y)
                return true;
        return false;
    };
    m_Lines.erase(std::remove_if(m_Lines.begin(), m_Lines.end(), under), m_Lines.end());
}

const TextFit::Line* TextFit::Find(const std::string& part) const
{
    for (const Line& l : m_Lines)
        if (l.text.find(part) != std::string::npos)
            return &l;
    return nullptr;
}

namespace {

// A text's words with one space between them.
std::string Words(const std::string& text)
{
    std::istringstream in(text);
    std::string word, words;
    while (in >> word)
        words += (words.empty() ? "" : " ") + word;
    return words;
}

} // namespace

std::string Undrawn(const TextFit& fit, const std::vector<std::string>& texts)
{
    std::string drawn;
    for (const TextFit::Line& l : fit.Lines())
        if (!InTicker(l))
            drawn += " " + l.text;
    drawn = " " + Words(drawn) + " ";
    std::string faults;
    for (const std::string& text : texts)
        if (drawn.find(" " + Words(text) + " ") == std::string::npos)
            faults += "\"" + text + "\" is not drawn whole\n";
    return faults;
}

std::string FrameTextFaults(MenuWorld& world, const std::vector<std::string>& drawn,
                            const std::function<void(TextFit&)>& setup, const std::function<void(TextFit&)>& after)
{
    if (world.Game()->GetKeyboard().s_bIsEditMode) {
        // The open keyboard covers the screen: its own texts are what the player reads.
        world.Frames(1);
        TextFit fit;
        if (setup)
            setup(fit);
        world.Game()->GetKeyboard().Render(world.Game()->GetGraphics());
        if (after)
            after(fit);
        return fit.Faults(nullptr, -1, 0) + Undrawn(fit, drawn);
    }
    TextFit fit;
    if (setup)
        setup(fit);
    world.Frames(1);
    if (after)
        after(fit);
    CMenu* menu = world.Current();
    return fit.Faults(&world.Factory()->GetLayout(), world.CurrentId(), menu ? menu->GetTouchVariant() : 0) +
           Undrawn(fit, drawn);
}

TextFit::Picture ColourBox(const Picture& shot, int x, int y, int w, int h, uint32_t colour, int tolerance,
                           const TextFit* lines, const std::string& name, int gap)
{
    const auto near = [&](uint32_t c) {
        for (int s = 0; s <= 16; s += 8)
            if (std::abs(int((c >> s) & 0xFF) - int((colour >> s) & 0xFF)) > tolerance)
                return false;
        return true;
    };
    const auto underLine = [&](int px, int py) {
        for (const TextFit::Line& l : lines ? lines->Lines() : std::vector<TextFit::Line>{})
            if (px >= l.x && px < l.x + l.w && py >= l.y && py < l.y + l.h)
                return true;
        return false;
    };
    int x0 = x + w, y0 = y + h, x1 = x - 1, y1 = y - 1;
    for (int py = std::max(0, y); py < std::min(shot.height, y + h); ++py)
        for (int px = std::max(0, x); px < std::min(shot.width, x + w); ++px)
            if (near(shot.At(px, py)) && !underLine(px, py)) {
                x0 = std::min(x0, px);
                y0 = std::min(y0, py);
                x1 = std::max(x1, px);
                y1 = std::max(y1, py);
            }
    TextFit::Picture box;
    box.name = name;
    if (x1 < x0)
        return box;
    box.x = x0 - gap;
    box.y = y0 - gap;
    box.w = x1 - x0 + 1 + 2 * gap;
    box.h = y1 - y0 + 1 + 2 * gap;
    return box;
}

std::string HubTextFaults(MenuWorld& world, CComposeMainMenu& hub, const std::string& topic, int language,
                          std::initializer_list<const char*> popups)
{
    std::string faults;
    const auto add = [&](const std::string& what, const std::string& found) {
        if (!found.empty())
            faults += what + ": " + found;
    };
    for (int page = 0; page < 6; ++page) {
        hub.SetPage(page);
        hub.SetScroll(150);
        add("page " + std::to_string(page), FrameTextFaults(world));
        world.Shot(ShotPath(topic, language, "hub_page" + std::to_string(page) + ".png"));
    }
    const char* last = popups.size() ? *(popups.end() - 1) : nullptr;
    for (const char* popup : popups) {
        if (!world.TapArea(popup) || !hub.GetPopup()) {
            add(popup, "no popup opened\n");
            continue;
        }
        add(popup, FrameTextFaults(world));
        if (popup != last)
            hub.SetPopup(nullptr);
    }
    return faults;
}

bool Inside(const TextFit::Line& a, int x, int y, int w, int h)
{
    return a.x + kRimX >= x && a.x + a.w - kRimX <= x + w && a.y + kRimY >= y && a.y + a.h - kRimY <= y + h;
}

namespace {

// Whether some line reading `label` and some line reading `value` stand as `placed` says.
bool Placed(const TextFit& fit, const std::string& label, const std::string& value,
            bool (*placed)(const TextFit::Line& label, const TextFit::Line& value))
{
    for (const TextFit::Line& l : fit.Lines())
        if (l.text == label)
            for (const TextFit::Line& v : fit.Lines())
                if (v.text == value && placed(l, v))
                    return true;
    return false;
}

} // namespace

bool Beside(const TextFit& fit, const std::string& label, const std::string& value)
{
    return Placed(fit, label, value, [](const TextFit::Line& l, const TextFit::Line& v) {
        return std::abs((l.y + l.h / 2) - (v.y + v.h / 2)) <= 3 && v.x >= l.x + l.w;
    });
}

bool Under(const TextFit& fit, const std::string& label, const std::string& value)
{
    return Placed(fit, label, value, [](const TextFit::Line& l, const TextFit::Line& v) {
        const int middle = v.x + v.w / 2;
        return v.y >= l.y + l.h && middle >= l.x && middle <= l.x + l.w;
    });
}

bool Overlap(const TextFit::Line& a, const TextFit::Line& b)
{
    // A line drawn twice a pixel or two apart is its own shadow or outline.
    if (a.text == b.text && std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2)
        return false;
    const int x0 = std::max(a.x, b.x) + kRimX, x1 = std::min(a.x + a.w, b.x + b.w) - kRimX;
    const int y0 = std::max(a.y, b.y) + kRimY, y1 = std::min(a.y + a.h, b.y + b.h) - kRimY;
    return x0 < x1 && y0 < y1;
}

std::string TextFit::Faults(const CMenuLayout* layout, int screen, int variant) const
{
    std::ostringstream o;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const Line& l = m_Lines[i];
        // A line wider than its clip scrolls through it (a ticker, a long name): what shows is the
        // clip, which must lie on the screen.
        const bool scrolls = l.w > l.clipW;
        const bool onScreen = scrolls ? l.clipX >= 0 && l.clipX + l.clipW <= kScreenW
                                      : Inside(l, 0, l.y, kScreenW, l.h);
        if (!onScreen || l.y + l.h - kRimY <= 0 || l.y + kRimY >= kScreenH) {
            o << Where(l) << " runs off the screen\n";
            continue;
        }
        // A line wider than its clip is a name that scrolls through it.
        if (l.w <= l.clipW && !Inside(l, l.clipX, l.y, l.clipW, l.h)) {
            o << Where(l) << " is cut by its clip (" << l.clipX << ", " << l.clipY << ", " << l.clipW << " x "
              << l.clipH << ")\n";
            continue;
        }
        const MenuLayoutEntry* box = nullptr;
        if (layout && screen >= 0) {
            const int cx = l.x + l.w / 2, cy = l.y + l.h / 2;
            for (const MenuLayoutEntry& e : layout->Entries())
                if (e.screen == screen && e.variant == variant && e.kind == MenuLayoutEntry::KIND_AREA && e.Contains(cx, cy) &&
                    (!box || e.w * e.h < box->w * box->h))
                    box = &e;
        }
        // A button's label stands centred on it; a caption beside a button or over a row's corner
        // belongs to the panel, not to the area under it.
        const bool label = box && std::abs((l.x + l.w / 2) - (box->x + box->w / 2)) <= 4;
        if (label && !Inside(l, box->x, box->y, box->w, box->h))
            o << Where(l) << " pokes out of its box \"" << box->name << "\" (" << box->x << ", " << box->y << ", "
              << box->w << " x " << box->h << ")\n";
        for (size_t j = i + 1; j < m_Lines.size(); ++j)
            if (Overlap(l, m_Lines[j]))
                o << Where(l) << " overlaps " << Where(m_Lines[j]) << "\n";
        if (m_bHoldLinesToAreas && layout && screen >= 0)
            for (const MenuLayoutEntry& e : layout->Entries())
                if (e.screen == screen && e.variant == variant && e.kind == MenuLayoutEntry::KIND_AREA &&
                    Overlap(l, RectShape(e.x, e.y, e.w, e.h)) && !Inside(l, e.x, e.y, e.w, e.h))
                    o << Where(l) << " crosses the edge of the area \"" << e.name << "\" (" << e.x << ", " << e.y
                      << ", " << e.w << " x " << e.h << ")\n";
    }
    // The glyphs (the line without its rims) inside a frame, clear of its border by the gap, or
    // clear of the frame by the gap outside it.
    for (const Line& l : m_Lines) {
        if (m_nEdgeGap <= 0)
            break;
        const int gx = l.x + kRimX, gy = l.y + kRimY, gw = l.w - 2 * kRimX, gh = l.h - 2 * kRimY;
        for (const MenuStyle::DrawnEdge& e : m_Edges) {
            const int out = m_nEdgeGap, in = e.width + m_nEdgeGap;
            if (!RectsMeet(gx, gy, gw, gh, e.x - out, e.y - out, e.w + 2 * out, e.h + 2 * out) ||
                RectHolds(e.x + in, e.y + in, e.w - 2 * in, e.h - 2 * in, gx, gy, gw, gh))
                continue;
            o << Where(l) << " is not " << m_nEdgeGap << " px clear of the edge of the frame at (" << e.x << ", " << e.y << ", " << e.w << " x "
              << e.h << ")\n";
        }
    }
    for (size_t i = 0; i < m_Pictures.size(); ++i) {
        const Picture& p = m_Pictures[i];
        std::ostringstream at;
        at << "the picture " << p.name << " at (" << p.x << ", " << p.y << ", " << p.w << " x " << p.h << ")";
        const std::string where = at.str();
        for (const Line& l : m_Lines)
            if (Overlap(l, RectShape(p.x, p.y, p.w, p.h)) && !(p.holdsText && Inside(l, p.x, p.y, p.w, p.h)))
                o << Where(l) << " overlaps " << where << "\n";
        for (size_t j = i + 1; j < m_Pictures.size(); ++j) {
            const Picture& q = m_Pictures[j];
            if (RectsMeet(p.x, p.y, p.w, p.h, q.x, q.y, q.w, q.h))
                o << where << " overlaps the picture " << q.name << " at (" << q.x << ", " << q.y << ", " << q.w
                  << " x " << q.h << ")\n";
        }
        // A drawn element lies inside a box or area of the screen, holds it, or keeps clear of it.
        if (p.drawn && layout && screen >= 0)
            for (const MenuLayoutEntry& e : layout->Entries())
                if (e.screen == screen && e.variant == variant && RectsMeet(p.x, p.y, p.w, p.h, e.x, e.y, e.w, e.h) &&
                    !RectHolds(e.x, e.y, e.w, e.h, p.x, p.y, p.w, p.h) && !RectHolds(p.x, p.y, p.w, p.h, e.x, e.y, e.w, e.h))
                    o << where << " crosses the edge of \"" << e.name << "\" (" << e.x << ", " << e.y << ", " << e.w
                      << " x " << e.h << ")\n";
    }
    return o.str();
}

} // namespace gvtest
