/*
 * Runs the opening sequence from one frame counter: Render draws by its value and then advances
 * it, and Update reads it to start each step. Update therefore relies on a Render between calls,
 * since meeting the same count twice would build the menus or play the film again. Leaving only
 * files a request, which the game acts on in its next update.
 */
#include "shell/GSCorvane.h"

#include "engine/Font.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "shell/Game.h"
#include "shell/StateImage.h"


namespace {

// The legal notice, always in English.
const char* const kLegalNotice[2] = {
    "Goalvex 2010 (c) Corvane. All rights reserved.",
    "All teams and players in this game are fictional.",
};

} // namespace

CGSCorvane::CGSCorvane(CGame* game)
    : CShellState(game)
{
}

CGSCorvane::~CGSCorvane()
{
    delete m_pLogo;
}

int CGSCorvane::InitiaMatrix()
{
    m_pLogo = LoadStateImage("corvane.gtx", 0);
    return 1;
}

void CGSCorvane::BuildMenuSystem()
{
    CMenuFactory* factory = new CMenuFactory(m_pShell, m_pShell->GetM3DDevice2());
    m_pShell->SetMenuFactory(factory);
    factory->LoadResource();
    // Must come before LoadMenus: screens keep the fonts they find when built, and InitFont
    // deletes and remakes them.
    m_pGame->InitFont();
    if (m_pGame->GetLanguageIndex() == LANGUAGE_JAPANESE) {
        CFont::LoadFontJP();
        for (int i : {0, 1, 2, 4}) {
            if (CFont* font = m_pGame->GetFont(i))
                font->SetJPFontSize();
        }
    }
    while (factory->LoadMenus(-1) != 0) {
    }
    factory->UpdateSelectFrameAnimation();
}

void CGSCorvane::Update()
{
    // With quick start, count 1 still builds the menus and count 2 leaves, skipping the notice and
    // the film.
    if (m_nCount == 1) {
        BuildMenuSystem();
    } else if (m_nCount == kFilmFrame) {
        m_pGame->PlayCinema("GOALVEX2010-COMP-FINAL.m4v");
    } else if (m_nCount >= kLeaveFrame || (m_nCount > 1 && static_cast<CGame*>(m_pGame)->IsQuickStart())) {
        // English texts are loaded but the index stays -1, so the language screen opens with
        // nothing selected.
        if (m_pGame->GetLanguageIndex() == -1) {
            StringInGame::Load(LANGUAGE_ENGLISH);
            m_pGame->SetGameState(GS_LANGUAGE);
        } else {
            m_pGame->SetGameState(GS_SPLASH);
        }
        if (CGraphics* g = m_pGame->GetGraphics())
            g->SetARGBColor(0xFFFFFFFF);
    }
}

void CGSCorvane::Render()
{
    CGraphics* g = m_pGame->GetGraphics();
    if (!g)
        return;
    g->EnableBatch(false);
    int angle = g_screenAngle;
    g_screenAngle = 90;
    g->BeginDraw2D(320, 480);
    g_screenAngle = angle;
    g->SetClip(0, 0, 480, 320);
    // Counts 0 to 4 show the logo, 5 to 119 the notice.
    if (m_nCount < kLogoFrames) {
        if (m_pLogo)
            g->DrawRegion(m_pLogo, 0, 0, m_pLogo->GetWidth(), m_pLogo->GetHeight(), 4, 0, 0, 0);
    } else if (m_nCount < kFilmFrame) {
        g->SetARGBColor(0xFF000000);
        g->FillRect(0, 0, 480, 320);
        g->SetARGBColor(0xFFFFFFFF);
        if (CFont* font = m_pGame->GetFont(1)) {
            int language = m_pGame->GetLanguageIndex();
            // The fonts take their language from the game, so it is English for these two strings
            // only. Left changed, it would hide the -1 that sends Update to the language choice.
            m_pGame->SetLanguageIndex(LANGUAGE_ENGLISH);
            font->SetFontColor(4);
            font->DrawString(g, kLegalNotice[0], 250, 145, 17);
            font->DrawString(g, kLegalNotice[1], 245, 170, 17);
            m_pGame->SetLanguageIndex(language);
        }
    }
    ++m_nCount;
    DrawTestStamp(g);
    g->EndDraw2D(true);
}
