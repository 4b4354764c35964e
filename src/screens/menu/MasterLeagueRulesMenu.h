#pragma once
// CMasterLeagueRulesMenu (menu 84): the manager career's rules as one page of text, between the
// settings and the team picker when a new career is set up. Next goes on to the picker (which
// creates the career with the chosen club), back to the settings.

#include "screens/menu/Menu.h"

class CMasterLeagueRulesMenu : public CMenu {
public:
    // The title is the career's name (the text the save list shows for it).
    static constexpr int kTitleText = 1454, kRulesText = 1787;

    explicit CMasterLeagueRulesMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The height of the laid-out rules, and whether it fits the page.
    int GetTextHeight() const;
    bool TextFits() const;

private:
    int m_nOffset;
};
