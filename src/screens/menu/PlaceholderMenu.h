#pragma once
// CPlaceholderMenu: the least screen for a menu id whose own screen is still to come: the
// standard background, the title bar with the screen's name and a back button that returns to
// the screen it was entered from (or resumes the match when it was entered over one). It lets
// every flow reach every id before the screens exist; a screen that registers itself for the id
// (MenuRegistry.h) takes its place.

#include "screens/menu/Menu.h"

class CPlaceholderMenu : public CMenu {
public:
    CPlaceholderMenu(CMenuFactory* factory, int id);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The class the id is meant to have, and the title shown meanwhile: a text id, or -1 and an
    // English name.
    static const char* GetClassName(int id);
    static int GetTitleText(int id);
    static const char* GetTitleName(int id);

    int GetReturnId() const { return m_nReturnId; }

private:
    int m_nReturnId;
};
