#pragma once
// A least online screen for the tests that need one under the screen they look at: it answers to
// the id it is given, shows the background and the back button, and pops on back as a real screen
// does.
#include "engine/ASprite.h"
#include "engine/Graphics.h"
#include "screens/online/VLiveScreen.h"

namespace gvtest {

class StandInScreen : public CVLiveScreen {
public:
    StandInScreen(CVLiveScreenHandler* host, int id)
        : CVLiveScreen(host, true)
        , m_nId(id)
    {
        EnableGo(false);
    }

    int State() override { return m_nId; }
    bool IsProcess() override { return false; }
    void SwitchState() override {}
    void Paint() override
    {
        CGraphics* g = m_pHost ? m_pHost->GetGraphics() : nullptr;
        if (!g)
            return;
        g->SetARGBColor(0xffffffffu);
        if (ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG))
            bg->PaintFrame(g, 0, 0, 0);
        CVLiveScreen::Paint();
    }

private:
    int m_nId;
};

} // namespace gvtest
