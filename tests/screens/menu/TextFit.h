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
// picture laid half over a button or a dialog's panel).
//
//     gvtest::TextFit fit;
//     world.Frames(1);
//     EXPECT_EQ(fit.Faults(&layout, MENU_OPTIONS, 0), "");

#include "engine/ASprite.h"
#include "engine/Font.h"

#include <initializer_list>
#include <string>
#include <vector>

class CComposeMainMenu;
class CMenuLayout;

namespace gvtest {

class TextFit : public ITextWatcher, public IPictureWatcher {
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
    }
    void AddPicture(const Picture& p) { m_Pictures.push_back(p); }
    // Records the frames a sprite draws from now on (those listed; every frame when none is) as
    // pictures of that name. Kept across Clear.
    void Watch(const ASprite* sprite, const std::string& name, std::vector<int> frames = {}, bool holdsText = false);
    // The frames of one of a sprite's animations.
    static std::vector<int> AnimationFrames(const ASprite* sprite, int animation);
    const std::vector<Picture>& Pictures() const { return m_Pictures; }
    // Holds every line to the areas of the layout too: a line that overlaps an area lies inside it
    // (for the screens whose captions never stand over a button's edge).
    void HoldLinesToAreas(bool hold = true) { m_bHoldLinesToAreas = hold; }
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
    bool m_bHoldLinesToAreas = false;
};

class MenuWorld;
// Runs one frame of the world and answers the faults of the texts it drew, against the layout of
// the screen in force ("" when all fit); with the on-screen keyboard open, those of the keyboard.
// Each of the texts `drawn` the frame did not draw whole is a fault too.
std::string FrameTextFaults(MenuWorld& world, const std::vector<std::string>& drawn = {});

// The texts of those given that the lines recorded do not hold whole, one fault a line ("" when
// all are there): a text wrapped over lines counts when its words follow one another through
// them in the order they were drawn. The news ticker's lines are not the screen's.
std::string Undrawn(const TextFit& fit, const std::vector<std::string>& texts);

// A career hub's texts: every page of its information zone scrolled into view (each kept as
// <topic>/<language>/hub_page<n>.png), then each popup opened by a tap on its button, the last
// left open for a second level. The faults found, each line after what was drawn ("" when all fit).
std::string HubTextFaults(MenuWorld& world, CComposeMainMenu& hub, const std::string& topic, int language,
                          std::initializer_list<const char*> popups);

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
