/*
 * Records the current and previous screen ids, derives the background music from them and serves
 * touch lists from one flat table that it owns. PlayMusic reads the ids that ChangeMenu stored, so
 * the change has to come first for the new screen's music to be picked.
 */
#include "menu/MenuFactory.h"

#include "engine/Graphics.h"
#include "engine/SoundManager.h"
#include "app/GameApp.h"

CMenuFactory::CMenuFactory(IGameApp*, CM3DDevice2*)
    : m_nFactoryMode(-1)
    , m_nCurMenu(-1)
    , m_nPreMenu(-1)
    , m_nMusicTrack(-1)
{
    m_pTouchTable = new _TouchList[kScreens * kLayouts];
}

CMenuFactory::~CMenuFactory()
{
    delete[] m_pTouchTable;
}

int CMenuFactory::LoadMenus(int)
{
    return 0;
}

void CMenuFactory::ChangeMenu(int id, int, int)
{
    m_nPreMenu = m_nCurMenu;
    m_nCurMenu = id;
}

void CMenuFactory::PlayMusic(bool force)
{
    const int c = m_nCurMenu;
    if (c < 0 || c > 127)
        return;
    switch (c) {
    case 5: case 6: case 7: case 9: case 25: case 48:
        m_nMusicTrack = 3;      // team set-up
        break;
    case 0: case 11:
        m_nMusicTrack = 2;      // title
        break;
    case 2: case 4: case 16: case 19: case 45: case 47: case 79: case 93:
        m_nMusicTrack = 1;      // menus
        break;
    case 126:
        // The loading screen keeps the music unless it follows the main menu.
        if (m_nPreMenu != 0)
            return;
        break;
    // Other screens keep the track chosen earlier, so the music runs on across them.
    default:
        break;
    }
    CSoundManager* sound = GameApp() ? GameApp()->GetSoundManager() : nullptr;
    if (!sound)
        return;
    // Screen 44 is silent. The track number is left as it was for the screens that follow.
    if (c == 44) {
        sound->StopBGM();
        return;
    }
    if ((m_nMusicTrack >= 0 && m_nMusicTrack <= 3) || force) {
        // A track that is already playing is not restarted, even when force is set.
        if (sound->GetCurrentMusic() == m_nMusicTrack)
            return;
        sound->StopBGM();
        sound->PlayMusic(unsigned(m_nMusicTrack), true);
    }
}

_TouchList* CMenuFactory::GetTouchList(int screen, int layout) const
{
    if (screen < 0 || screen >= kScreens || layout < 0 || layout >= kLayouts)
        return nullptr;
    // The lists lie screen by screen: screen 2, layout 1 is entry 2 * 3 + 1 = 7.
    return &m_pTouchTable[screen * kLayouts + layout];
}

void CMenuFactory::DrawRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned)
{
    // The outline takes the caller's current colour, not the fill colour passed along.
    if (g)
        g->DrawRect(x, y, w, h);
}

void CMenuFactory::FillRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour)
{
    if (!g)
        return;
    g->SetARGBColor(colour);
    g->FillRoundRect(x, y, w, h);
    // Leaves white as the current colour, not the one the caller had set before.
    g->SetARGBColor(0xFFFFFFFF);
}
