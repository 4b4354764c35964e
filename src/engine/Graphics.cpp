#include "engine/Graphics.h"

int g_screenAngle = 90;

CGraphics::CGraphics()
    : m_nColor(0xFF000000u)
{
}

void CGraphics::SetClip(int x, int y, int w, int h)
{
    m_nClipLeft = static_cast<short>(x);
    m_nClipTop = static_cast<short>(y);
    m_nClipRight = static_cast<short>(x + w);
    m_nClipBottom = static_cast<short>(y + h);
}
