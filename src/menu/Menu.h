#pragma once
// Base of every screen of the menu system. Interim: only what the shell calls, until the menu
// framework issue replaces it.

class CMenu {
public:
    virtual ~CMenu() {}
    virtual void OnEnter() {}

    // The side (0 or 1) the local user plays. Interim: side 0; competitions and multiplayer
    // choose it once they exist.
    static int GetTeamIDInCurrentState() { return 0; }
};
