#pragma once
// The check that texts fit: while a TextFit lives it records every line of text the fonts draw
// (where it lands, its width by the font's own measure, the clip it is drawn under), and it names
// the lines that do not fit: a line cut at its side by its clip or by the screen's edge (a list or
// a roll of credits that scrolls cuts its lines at the top and bottom by design), a line that
// pokes out of the button it labels (a line centred on a touch area of the screen's layout, the
// smallest that holds the line's middle: captions may stand round a panel, a picture or a
// button, so the drawn-only boxes and the areas a line is not centred on are no bound), and two
// lines that overlap. Pictures are held to it too: those the test measures, and the frames of the
// sprites it watches (a countdown's clock, the radar, a dialog's ornament), which no line and no
// other picture may overlap and which may not cross the edge of a box or area of the screen (a
// picture laid half over a button or a dialog's panel). Where a test asks for it, the edges of the
// frames drawn (panels, rows, frames, buttons) hold the lines too: a line that comes near an edge
// lies inside the frame, a gap clear of its border, or keeps the gap outside it.
//
//     gvtest::TextFit fit;
//     world.Frames(1);
//     EXPECT_EQ(fit.Faults(&layout, MENU_OPTIONS, 0), "");

#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/MenuStyle.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CComposeMainMenu;
class CMenuLayout;

namespace gvtest {

class TextFit : public ITextWatcher, public IPictureWatcher, public MenuStyle::IEdgeWatcher {
public:
    struct Line {
        std::string text;
        int x = 0, y = 0, w = 0, h = 0;
        int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
        int font = -1; // the game font's id; -1 for an online font
    };

    TextFit();
    ~TextFit();
    TextFit(const TextFit&) = delete;
    TextFit& operator=(const TextFit&) = delete;

    // A picture the frame drew (measured by the test, or a watched sprite's frame): no line may
    // overlap it, nor another picture. A picture that holds text (a board with its own labels)
    // may have lines wholly inside it; one of a watched sprite may not cross the edge of a box or
    // area of the screen's layout.
    struct Picture {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
        bool holdsText = false;
        bool drawn = false;
    };

    // Forgets the lines drawn so far and the pictures (call before the frame to check).
    void Clear()
    {
        m_Lines.clear();
        m_Pictures.clear();
        m_Edges.clear();
    }
    void AddPicture(const Picture& p) { m_Pictures.push_back(p); }
    // Records the frames a sprite draws from now on (those listed; every frame when none is) as
    // pictures of that name. Kept across Clear.
    void Watch(const ASprite* sprite, const std::string& name, std::vector<int> frames = {}, bool holdsText = false);
    // Records the flags and emblems drawn from now on (the regions of the flag sheets) as pictures
    // of that name. Kept across Clear.
    void WatchFlags(const std::string& name) { m_FlagName = name; }
    // The frames of one of a sprite's animations.
    static std::vector<int> AnimationFrames(const ASprite* sprite, int animation);
    const std::vector<Picture>& Pictures() const { return m_Pictures; }
    // Holds every line to the areas of the layout too: a line that overlaps an area lies inside it
    // (for the screens whose captions never stand over a button's edge).
    void HoldLinesToAreas(bool hold = true) { m_bHoldLinesToAreas = hold; }
    // Holds every line clear of the edges of the frames drawn: inside a frame at least `gap` pixels
    // from its border, or as far outside it (0: edges are no bound).
    void HoldLinesClearOfEdges(int gap = kClearOfEdges) { m_nEdgeGap = gap; }
    // The pixels of glyphs a text keeps from a border, an icon or another picture beside it: less
    // reads as touching it.
    static constexpr int kClearOfEdges = 4;
    const std::vector<MenuStyle::DrawnEdge>& Edges() const { return m_Edges; }
    const std::vector<Line>& Lines() const { return m_Lines; }
    // Forgets the lines also found in `beneath` (same text, same place): the screen under a box
    // that covers it, drawn first.
    void Forget(const std::vector<Line>& beneath);
    // The first line drawn whose text holds `part`; null when none.
    const Line* Find(const std::string& part) const;

    // The faults of the lines drawn since Clear, one per line of the answer ("" when all fit),
    // against the boxes of a screen's layout variant (no boxes: layout null or screen -1).
    std::string Faults(const CMenuLayout* layout, int screen, int variant) const;

    void OnText(const DrawnText& line) override;
    void OnPicture(const DrawnPicture& picture) override;
    void OnEdge(const MenuStyle::DrawnEdge& edge) override { m_Edges.push_back(edge); }

private:
    struct Watched {
        const ASprite* sprite = nullptr;
        std::string name;
        std::vector<int> frames;
        bool holdsText = false;
    };
    std::vector<Line> m_Lines;
    std::vector<Picture> m_Pictures;
    std::vector<Watched> m_Watched;
    std::vector<MenuStyle::DrawnEdge> m_Edges;
    std::string m_FlagName;
    bool m_bHoldLinesToAreas = false;
    int m_nEdgeGap = 0;
};

class MenuWorld;
// Runs one frame of the world and answers the faults of the texts it drew, against the layout of
// the screen in force ("" when all fit); with the on-screen keyboard open, those of the keyboard.
// Each of the texts `drawn` the frame did not draw whole is a fault too. `setup` sets the check
// further before the frame (the edges held, the pictures watched); `after`, given the check once
// the frame is drawn, may add pictures measured on it.
std::string FrameTextFaults(MenuWorld& world, const std::vector<std::string>& drawn = {},
                            const std::function<void(TextFit&)>& setup = {},
                            const std::function<void(TextFit&)>& after = {});

// The texts of those given that the lines recorded do not hold whole, one fault a line ("" when
// all are there): a text wrapped over lines counts when its words follow one another through
// them in the order they were drawn. The news ticker's lines are not the screen's.
std::string Undrawn(const TextFit& fit, const std::vector<std::string>& texts);

// A career hub's texts: every page of its information zone scrolled into view (each kept as
// <topic>/<language>/hub_page<n>.png), then each popup opened by a tap on its button, the last
// left open for a second level. The faults found, each line after what was drawn ("" when all fit).
std::string HubTextFaults(MenuWorld& world, CComposeMainMenu& hub, const std::string& topic, int language,
                          std::initializer_list<const char*> popups);

// The smallest rectangle holding the pixels of a rectangle of a shot near a colour (each channel
// within `tolerance`), those under the lines recorded left out when `lines` is given: an icon or a
// mark drawn beside a text, as a picture grown by `gap` on every side (no picture, its w 0, when
// no pixel is near the colour).
struct Picture;
TextFit::Picture ColourBox(const Picture& shot, int x, int y, int w, int h, uint32_t colour, int tolerance,
                           const TextFit* lines, const std::string& name, int gap = TextFit::kClearOfEdges);

// Whether two lines' rectangles overlap (by more than the glyphs' empty rims).
bool Overlap(const TextFit::Line& a, const TextFit::Line& b);
// Whether a line lies inside a rectangle (with the same allowance).
bool Inside(const TextFit::Line& a, int x, int y, int w, int h);

// Whether a line reading `value` stands on the row of a line reading `label` (their middles
// within a few pixels of each other), to its right: a value beside its label.
bool Beside(const TextFit& fit, const std::string& label, const std::string& value);
// Whether a line reading `value` stands below a line reading `label`, its middle across the
// label's width: a column's value under its title.
bool Under(const TextFit& fit, const std::string& label, const std::string& value);

} // namespace gvtest
