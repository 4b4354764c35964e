// The menus' touch table "touch_320_480.db" (beside the executable) and their layout
// "menu_layout.bin" (in res.pak), both from content/menus/*.txt; see MenuSources.h.
#include "content/menus/MenuSources.h"

#include "content/ContentContext.h"
#include "content/ContentRegistry.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

constexpr int kScreenW = 480, kScreenH = 320, kMinTarget = 40;

// The position is the action number stored in the touch table, so reordering the names changes
// what existing sources mean.
const char* const kActionNames[10] = {"select", "left", "right", "up", "down", "next", "back", "pageup", "pagedown", "pick"};

// Takes a whole decimal number that fits int16_t, the type the areas and layout entries store;
// "12x" and 40000 are refused. On failure value keeps what it held.
bool ParseMenuInt(const std::string& word, int& value)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end || v < -32768 || v > 32767)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Names are tried first, then a plain number from 0 up. -1 means neither, which is why a negative
// number is refused as well.
int ParseAction(const std::string& word)
{
    for (int i = 0; i < 10; ++i)
        if (word == kActionNames[i])
            return i;
    int v = -1;
    return ParseMenuInt(word, v) && v >= 0 ? v : -1;
}

// State of one file while its lines are read: line is for messages, screen stays -1 until the
// screen keyword, and variant selects the list being filled. The file name, set and error are
// references and must outlive the parser.
struct MenuSourceParser {
    const std::string& file;
    MenuSourceSet& set;
    std::string& error;
    int line = 0;
    int screen = -1;
    int variant = 0;

    bool Fail(const std::string& why)
    {
        error = file + ":" + std::to_string(line) + ": " + why;
        return false;
    }

    // The lists lie screen by screen with the variants side by side: with three variants, screen
    // 11 variant 1 is list 34. Needs a valid screen, so it must not be called while screen is -1.
    _TouchList& List() { return set.lists[size_t(screen) * TouchTable::kVariants + variant]; }

    // Looks only in the current screen and variant, so another variant may use the same name
    // again.
    bool NameTaken(const std::string& name) const
    {
        return set.layout.Find(screen, variant, name.c_str()) != nullptr;
    }

    bool CheckRect(int x, int y, int w, int h)
    {
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > kScreenW || y + h > kScreenH)
            return Fail("the rectangle " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " "
                        + std::to_string(h) + " is not inside the 480 x 320 screen");
        return true;
    }

    // Writes the same rectangle twice, to the touch list and to the layout, so that the tap target
    // and the drawn place agree. The layout entry also keeps the area's index in its list, which
    // ties the name to the touch area.
    bool AddArea(const std::string& name, int x, int y, int w, int h, int action, int param, bool focus)
    {
        _TouchList& list = List();
        // Tested before count moves, so a full list is left as it was and the index below stays
        // inside the array.
        if (list.count >= _TouchList::kMaxAreas)
            return Fail("more than 80 areas in one list");
        const int index = list.count++;
        list.areas[index] = _TouchArea{int16_t(x), int16_t(y), int16_t(w), int16_t(h), int16_t(action), int16_t(param)};
        MenuLayoutEntry e;
        e.screen = uint8_t(screen);
        e.variant = uint8_t(variant);
        e.kind = MenuLayoutEntry::KIND_AREA;
        e.flags = focus ? MenuLayoutEntry::FLAG_FOCUS : 0;
        e.area = int16_t(index);
        e.x = int16_t(x);
        e.y = int16_t(y);
        e.w = int16_t(w);
        e.h = int16_t(h);
        e.name = name;
        set.layout.Add(e);
        return true;
    }

    bool Line(const std::string& text)
    {
        std::istringstream in(text);
        std::vector<std::string> w;
        std::string word;
        while (in >> word) {
            // A word that begins with '#' ends the line, so a comment may also follow the
            // settings.
            if (word[0] == '#')
                break;
            w.push_back(word);
        }
        if (w.empty())
            return true;
        const std::string& key = w[0];
        if (key == "screen") {
            // A second screen line is refused even when it repeats the same number, since screen
            // is already set.
            if (screen >= 0)
                return Fail("one screen per file");
            if (w.size() < 2 || !ParseMenuInt(w[1], screen) || screen < 0 || screen >= TouchTable::kScreens)
                return Fail("screen needs a number 0..132");
            // The set is shared by all the source files, so this catches two files that claim one
            // screen.
            if (set.described[screen])
                return Fail("screen " + w[1] + " is described by another file too");
            set.described[screen] = true;
            variant = 0;
            return true;
        }
        // Every keyword below fills a list or layout entry of the current screen, and List() would
        // index with -1 without this.
        if (screen < 0)
            return Fail("the file must name its screen first");
        if (key == "variant") {
            if (w.size() != 2 || !ParseMenuInt(w[1], variant) || variant < 0 || variant >= TouchTable::kVariants)
                return Fail("variant needs a number 0..2");
            return true;
        }
        if (key == "copy") {
            int from = -1;
            // The source must have a lower number than the current variant, so variant 0 can copy
            // nothing and variant 2 can copy 0 or 1. The copy is taken at this point; areas added
            // to the source afterwards do not follow.
            if (w.size() != 2 || !ParseMenuInt(w[1], from) || from < 0 || from >= variant)
                return Fail("copy needs an earlier variant of this screen");
            // The assignment below replaces the whole list, so areas already added here would be
            // lost while their layout entries remained.
            if (List().count != 0)
                return Fail("copy comes before the variant's own areas");
            // Count and order come along with the areas, so the area indices in the copied layout
            // entries still point at the right ones.
            List() = set.lists[size_t(screen) * TouchTable::kVariants + from];
            // Gathered first and added afterwards, because adding to the layout while walking its
            // entries could invalidate the loop.
            std::vector<MenuLayoutEntry> copies;
            for (const MenuLayoutEntry& e : set.layout.Entries())
                if (e.screen == screen && e.variant == from)
                    copies.push_back(e);
            for (MenuLayoutEntry e : copies) {
                e.variant = uint8_t(variant);
                set.layout.Add(e);
            }
            return true;
        }
        if (key == "box") {
            int v[4];
            if (w.size() != 6 || !ParseMenuInt(w[2], v[0]) || !ParseMenuInt(w[3], v[1]) || !ParseMenuInt(w[4], v[2]) || !ParseMenuInt(w[5], v[3]))
                return Fail("box needs a name and x y w h");
            if (w[1].size() > size_t(MenuLayoutEntry::kMaxName) || NameTaken(w[1]))
                return Fail("the name " + w[1] + " is too long or used twice");
            if (!CheckRect(v[0], v[1], v[2], v[3]))
                return false;
            // A box goes into the layout alone and no touch list gets it, so it does not count
            // towards the 80 areas.
            MenuLayoutEntry e;
            e.screen = uint8_t(screen);
            e.variant = uint8_t(variant);
            e.kind = MenuLayoutEntry::KIND_BOX;
            e.x = int16_t(v[0]);
            e.y = int16_t(v[1]);
            e.w = int16_t(v[2]);
            e.h = int16_t(v[3]);
            e.name = w[1];
            set.layout.Add(e);
            return true;
        }
        if (key != "area")
            return Fail("unknown keyword " + key);
        if (w.size() < 3)
            return Fail("area needs a name and a rectangle or a button");
        const std::string& name = w[1];
        if (name.size() > size_t(MenuLayoutEntry::kMaxName) || NameTaken(name))
            return Fail("the name " + name + " is too long or used twice");
        // The word "button" stands where x would, and place and size then come from MenuGeometry,
        // so the standard buttons sit alike on each screen that uses them.
        if (w[2] == "button") {
            if (w.size() < 4 || (w[3] != "back" && w[3] != "next"))
                return Fail("button is back or next");
            const bool back = w[3] == "back";
            bool focus = false;
            for (size_t i = 4; i < w.size(); ++i) {
                if (w[i] != "focus")
                    return Fail("a button takes only focus after it");
                focus = true;
            }
            // 6 and 5 are the positions of "back" and "next" in kActionNames and must follow any
            // change there.
            return AddArea(name, back ? MenuGeometry::kBackX : MenuGeometry::kNextX, MenuGeometry::kButtonY,
                           MenuGeometry::kButtonW, MenuGeometry::kButtonH, back ? 6 : 5, 0, focus);
        }
        int v[4];
        if (w.size() < 7 || !ParseMenuInt(w[2], v[0]) || !ParseMenuInt(w[3], v[1]) || !ParseMenuInt(w[4], v[2]) || !ParseMenuInt(w[5], v[3]))
            return Fail("area needs a name, x y w h and an action");
        const int action = ParseAction(w[6]);
        if (action < 0)
            return Fail("unknown action " + w[6]);
        int param = 0;
        bool focus = false, small = false;
        size_t i = 7;
        // The parameter is optional and can only come straight after the action: any word here
        // other than focus or small is read as one. In "select 0 focus" it is 0, in "select focus"
        // it stays 0 by default.
        if (i < w.size() && w[i] != "focus" && w[i] != "small") {
            if (w[i] == "any")
                param = 255;
            else if (!ParseMenuInt(w[i], param))
                return Fail("the parameter " + w[i] + " is not a number");
            ++i;
        }
        for (; i < w.size(); ++i) {
            if (w[i] == "focus")
                focus = true;
            else if (w[i] == "small")
                small = true;
            else
                return Fail("unexpected " + w[i]);
        }
        if (!CheckRect(v[0], v[1], v[2], v[3]))
            return false;
        // Both sides must reach 40: 150 x 64 passes, while 60 x 30 needs the word small.
        if (!small && (v[2] < kMinTarget || v[3] < kMinTarget))
            return Fail("the area " + name + " is smaller than a finger (40 x 40); mark it small if it must be");
        return AddArea(name, v[0], v[1], v[2], v[3], action, param, focus);
    }
};

// One set gathers all the files before anything is written, because the touch table and the layout
// each cover every screen together.
void GenerateMenus(ContentContext& ctx)
{
    MenuSourceSet set;
    for (const std::string& path : ctx.ListSourceFiles("menus", ".txt")) {
        std::string text, error;
        if (!ctx.ReadSourceText(path, text))
            continue;
        // A faulty file is reported and the loop goes on, so one run shows the first fault of each
        // file.
        if (!ParseMenuSource(path, text, set, error))
            ctx.Error("%s", error.c_str());
    }
    // Must come after the last source, since it fills whatever no file has described.
    AddPlaceholderLists(set);
    ctx.WriteLooseFile(TouchTable::kFileName, TouchTable::Write(set.lists.data()));
    ctx.AddPackFile("res.pak", CMenuLayout::kFileName, set.layout.Write());
}

ContentRegistration s_menus("menus", 330, GenerateMenus);

} // namespace

// Stops at the first bad line, but what earlier lines added stays in set. A file with nothing but
// blanks and comments fails too, with no line number as no single line is at fault.
bool ParseMenuSource(const std::string& file, const std::string& text, MenuSourceSet& set, std::string& error)
{
    MenuSourceParser p{file, set, error};
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        ++p.line;
        if (!p.Line(line))
            return false;
    }
    if (p.screen < 0) {
        error = file + ": names no screen";
        return false;
    }
    return true;
}

// Goes through AddArea like a written source, so the back button lands in both the touch list and
// the layout, in variant 0 and with the focus on it.
void AddPlaceholderLists(MenuSourceSet& set)
{
    for (int id = 0; id < 128; ++id) {
        // A described screen keeps its own areas; adding here would give it a second back button.
        if (set.described[id] || id == 41 || id == 80 || id == 85)
            continue;
        const std::string file = "placeholder";
        std::string ignored;
        MenuSourceParser p{file, set, ignored};
        p.screen = id;
        p.AddArea("back", MenuGeometry::kBackX, MenuGeometry::kButtonY, MenuGeometry::kButtonW, MenuGeometry::kButtonH, 6,
                  0, true);
    }
}
