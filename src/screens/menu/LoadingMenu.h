#pragma once
// CLoadingMenu (menu 126), one class for two screens:
// - the loading screen, shown while the match game state loads a match: a progress bar, a
//   blinking "loading" line and a tip, first an annotated picture of the touch controls, then a
//   text tip;
// - the tips browser, opened from the title screen: the ten annotated control pictures one after
//   the other, with a page counter and a back button.
// Which one it is depends only on the screen it was entered from (the title: the browser). The
// match state draws the loading screen itself piece by piece while it loads, so DrawItems ends by
// drawing the command bar. The pictures come from the factory's "Loading" sprite, so no entry
// makes a sprite of its own.

#include "screens/menu/Menu.h"

#include <cstdint>

class ASprite;

class CLoadingMenu : public CMenu {
public:
    static constexpr int kPictures = 10;
    static constexpr int kFirstTip = 1485, kLastTip = 1543;
    // The tips that explain one career: the manager's, the player's and his growth.
    static constexpr int kManagerCareerTip = 1516, kPlayerCareerTip = 1517, kHeroGrowthTip = 1518;
    // The step from which the text tip replaces the picture, and the step of a full bar.
    static constexpr int kTipStep = 120;
    static constexpr int kPieceSteps = 30;
    static constexpr int kPieces = 8;

    explicit CLoadingMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    bool IsAreaFocusable(int area) const override;
    void OnKeyBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void SetCurrentStep(int step) { m_nCurrentStep = step; }
    int GetCurrentStep() const { return m_nCurrentStep; }
    bool IsBrowser() const { return m_bBackShown; }
    int GetTipText() const { return m_nTipText; }
    int GetTipMap() const { return m_nTipMap; }
    // Puts a chosen tip and picture on the loading screen (each is otherwise drawn by chance).
    void ShowTip(int text, int map)
    {
        m_nTipText = text;
        m_nTipMap = map;
    }
    // The picture drawn now: the tip map on the loading screen, the current item in the browser.
    int GetShownPicture() const { return IsBrowser() ? m_nCurrentItem : m_nTipMap; }
    // In a two-device match: this device has loaded and the other has not said so yet.
    bool IsWaitingForPeer() const;
    // What the loading screen shows at its step: the number of bar pieces, the dots after the
    // loading line, and whether the text tip has replaced the picture.
    static int PiecesAt(int step);
    static int DotsAt(int step);
    static bool ShowsTextTip(int step) { return step > kTipStep; }
    // The career a tip explains (its CL type), -1 for a tip of every mode; whether a tip suits a
    // match of a competition kind (-1 none): a career's match leaves out the other career's tips.
    static int TipCareer(int text);
    static bool TipFits(int text, int kind);
    // Seeds the screen's own generator (the tips; never the match's sequence).
    void SetSeed(uint32_t seed) { m_nSeed = seed ? seed : 1; }

private:
    void DrawTipMap(CGraphics* g);
    void DrawRichLine(CGraphics* g, int x1, int y1, int x2, int y2);
    ASprite* Sprite() const;

    int m_nCurrentStep = 0;
    int m_nTipText = 0;
    int m_nTipMap = 0;
    uint32_t m_nSeed;
};
