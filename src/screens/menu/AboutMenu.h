#pragma once
// CAboutMenu (menu 32): the credits. A list of texts scrolls up by itself, one pixel per update,
// and follows a finger dragging it up or down; once it has scrolled off the top it starts again
// from below. The next button returns to the title screen.

#include "screens/menu/Menu.h"

class CAboutMenu : public CMenu {
public:
    static constexpr int kFirstText = 346;
    static constexpr int kLastText = 465;
    static constexpr int kLineHeight = 18;
    // Texts 420..440 are shown only with the Japanese pack.
    static constexpr int kJapaneseFirst = 420, kJapaneseLast = 440;

    explicit CAboutMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void OnKeyBack() override { GoNext(); }
    void UpdateTouchpad() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetFirstLine() const { return m_nFirstLine; }
    int GetScroll() const { return m_nScroll; }
    // Moves the list as the finger or the clock would; the list restarts below the box past either
    // end.
    void Scroll(int pixels);

private:
    bool Japanese() const;
    int LastLineIndex() const;

    int m_nFirstLine = 0;
    int m_nScroll = 0;
    bool m_bDragging = false;
    int m_nFingerX = 0, m_nFingerY = 0;
    int m_nLastText;
};
