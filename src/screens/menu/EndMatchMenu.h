#pragma once
// CEndMatchMenu (menu 27): a two-answer question about ending the match, asked from the pause
// menu (factory mode 3) or outside a match. What "yes" and "no" do depends on whether a
// competition is running: in a match they lead to the competition hub or the title, or back to the
// pause menu; outside one, "no" starts a match (no competition) or opens the competition hub.
// No screen of the game switches to it at present; it is kept in the factory's table by its id.

#include "screens/menu/Menu.h"

class CEndMatchMenu : public CMenu {
public:
    static constexpr int kItems = 2;

    explicit CEndMatchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void OnKeyBack() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetAnswerBase() const { return m_nAnswerBase; }
    bool IsFromPause() const { return m_bBackShown; }

private:
    int m_nAnswerBase;
};
