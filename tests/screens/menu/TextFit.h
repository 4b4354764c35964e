#pragma once
// The check that texts fit: while a TextFit lives it records every line of text the fonts draw
// (where it lands, its width by the font's own measure, the clip it is drawn under), and it names
// the lines that do not fit: a line cut at its side by its clip or by the screen's edge (a list or
// a roll of credits that scrolls cuts its lines at the top and bottom by design), a line that
// pokes out of the button it labels (a line centred on a touch area of the screen's layout, the
// smallest that holds the line's middle: captions may stand round a panel, a picture or a
// button, so the drawn-only boxes and the areas a line is not centred on are no bound), and two
// lines that overlap.
//
//     gvtest::TextFit fit;
//     world.Frames(1);
//     EXPECT_EQ(fit.Faults(&layout, MENU_OPTIONS, 0), "");

#include "engine/Font.h"

#include <initializer_list>
#include <string>
#include <vector>

class CComposeMainMenu;
class CMenuLayout;

namespace gvtest {

class TextFit : public ITextWatcher {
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

    // A picture the frame drew (measured by the test): no line may overlap it, nor another picture.
    struct Picture {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
    };

    // Forgets the lines drawn so far and the pictures (call before the frame to check).
    void Clear()
    {
        m_Lines.clear();
        m_Pictures.clear();
    }
    void AddPicture(const Picture& p) { m_Pictures.push_back(p); }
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

private:
    std::vector<Line> m_Lines;
    std::vector<Picture> m_Pictures;
};

class MenuWorld;
// Runs one frame of the world and answers the faults of the texts it drew, against the layout of
// the screen in force ("" when all fit); with the on-screen keyboard open, those of the keyboard.
std::string FrameTextFaults(MenuWorld& world);

// A career hub's texts: every page of its information zone scrolled into view (each kept as
// <topic>/<language>/hub_page<n>.png), then each popup opened by a tap on its button, the last
// left open for a second level. The faults found, each line after what was drawn ("" when all fit).
std::string HubTextFaults(MenuWorld& world, CComposeMainMenu& hub, const std::string& topic, int language,
                          std::initializer_list<const char*> popups);

// Whether two lines' rectangles overlap (by more than the glyphs' empty rims).
bool Overlap(const TextFit::Line& a, const TextFit::Line& b);
// Whether a line lies inside a rectangle (with the same allowance).
bool Inside(const TextFit::Line& a, int x, int y, int w, int h);

} // namespace gvtest
