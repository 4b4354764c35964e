#pragma once
// Builds every screen once and switches between them by id; holds the touch-area table.
// Interim: no screens and an empty touch table until the menu framework issue replaces it.

class ASprite;
class IGameApp;
class CGraphics;
class CM3DDevice2;
class CMenu;

struct _TouchArea {
    short x, y, w, h;
    short action;
    short param;
};

struct _TouchList {
    int count;
    _TouchArea areas[80];
};

class CMenuFactory {
public:
    static constexpr int kScreens = 133;
    static constexpr int kLayouts = 3;

    CMenuFactory(IGameApp* game, CM3DDevice2* device);
    virtual ~CMenuFactory();

    // Builds the menus step by step; non-zero while more remain.
    int LoadMenus(int step);
    void LoadResource() {}
    void FreeResource() {}
    void ChangeMenu(int id, int, int);
    void UpdateMenu() {}
    void PaintMenu() {}
    // Interim: chooses the music of the current screen and starts it; the screens come with the
    // menu framework.
    void PlayMusic(bool force);
    void SetInterrupt() { m_bInterrupt = true; }
    void UpdateSelectFrameAnimation() {}

    int GetCurMenuID() const { return m_nCurMenu; }
    int GetPreMenuID() const { return m_nPreMenu; }
    CMenu* GetCurMenu() const { return nullptr; }

    // The touch list of a screen (0..132) and layout (0..2); null out of range. The training
    // overlay moves two of the match screen's areas.
    _TouchList* GetTouchList(int screen, int layout) const;
    // Which flow a screen shared by several flows serves; -1 none.
    int GetFactoryMode() const { return m_nFactoryMode; }
    void SetFactoryMode(int mode) { m_nFactoryMode = mode; }
    ASprite* GetMenuSprite(int, int) const { return nullptr; }

    // Interim: the two panel helpers the language screen draws with, as the real factory has them.
    void DrawRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour);
    void FillRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour);
    void GetAreaIndexByTeamID(int, int& area, int& index) { area = 0; index = 0; }
    void DrawFlag(CGraphics*, int, int, int, int, unsigned) {}

private:
    int m_nFactoryMode;
    int m_nCurMenu;
    int m_nPreMenu;
    int m_nMusicTrack;
    bool m_bInterrupt;
    _TouchList* m_pTouchTable; // kScreens x kLayouts lists
};
