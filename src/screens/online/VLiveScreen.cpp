/*
 * Draws what the online screens have in common and routes input to it: the two-button bar, the
 * waiting overlay, avatars and texts. A screen reaches fonts, sprites and strings through the host
 * pointer it was built with, and the host in turn asks its string table. Touch, keys and per-frame
 * updates go to the bar's menu, which reports clicks back to the screen. A derived screen may
 * delete the bar and null m_pMenu, so the code here tests that pointer before using it.
 */
#include "screens/online/VLiveScreen.h"

#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/Touchpad.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveWidgets.h"

namespace {

// The bar: back at the bottom left, go at the bottom right.
constexpr _TouchRect kBackRect{0, 283, 72, 32};
constexpr _TouchRect kGoRect{408, 283, 72, 32};
constexpr int kBackPic = 15, kBackSelPic = 149;
constexpr int kGoPic = 16, kGoSelPic = 150;
// The waiting panel and its twelve spinner steps.
constexpr int kWaitingPanel = 136;
constexpr int kSpinnerFirst = 137;
constexpr int kSpinnerSteps = 12;
constexpr unsigned kSpinnerTints[3] = {0x990000ffu, 0xcc0000ffu, 0xff0000ffu};
// The avatar's waiting animation.
constexpr int kAvatarWaitFirst = 3;
constexpr int kAvatarWaitSteps = 8;

} // namespace

CVLiveScreen::CVLiveScreen(CVLiveScreenHandler* host, bool cancel)
    : CVLiveState(host, cancel)
    , m_pHost(host)
{
    m_pMenu = new Menu(0, 0);
    if (MenuItem* back = m_pMenu->AddMenuItem(this, ITEM_BACK, GetString(kTextBack), kBackRect)) {
        back->SetPic(CVLiveScreenHandler::SPRITE_MENU, kBackPic, 0, 0);
        back->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, kBackSelPic, 0, 0);
        back->SetFont(2);
    }
    if (MenuItem* go = m_pMenu->AddMenuItem(this, ITEM_GO, GetString(kTextGo), kGoRect)) {
        go->SetPic(CVLiveScreenHandler::SPRITE_MENU, kGoPic, 0, 0);
        go->SetSelPic(CVLiveScreenHandler::SPRITE_MENU, kGoSelPic, 0, 0);
        go->SetFont(2);
    }
}

CVLiveScreen::~CVLiveScreen()
{
    // The menu and the message box belong to the screen. Deleting null is harmless, so a derived
    // screen that dropped its bar, or one that never asked for a box, needs no special case.
    delete m_pMenu;
    m_pMenu = nullptr;
    delete m_pMessageBox;
    m_pMessageBox = nullptr;
}

bool CVLiveScreen::HandleEvent(const _event& e)
{
    return m_pMenu && m_pMenu->HandleEvent(e);
}

bool CVLiveScreen::HandleKey(int key)
{
    return m_pMenu && m_pMenu->HandleKey(key);
}

void CVLiveScreen::Paint()
{
    if (m_pMenu && m_pHost)
        m_pMenu->Repaint(m_pHost);
}

void CVLiveScreen::UpdateAnimation()
{
    CVLiveState::UpdateAnimation();
    if (m_pMenu)
        m_pMenu->Update();
}

void CVLiveScreen::PaintLoading()
{
    CGraphics* g = m_pHost ? m_pHost->GetGraphics() : nullptr;
    if (!g)
        return;
    g->EndDraw2D(true);
    g->BeginDraw2D(320, 480);
    g->SetARGBColor(kDimColour);
    g->FillRect(0, 0, 480, 320);
    g->SetARGBColor(0xffffffffu);
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    if (!menu)
        return;
    menu->PaintFrame(g, kWaitingPanel, 0, 0, 0, 0, 0);
    g->EnableTextureBlend(true);
    // Three neighbouring spinner frames are laid over each other with rising alpha (0x99, 0xcc,
    // 0xff), which gives a fading trail. At frame count 22 the steps are 10, 11 and 0, so frames
    // 147, 148 and 137 are drawn.
    for (int i = 0; i < 3; ++i) {
        g->SetARGBColor(kSpinnerTints[i]);
        menu->PaintFrame(g, kSpinnerFirst + (m_session.m_frameCount + i) % kSpinnerSteps, 0, 0, 0, 0, 0);
    }
    g->EnableTextureBlend(false);
    g->SetARGBColor(0xffffffffu);
}

void CVLiveScreen::PaintAvatar(CGLImage* picture, int x, int y, int width, int height)
{
    CGraphics* g = m_pHost ? m_pHost->GetGraphics() : nullptr;
    if (!g)
        return;
    // A size that is not positive, such as -1 by -1, draws at the natural 64 pixels. A width of 32
    // gives a factor of 0.5.
    const bool scaled = width > 0 && height > 0;
    if (scaled) {
        const float side = float(CVLiveScreenHandler::kAvatarSize);
        g->BeginScale(float(width) / side, float(height) / side, x, y);
    }
    g->SetARGBColor(0xffffffffu);
    // Null means the picture is still on its way, while an existing but empty image means there is
    // none to show. Callers rely on this difference.
    if (!picture) {
        if (ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX))
            box->PaintFrame(g, kAvatarWaitFirst + m_session.m_frameCount % kAvatarWaitSteps, x, y, 0, 0, 0);
    } else if (picture->IsNull() || picture->GetWidth() <= 0) {
        if (ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU))
            menu->PaintFrame(g, CVLiveScreenHandler::kDefaultAvatarFrame, x, y, 0, 0, 0);
    } else {
        g->DrawImage(picture, x, y, CGraphics::LEFT | CGraphics::TOP);
    }
    if (scaled)
        g->EndScale();
}

void CVLiveScreen::EnableGo(bool enable)
{
    if (MenuItem* go = m_pMenu ? m_pMenu->GetItemById(ITEM_GO) : nullptr)
        go->SetVisible(enable);
}

const char* CVLiveScreen::GetErrorString(int code) const
{
    return GetString(GetErrorTextId(code));
}

const char* CVLiveScreen::GetString(int id, int slot) const
{
    return m_pHost ? m_pHost->GetString(id, slot) : StringManager::Unknown();
}

CCVLiveMessageBox* CVLiveScreen::MessageBox()
{
    // Made on first use, so later calls return the same box and change its title and text.
    if (!m_pMessageBox)
        m_pMessageBox = new CCVLiveMessageBox(nullptr, "");
    return m_pMessageBox;
}

// ---- the host's avatar ------------------------------------------------------------------------

CVLiveScreenHandler::~CVLiveScreenHandler()
{
    delete m_pAvatarImage;
}

const char* CVLiveScreenHandler::GetString(int id, int slot) const
{
    return m_pStrings ? m_pStrings->getString(id, slot) : StringManager::Unknown();
}

int CVLiveScreenHandler::GetLanguageSlot() const
{
    return m_pStrings ? m_pStrings->GetLanguage() : 0;
}

void CVLiveScreenHandler::SetAvatarImage(CGLImage* image)
{
    // Setting the image already held must not free it, or the stored pointer would dangle.
    if (image != m_pAvatarImage)
        delete m_pAvatarImage;
    m_pAvatarImage = image;
}
