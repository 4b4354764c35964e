#pragma once
// CMenuLayout: the named rectangles of every menu screen, "menu_layout.bin" in the game pack. The
// content tool writes it from the same source per screen as the touch table (content/menus/), so a
// screen draws its buttons, panels and boxes where its touch areas are: each touch area of the
// table has an entry here with its name (and whether the keyboard focus starts on it), and the
// boxes that are drawn but not touched (panels, the credits box, the progress bar) have entries of
// their own. The menu factory owns the one instance; screens ask it by name.
//
// File layout, little-endian: "GVML", uint16 version (1), uint16 entry count; then per entry
// uint8 screen (0..132), uint8 variant (0..2), uint8 kind (0 area, 1 box), uint8 flags (1: the
// focus starts here), int16 area index (-1 for a box), int16 x, y, w, h, uint8 name length
// (1..31), the name's bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The place of the back (left) and next (right) buttons on every screen, in pixels of the
// 480 x 320 landscape screen: the sources' "button back" and "button next" and the drawing of the
// command bar both use it.
namespace MenuGeometry {
constexpr int kButtonW = 120;
constexpr int kButtonH = 40;
constexpr int kButtonY = 256;
constexpr int kBackX = 8;
constexpr int kNextX = 480 - 8 - kButtonW;
} // namespace MenuGeometry

struct MenuLayoutEntry {
    enum Kind { KIND_AREA = 0, KIND_BOX = 1 };
    enum Flags { FLAG_FOCUS = 1 };
    static constexpr int kMaxName = 31;

    uint8_t screen = 0;
    uint8_t variant = 0;
    uint8_t kind = KIND_BOX;
    uint8_t flags = 0;
    int16_t area = -1;
    int16_t x = 0, y = 0, w = 0, h = 0;
    std::string name;

    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class CMenuLayout {
public:
    static constexpr const char* kFileName = "menu_layout.bin";
    static constexpr int kVersion = 1;

    // Replaces the entries with a file's; false (and no entries) with the reason for a file that
    // is not a layout, is cut short, or names a screen, variant or kind out of range.
    bool Read(const uint8_t* data, size_t size, std::string* error);
    std::vector<uint8_t> Write() const;

    void Add(const MenuLayoutEntry& entry) { m_Entries.push_back(entry); }
    void Clear() { m_Entries.clear(); }
    const std::vector<MenuLayoutEntry>& Entries() const { return m_Entries; }

    // The entry of that name on a screen's variant; null when there is none.
    const MenuLayoutEntry* Find(int screen, int variant, const char* name) const;
    // The entry of an area of a screen's variant; null when the area has none.
    const MenuLayoutEntry* FindArea(int screen, int variant, int area) const;
    // The area the keyboard focus starts on; -1 when the source marks none.
    int GetDefaultFocus(int screen, int variant) const;

private:
    std::vector<MenuLayoutEntry> m_Entries;
};
