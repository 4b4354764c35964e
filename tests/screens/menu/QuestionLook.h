#pragma once
// The one look every question and notice wears, read back from a drawn frame: the panel's teal
// line along its top, "no" red, "yes" green, a lone "ok" teal. A swapped pair or a dialog drawn
// in a style of its own shows as a colour out of place.
#include "engine/MenuLayout.h"
#include "screens/menu/Menu.h"
#include "support/RenderShot.h"

#include <string>

namespace gvtest {

enum class Hue { Red, Green, Teal };

inline bool HasHue(uint32_t c, Hue hue)
{
    const int r = int(c >> 16 & 0xFF), g = int(c >> 8 & 0xFF), b = int(c & 0xFF);
    switch (hue) {
    case Hue::Red: return r > g + 80 && r > b + 80;
    case Hue::Green: return g > r + 60 && g > b + 40;
    case Hue::Teal: return g > r + 80 && b > r + 60 && g > 120;
    }
    return false;
}

// What is out of place in the current screen's question, empty when it wears the one look.
inline std::string QuestionLookFault(const Picture& p, const CMenu& menu)
{
    const MenuLayoutEntry* panel = menu.GetLayout("panel");
    if (!panel)
        return "no panel";
    std::string fault;
    if (!HasHue(p.At(panel->x + 6, panel->y + 2), Hue::Teal))
        fault += " no teal line along the panel's top;";
    struct Answer {
        const char* name;
        Hue hue;
    };
    static const Answer answers[] = {{"no", Hue::Red}, {"yes", Hue::Green}, {"ok", Hue::Teal}};
    bool any = false;
    for (const Answer& a : answers) {
        const MenuLayoutEntry* e = menu.GetAreaLayout(menu.FindArea(a.name));
        if (!e)
            continue;
        any = true;
        // The button's left end, clear of its centred label.
        if (!HasHue(p.At(e->x + 6, e->y + e->h / 2), a.hue))
            fault += std::string(" \"") + a.name + "\" in the wrong colour;";
    }
    if (!any)
        fault += " no answers;";
    return fault;
}

} // namespace gvtest
