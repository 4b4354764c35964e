#include "shell/GSLanguage.h"

#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KeyBits.h"
#include "engine/StringInGame.h"
#include "engine/Touchpad.h"
#include "screens/menu/MenuFactory.h"
#include "shell/Game.h"

namespace {

constexpr int kKeyPrevious = KEY_LEFT;
constexpr int kKeyNext = KEY_RIGHT;
constexpr int kKeyConfirm = KEY_CONFIRM;
constexpr int kKeyConfirm2 = KEY_PAUSE;

constexpr int kActionLanguageCell = 0;
constexpr int kActionConfirm = 5;

// Flag of each language's team, and the language's name text.
const int kFlagTeam[3] = {2, 10, 12};
// The flags' column and the selection frame of the default menu sprite round the chosen one.
constexpr int kFlagX = 125, kFlagY = 85, kFlagStep = 40;
constexpr int kSelectionFrame = 23;
const int kLanguageName[3] = {305, 306, 309};

} // namespace

CGSLanguage::CGSLanguage(CGame* game)
    : CShellState(game)
    , m_nSelected(game->GetLanguageIndex())
{
}

void CGSLanguage::Select(int language)
{
    m_nSelected = language;
    m_pGame->SetLanguageIndex(language);
    if (CTournament* tournament = m_pGame->GetTournament())
        tournament->SetLanguage(static_cast<char>(language));
    StringInGame::Load(language);
}

void CGSLanguage::Confirm()
{
    // With nothing selected the screen shows English; confirming takes it, since the menus
    // need a language.
    if (m_nSelected < 0)
        Select(LANGUAGE_ENGLISH);
    m_bConfirmed = true;
    // The choice is kept in the save image now, so the screen is not asked again next start
    // even when nothing else writes the settings before the exit.
    if (CTournament* tournament = m_pGame->GetTournament())
        tournament->SaveSetting();
    m_pGame->SetGameState(GS_SPLASH);
}

void CGSLanguage::Update()
{
    if (IsKeyPressed(kKeyPrevious))
        Select((m_nSelected + 2) % 3);
    else if (IsKeyPressed(kKeyNext))
        Select((m_nSelected + 1) % 3);
    if (IsKeyPressed(kKeyConfirm) || IsKeyPressed(kKeyConfirm2))
        Confirm();

    CTouchpad* touchpad = m_pGame->GetTouchpad();
    if (!touchpad || !touchpad->IsClicked())
        return;
    const _TouchList* list = m_pGame->GetTouchList(0);
    if (!list)
        return;
    _TouchPoint p = touchpad->GetPosition();
    int count = list->count;
    if (count > 80)
        count = 80;
    for (int i = count - 1; i >= 0; --i) {
        const _TouchArea& a = list->areas[i];
        if (p.x < a.x || p.x >= a.x + a.w || p.y < a.y || p.y >= a.y + a.h)
            continue;
        if (a.action == kActionLanguageCell) {
            if (a.param == m_nSelected) {
                Confirm();
            } else {
                int language = a.param;
                if (language > 2 || language < 0)
                    language = m_nSelected < 0 ? 0 : m_nSelected;
                Select(language);
            }
        } else if (a.action == kActionConfirm) {
            Confirm();
        }
    }
}

void CGSLanguage::Render()
{
    CGraphics* g = m_pGame->GetGraphics();
    if (!g)
        return;
    CMenuFactory* factory = m_pShell->GetMenuFactory();
    g->EnableBatch(false);
    int angle = g_screenAngle;
    g_screenAngle = 90;
    g->BeginDraw2D(320, 480);
    g_screenAngle = angle;
    g->SetClip(0, 0, 480, 320);
    g->SetARGBColor(0);
    g->FillRect(0, 0, 480, 320);
    if (factory) {
        g->SetARGBColor(0xFF808080);
        factory->DrawRoundRect(g, 95, 50, 270, 185, 0xFF808080);
        g->SetARGBColor(0xA0C0C0C0);
        factory->FillRoundRect(g, 100, 55, 260, 175, 0x90159C00);
    }
    CFont* font = m_pGame->GetFont(1);
    if (font) {
        font->SetFontColor(1);
        font->DrawString(g, 304, 240, 70, 1);
    }
    if (factory) {
        for (int i = 0; i < 3; ++i) {
            int area = 0, index = 0;
            factory->GetAreaIndexByTeamID(kFlagTeam[i], area, index);
            factory->DrawFlag(g, area, index, kFlagX, kFlagY + kFlagStep * i, 0xFFFFFFFF);
        }
        // The selection frame goes round the chosen language's flag (none while nothing is
        // chosen).
        ASprite* sprite = factory->GetMenuSprite(0, 0);
        if (sprite && m_nSelected >= 0 && m_nSelected <= 2)
            sprite->PaintFrame(g, kSelectionFrame, kFlagX - 4, kFlagY + kFlagStep * m_nSelected - 4);
    }
    if (font) {
        int name = m_nSelected >= 0 && m_nSelected <= 2 ? kLanguageName[m_nSelected] : kLanguageName[0];
        font->DrawString(g, name, 240, 125, 1);
    }
    DrawTestStamp(g);
    g->EndDraw2D(true);
}
