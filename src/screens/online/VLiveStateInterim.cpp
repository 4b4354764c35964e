/*
 * Draws a placeholder page of the online hub: the background, a menu frame and a centred title,
 * followed by the base screen's own parts, with the go button switched off.
 */
#include "screens/online/VLiveStateInterim.h"

#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/StringManager.h"

CVLiveStateInterim::CVLiveStateInterim(CVLiveScreenHandler* host, int id, int title)
    : CVLiveScreen(host, true)
    , m_nId(id)
    , m_nTitle(title)
{
    EnableGo(false);
}

void CVLiveStateInterim::Paint()
{
    // Without a host there is no graphics object either, so this one test also covers the m_pHost
    // calls below.
    CGraphics* g = m_pHost ? m_pHost->GetGraphics() : nullptr;
    if (!g)
        return;
    g->SetARGBColor(0xffffffffu);
    if (ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG))
        bg->PaintFrame(g, 0, 0, 0);
    if (ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU))
        menu->PaintFrame(g, 182, 0, 0);
    if (CCVLiveFont* font = m_nTitle >= 0 ? m_pHost->GetFont(1) : nullptr)
        font->DrawString(g, GetString(m_nTitle), 240, 33, CGraphics::HCENTER | CGraphics::VCENTER);
    CVLiveScreen::Paint();
}
