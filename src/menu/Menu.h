#pragma once
// Base of every screen of the menu system. Interim: only what the shell calls, until the menu
// framework issue replaces it.

class CMenu {
public:
    virtual ~CMenu() {}
    virtual void OnEnter() {}
};
