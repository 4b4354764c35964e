#include "menu/MenuFactory.h"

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
