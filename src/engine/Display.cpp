/*
 * Frees the screen buffer and rotates it in place by half a turn for one device orientation.
 */
#include "engine/Display.h"

#include "engine/Image.h"

#include <algorithm>

CDisplay::CDisplay() {}

CDisplay::~CDisplay()
{
    delete m_pScreen;
}

void CDisplay::UpdateOrientation()
{
    m_nScreenState = 0;
    if (m_nDeviceOrientation != 4 || !m_pScreen || !m_pScreen->GetPixels())
        return;
    uint16_t* px = static_cast<uint16_t*>(m_pScreen->GetPixels());
    const int count = m_pScreen->GetWidth() * m_pScreen->GetHeight();
    // Reversing the whole pixel order swaps first and last pixels, which is a half turn.
    if (count == 480 * 320 && m_pScreen->GetBpp() == 16)
        std::reverse(px, px + count);
}
