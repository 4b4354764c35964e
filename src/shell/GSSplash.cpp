/*
 * Holds a picture on screen while Update does start-up work: one news request at most, network
 * polling, then sound loading. Render counts the frames Update waits for. Leaving depends on the
 * sound steps, not on the news having arrived.
 */
#include "shell/GSSplash.h"

#include "link/service/RSSUtility.h"
#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "shell/Game.h"
#include "shell/StateImage.h"

CGSSplash::CGSSplash(CGame* game)
    : CGameState(game)
{
}

CGSSplash::~CGSSplash()
{
    delete m_pImage;
    delete m_pInterface;
}

int CGSSplash::InitiaMatrix()
{
    m_pImage = LoadStateImage("splash_noa.gtx", 1);
    return 1;
}

int CGSSplash::InitiaOthers()
{
    m_pInterface = new ASprite("Interface", 1, false);
    m_pInterface->SetCurrentAnimation(0, 4, 1);
    return 1;
}

void CGSSplash::Update()
{
    // The splash is the shell's own state, made by the application object with itself.
    CGame* game = static_cast<CGame*>(m_pGame);
    CRSSUtility& news = game->GetOnlineSession().NewsFeed();
    if (!m_bUpdated) {
        m_bUpdated = true;
        if (m_pGame->IsNewsFeedOn()) {
            news.GetRSS(m_pGame->GetLanguageIndex(), 0);
            m_bNewsFeedStarted = true;
        }
    }
    news.UpdateNet();
    // The count is tested first, so sound steps begin only after 61 drawn frames (60 > 60 fails,
    // 61 > 60 passes) or at once with quick start. One step then runs per update until it returns
    // non-zero.
    if ((m_nCount > kMinFrames || game->IsQuickStart()) && game->SoundInitializeByStep())
        m_pGame->SetGameState(GS_MENU);
}

void CGSSplash::Render()
{
    CGraphics* g = m_pGame->GetGraphics();
    if (!g)
        return;
    g->EnableBatch(false);
    g->BeginDraw2D(320, 480);
    g->SetARGBColor(0xFFFFFFFF);
    g->SetClip(0, 0, 480, 320);
    if (m_pImage)
        g->DrawRegion(m_pImage, 0, 0, 480, 320, 0, 0, 0, 0);
    ++m_nCount;
    g->EndDraw2D(true);
    DrawTestStamp(g);
}
