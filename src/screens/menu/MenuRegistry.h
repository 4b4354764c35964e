#pragma once
// How a screen joins the menus: its own .cpp registers the class under its menu id, and the menu
// factory builds it from there; nothing else is edited.
//
//     GV_MENU_SCREEN(MENU_GAME_MODE, CGameModeMenu);
//
// An id without a registered screen gets the factory's placeholder (the title bar and a back
// button), so every id a flow switches to can be entered before its screen exists.

class CMenu;
class CMenuFactory;

using MenuMaker = CMenu* (*)(CMenuFactory*);

class CMenuRegistry {
public:
    // Registers the maker of an id 0..127; false for an id out of range or taken (the first one
    // stays, and the factory reports the clash when it builds the screens).
    static bool Register(int id, const char* className, MenuMaker maker);
    // Null when no screen is registered for the id.
    static MenuMaker Find(int id);
    static const char* GetClassName(int id);
    // The last refused registration ("class for id n"), empty when none.
    static const char* GetClash();
};

#define GV_MENU_SCREEN(id, Class)                                                                                      \
    static const bool s_bRegistered##Class =                                                                           \
        CMenuRegistry::Register(id, #Class, [](CMenuFactory* f) -> CMenu* { return new Class(f); })
