#include "menu/MenuFactory.h"

#include "engine/Graphics.h"

CMenuFactory::CMenuFactory(CGame*, CM3DDevice2*)
    : m_nCurMenu(-1)
    , m_nPreMenu(-1)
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

const _TouchList* CMenuFactory::GetTouchList(int screen, int layout) const
{
    if (screen < 0 || screen >= kScreens || layout < 0 || layout >= kLayouts)
        return nullptr;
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
    g->SetARGBColor(0xFFFFFFFF);
}
