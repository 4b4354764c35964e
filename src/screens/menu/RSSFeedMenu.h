#pragma once
// CRSSFeedMenu (menu 108): one item of the downloaded news feed in full - its title, date and
// text - in a box that scrolls with a finger, with arrows to the previous and next item and a
// counter. A tap on the news ticker opens it on the item the ticker shows; back (or another tap
// on the ticker) returns to the screen it came from.

#include "screens/menu/Menu.h"

class CRSSFeedMenu : public CMenu {
public:
    explicit CRSSFeedMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void GoBack() override;
    void GoNext() override {}
    void UpdateTouchpad() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetCurrentFeedItem() const { return m_nCurrentFeed; }
    int GetFeedCount() const { return m_nCount; }
    int GetScroll() const { return m_nScroll; }
    int GetReturnId() const { return m_nReturnId; }
    // Moves the text by pixels (positive down), kept between the top and the point where the
    // text's end reaches the box's lower part.
    void Scroll(int pixels);

private:
    // Items of the feed's first channel (0 without a feed).
    int Count() const;
    // The height of the current item's three blocks as drawn.
    int TextHeight() const;
    void Step(int delta);

    int m_nReturnId;
    int m_nCurrentFeed = 0;
    int m_nCount = 0;
    int m_nScroll = 0;
};
