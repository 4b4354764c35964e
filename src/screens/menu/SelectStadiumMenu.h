#pragma once
// CSelectStadiumMenu (menu 106): the ground of a friendly (one of thirteen, or one drawn at
// random), the time of day (random, day, night) and the weather (random, clear, rain, snow). Next
// writes the choice into the match context and goes on to the match options; a random value is
// drawn then. The covered ground always plays in clear weather.
//
// Keys: up and down move between the wheel, the two options and the buttons; left and right
// change the option in the frame (on the wheel: the ground); Return presses what is in the frame.
// Taps: the grounds above and below the chosen one, the option arrows, the buttons; a drag on the
// wheel turns it a ground per 49 px, a quick swipe two grounds.

#include "screens/menu/MatchSetup.h"

class CMPM3State_MatchSetting;
class CGLImage;

class CSelectStadiumMenu : public CMatchSetupMenu {
public:
    // Entries 0..12 are the grounds; 13 draws one of them when the match is set up.
    static constexpr int kEntries = 14;
    static constexpr int kRandomEntry = 13;
    // The covered ground: no rain or snow.
    static constexpr int kCoveredStadium = 12;

    explicit CSelectStadiumMenu(CMenuFactory* factory);
    ~CSelectStadiumMenu() override;

    // Reads the icon sheet "Stadium.gtx" once.
    int Load() override;
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void FollowSession() override;
    bool OnKeyHorizontal(int dx) override;

    int GetStadium() const { return m_nStadium; }
    int GetTimeOption() const { return m_nTimeOption; }
    int GetWeatherOption() const { return m_nWeatherOption; }
    bool IsFlinging() const { return m_bFling; }
    // The icon sheet (null when the pack lacks it) and where the chosen entry's icon is drawn.
    CGLImage* GetStadiumImage() const { return m_pStadiumImage; }
    bool IconPoint(int* x, int* y) const;

    // What the options give the match: stadium, weather (0..2) and night (0/1); random values
    // come from the draws given (stadium 0..12, weather 0..2, time 0..1).
    static void Resolve(int entry, int timeOption, int weatherOption, int drawnStadium, int drawnWeather, int drawnTime,
                        int* stadium, int* weather, int* night);

    // Multiplayer: the deciding device writes its choices into the session's settings record and
    // the other device follows them; once the decider confirms, both resolve the same ground,
    // weather and time from the record's shared draws and go on to the settings.
    void UpdateDataFromMPManager();
    bool CanChoose() const { return m_bCanChoose != 0; }

private:
    void DrawWheel(CGraphics* g);
    void DrawOption(CGraphics* g, const char* row, const char* label, int labelText, int icon, bool locked);

    int m_nStadium = 0;
    int m_nTimeOption = 0;
    int m_nWeatherOption = 0;
    int m_bCanChoose = 0;
    int m_nNameZoom = 0;
    // The wheel's drag: finger down, anchor and touch-down y, the offset in pixels, frames moved,
    // and the fling (direction, steps left).
    bool m_bDragging = false;
    int m_nAnchorY = 0, m_nDownY = 0, m_nOffset = 0, m_nMovedFrames = 0;
    bool m_bFling = false;
    bool m_bFlingUp = false;
    int m_nFlingSteps = 0;
    CMPM3State_MatchSetting* m_pSettingState = nullptr;
    CGLImage* m_pStadiumImage = nullptr;
};
