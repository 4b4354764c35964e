/*
 * Runs the online service's screens as a stack, with slot 0 left empty and m_nDepth pointing at
 * the top one. The first Update calls Initialize, which mounts the packs, loads fonts, sprites and
 * texts, and pushes the login screen. Keys, texts, invitations and the lost-connection notice are
 * only queued when they arrive. Update then deletes popped screens, pushes what is queued and
 * hands the input to the top screen, and Paint draws that screen. Popping the last screen is what
 * ends the service.
 */
#include "screens/online/CVLive.h"

#include "screens/ScreensApp.h"
#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/ResFile.h"
#include "engine/ResourceManager.h"
#include "engine/Touchpad.h"
#include "link/service/OnlineFiles.h"
#include "platform/AppPath.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "link/service/OnlineSession.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/StringManager.h"
#include "screens/online/VLiveStateChat.h"
#include "screens/online/VLiveStateMenu.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// In the order of the SPRITE_ constants, since LoadSprites and GetASprite use the same index.
const char* const k_sprites_name[CVLiveScreenHandler::SPRITE_COUNT] = {"BG1", "menu", "flag", "textbox", "evaluate"};
// Indexed by font slot, while the font names count from 1: "font1" sits in slot 0 and gets -6,
// "font3" in slot 2 gets -5.
const int szFontCharSpace[CVLiveScreenHandler::FONT_COUNT] = {-6, 0, -5, 1, 0, 0, 0, -6, 0, -5, 0, 0, 0, 0};
// The flag plate of each language slot, for pictures that carry the language.
const int kLanguageFlagIndex[6] = {0, 0, 1, 2, 4, 3};
// The menu sprite's avatar stand-ins after the plain default one: one per language plate.
constexpr int kLanguageAvatarFrame = CVLiveScreenHandler::kDefaultAvatarFrame + 1;

} // namespace

// Loads nothing yet; that waits for Initialize. A language outside 0 to 5 becomes 0, which keeps
// the later lookup in the six-entry flag table within bounds. The three unnamed pointers are
// ignored.
CCVLive::CCVLive(COnlineSession& session, void*, void*, void*, int language, const char* device, bool showLogout)
    : m_nLanguage(language >= 0 && language < 6 ? language : 0)
    , m_bShowLogout(showLogout)
    , m_session(session)
    , m_pfnInvitation(CVLiveStateChatInvitation::Make)
    , m_pfnInvitationAdd(CVLiveStateChatInvitation::Add)
    , m_pTouchpad(new CTouchpad())
{
    // The device text is copied with its terminator, so the caller's buffer need not outlive this
    // object.
    if (device) {
        const size_t n = std::strlen(device);
        m_pDevice = new char[n + 1];
        std::memcpy(m_pDevice, device, n + 1);
    }
    m_session.SetServiceHost(this);
}

CCVLive::~CCVLive()
{
    SetAvatarImage(nullptr);
    delete m_pAdvertImage;
    m_pAdvertImage = nullptr;
    // The shared pointer is cleared only if it still names this manager; one set by somebody else
    // stays.
    if (GetOnlineResourceManager() == m_pResourceManager)
        SetOnlineResourceManager(nullptr);
    // Only the pack mounted with keep is still open here. It leaves the manager before it is
    // deleted, so the manager never holds a dead pack.
    if (m_pResFile) {
        if (m_pResourceManager)
            m_pResourceManager->RemoveResFile(m_pResFile);
        m_pResFile->Close();
        delete m_pResFile;
    }
    delete m_pResourceManager;
    for (CCVLiveFont*& font : m_pFonts) {
        delete font;
        font = nullptr;
    }
    // The shared strings pointer is dropped first, so it does not outlive the string manager.
    SetStrings(nullptr);
    delete m_pStringManager;
    for (ASprite*& sprite : m_pSprites) {
        delete sprite;
        sprite = nullptr;
    }
    // Top first, so the screens below never see a screen above them half gone; the login at
    // the bottom goes last and takes the shared clients with it.
    for (int i = STACK_SLOTS - 1; i >= 0; --i) {
        // An invitation that was pushed is still held in m_pPendingInvitation too. Forgetting it
        // here stops the delete after the loops from freeing it a second time.
        if (m_pStack[i] == m_pPendingInvitation)
            m_pPendingInvitation = nullptr;
        delete m_pStack[i];
        m_pStack[i] = nullptr;
    }
    for (CVLiveState* state : m_popped)
        delete state;
    delete m_pPendingInvitation;
    delete m_pPendingDisconnect;
    delete[] m_pDevice;
    if (m_session.GetServiceHost() == this)
        m_session.SetServiceHost(nullptr);
    delete m_pTouchpad;
    m_session.Sockets().Clearup();
}

// ---- start-up ---------------------------------------------------------------------------------

bool CCVLive::MountPack(const char* name, bool keep)
{
    // The packs lie beside the game's own.
    IGameApp* app = GameApp();
    const std::string path = std::string(app ? app->GetApplicationPath() : GetApplicationPath()) + name;
    CResFile* pack = new CResFile();
    if (!pack->Open(path.c_str())) {
        GV_LOG_WARN("[CCVLive] %s is missing or damaged: the online screens go without it", path.c_str());
        pack->Close();
        delete pack;
        return false;
    }
    m_pResourceManager->AddResFile(pack, 3);
    // A kept pack stays mounted and now belongs to m_pResFile, which the destructor closes. What
    // it holds is read later, so success here means only that it opened.
    if (keep) {
        m_pResFile = pack;
        return true;
    }
    // Read what is needed now, then let go of it.
    bool read;
    // The name picks the reader: any pack let go of at once, other than the font pack, is read as
    // texts.
    if (!std::strcmp(name, "CVL_font.pak"))
        read = LoadFonts();
    else
        read = LoadTexts();
    m_pResourceManager->RemoveResFile(pack);
    pack->Close();
    delete pack;
    if (!read)
        GV_LOG_WARN("[CCVLive] %s is damaged: what it holds cannot be read", path.c_str());
    return read;
}

// Fills only the empty slots. A font that fails to load still keeps its slot, so it is not tried
// again and GetFont returns an object rather than null for it; the result is false if any failed.
bool CCVLive::LoadFonts()
{
    bool all = true;
    for (int i = 0; i < FONT_COUNT; ++i) {
        if (m_pFonts[i])
            continue;
        char name[16];
        std::snprintf(name, sizeof name, "font%d", i + 1);
        m_pFonts[i] = new CCVLiveFont();
        if (!m_pFonts[i]->Load(name)) {
            GV_LOG_WARN("[CCVLive] the online font %s could not be read", name);
            all = false;
        }
        m_pFonts[i]->SetCharSpacing(szFontCharSpace[i]);
        m_pFonts[i]->SetLanguage(m_nLanguage);
    }
    return all;
}

// Needs m_pStringManager to exist already. An incomplete load returns false but keeps whatever
// texts were read.
bool CCVLive::LoadTexts()
{
    const int result = m_pStringManager->load();
    if (result != StringManager::LOAD_OK)
        GV_LOG_WARN("[CCVLive] the online texts are incomplete (%d): missing ones show as \"?\"", result);
    return result == StringManager::LOAD_OK;
}

void CCVLive::LoadSprites()
{
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        if (m_pSprites[i])
            continue;
        m_pSprites[i] = new ASprite(k_sprites_name[i], 1, false);
    }
}

// Works once: the flag is set before anything can fail, so a later call returns 0 without
// retrying. Returns 1 only when the login screen was pushed. A bad pack does not stop the start;
// m_pUnusablePack keeps the name of the first one and later ones are only logged.
int CCVLive::Initialize()
{
    if (m_bInitialized)
        return 0;
    m_bInitialized = true;
    if (!MakeOnlineDataFolder())
        GV_LOG_WARN("[CCVLive] the online data folder %s could not be made", OnlineDataFolder().c_str());
    if (!m_pResourceManager)
        m_pResourceManager = new CResourceManager();
    SetOnlineResourceManager(m_pResourceManager);
    // The fonts come from their own pack, which is let go once they are made.
    if (!MountPack("CVL_font.pak", false) && !m_pUnusablePack)
        m_pUnusablePack = "CVL_font.pak";
    // LoadFonts fills every slot even on failure, so an empty slot 0 means the pack did not open
    // and no font object was made.
    if (!m_pFonts[0])
        LoadFonts();
    if (!MountPack("CVL_res.pak", true) && !m_pUnusablePack)
        m_pUnusablePack = "CVL_res.pak";
    // Must follow the mounting of CVL_res.pak. Without graphics the slots stay null, which the
    // drawing methods here check for.
    if (GameApp() && GameApp()->GetGraphics())
        LoadSprites();
    // Made before the text pack is mounted, because LoadTexts uses it without a null check.
    if (!m_pStringManager)
        m_pStringManager = new StringManager();
    if (!MountPack("CVL_str.pak", false) && !m_pUnusablePack)
        m_pUnusablePack = "CVL_str.pak";
    m_pStringManager->SetLanguage(m_nLanguage);
    SetStrings(m_pStringManager);
    // Leaving with an empty stack is enough to close: Update finds depth 0 and sets m_bTerminate.
    if (!m_pfnLogin) {
        GV_LOG_WARN("[CCVLive] no login screen: the online service closes");
        return 0;
    }
    CVLiveState* login = m_pfnLogin(this);
    const int pushed = login ? PushCVLiveState(login) : 0;
    // A refused push leaves the screen with the caller, so it is deleted here.
    if (login && !pushed)
        delete login;
    return pushed;
}

// ---- per frame -------------------------------------------------------------------------------

CVLiveScreen* CCVLive::TopScreen()
{
    // Null for an empty stack and also for a top state that is not a CVLiveScreen.
    return dynamic_cast<CVLiveScreen*>(GetCurState());
}

void CCVLive::KeyEvent(int key)
{
    m_keys.push_back(key);
}

void CCVLive::TextEvent(const char* utf8)
{
    if (utf8 && *utf8)
        m_texts.emplace_back(utf8);
}

// Returns true once the service should close. The order matters: popped screens go first, then the
// invitation, then the disconnect notice, which so ends up above an invitation pushed in the same
// frame, and only then does the top screen get its input.
bool CCVLive::Update()
{
    if (!m_bInitialized)
        Initialize();

    _event e{};
    IGameApp* app = GameApp();
    // While the online screens are hidden the touchpad is not fed and the event stays zeroed.
    if (app && app->IsCVLiveShown()) {
        int x = 0, y = 0;
        bool pressed = false;
        app->GetFramePointer(x, y, pressed);
        m_pTouchpad->Update(float(x), float(y), pressed);
        m_pTouchpad->SetTouchEvent(e);
    }
    // Swapping empties the queues before any handler runs, so input queued by a handler waits for
    // the next frame. Input is dropped, not kept, when the top is no CVLiveScreen.
    std::vector<int> keys;
    std::vector<std::string> texts;
    keys.swap(m_keys);
    texts.swap(m_texts);

    // Deletion waits until here because PopCVLiveState may be called from inside the very screen
    // it pops.
    if (m_bPopPending) {
        PopCVLiveStateAction();
        // The screen the invitations return to may have gone: they return to the top now.
        if (m_pPendingInvitation && !IsOnStack(m_pPendingInvitation))
            SetInvitationReturn(GetCurState());
    }
    // Past this point GetCurState is not null, and the code below relies on that.
    if (m_nDepth == 0) {
        m_bTerminate = true;
        return true;
    }

    if (m_pPendingInvitation) {
        CVLiveState* top = GetCurState();
        // The pointer stays set after the push, so IsOnStack prevents a second push. While the top
        // is busy, or the stack is full, the invitation just waits for a later frame.
        if (top->State() != CVLIVE_STATE_INVITATION && !top->IsProcess() && !IsOnStack(m_pPendingInvitation)) {
            SetInvitationReturn(top);
            if (PushCVLiveState(m_pPendingInvitation)) {
                m_pPendingInvitation->CancelRequest();
                m_pPendingInvitation->RegisterOnlineObject();
            }
        }
    }
    if (m_pPendingDisconnect) {
        CVLiveState* disconnect = m_pPendingDisconnect;
        m_pPendingDisconnect = nullptr;
        if (GetCurState()->State() == CVLIVE_STATE_DISCONNECT) {
            // One notice of the lost connection is enough.
            delete disconnect;
        } else {
            // Popping from MAX_DEPTH leaves one free slot, so the push below succeeds. The popped
            // screen is deleted at once, which also forgets the pending invitation if that was the
            // one on top.
            if (m_nDepth >= MAX_DEPTH) {
                // A full stack: the notice takes the top screen's place rather than being lost.
                PopCVLiveState(false);
                PopCVLiveStateAction();
            }
            // Drawn over the screen on top now (the one it was queued over may have gone).
            if (auto* notice = dynamic_cast<CVLiveStateDisconnect*>(disconnect))
                notice->SetLastState(GetCurState());
            PushCVLiveState(disconnect);
            disconnect->RegisterOnlineObject();
        }
    }

    // Fetched again, since the steps above may have put a new screen on top.
    CVLiveState* top = GetCurState();
    top->UpdateAnimation();
    if (auto* screen = dynamic_cast<CVLiveScreen*>(top)) {
        screen->HandleEvent(e);
        // The pointer survives a PopCVLiveState made by an earlier event in this frame, because
        // that leaves the object alive until the next update.
        for (int key : keys)
            screen->HandleKey(key);
        for (const std::string& text : texts)
            screen->HandleText(text.c_str());
    }
    return m_bTerminate;
}

void CCVLive::Paint()
{
    const unsigned now = CPlatform::GetTicks();
    CGraphics* g = GetGraphics();
    if (g) {
        g->BeginDraw2D(320, 480);
        g->ResetClip();
    }
    if (!GetCurState()) {
        // Nothing to show: the game takes the request at its next update.
        TerminateGame();
    } else if (CVLiveScreen* top = TopScreen()) {
        if (g)
            top->Paint();
    }
    if (g)
        g->EndDraw2D(true);
    // The frame that closes the period is not counted. At 17 ms a frame, 58 frames are counted up
    // to 986 ms, and the one at 1003 ms stores 58 and restarts the count.
    if (now - m_nFpsTime > 1000) {
        m_nFps = m_nFpsFrames;
        m_nFpsFrames = 0;
        m_nFpsTime = now;
    } else {
        ++m_nFpsFrames;
    }
}

// ---- the stack -------------------------------------------------------------------------------

int CCVLive::PushCVLiveState(CVLiveState* state)
{
    if (!state)
        return 0;
    // On a 0 result the caller still owns the state; on 1 the stack does.
    if (m_nDepth >= MAX_DEPTH) {
        std::printf("Too more game state! Push failed!\n");
        std::fflush(stdout);
        return 0;
    }
    // A popped screen still waiting in the slot may be the one running now: it goes at the next
    // update with the others.
    ++m_nDepth;
    // Example: after a pop from depth 3 to 2, slot 3 still holds the old screen, and a new push
    // moves that one to m_popped before taking the slot.
    if (m_pStack[m_nDepth] && m_pStack[m_nDepth] != state)
        m_popped.push_back(m_pStack[m_nDepth]);
    m_pStack[m_nDepth] = state;
    return 1;
}

// Only lowers the depth; the popped screen stays in its slot until PopCVLiveStateAction runs. The
// uncovered screen drops its request and registers again, and switchState decides whether it is
// also told of the switch. Returns 0 on an empty stack.
int CCVLive::PopCVLiveState(bool switchState)
{
    if (m_nDepth == 0)
        return 0;
    --m_nDepth;
    m_bPopPending = true;
    if (CVLiveState* top = GetCurState()) {
        top->CancelRequest();
        top->RegisterOnlineObject();
        if (switchState)
            top->SwitchState();
    }
    return 1;
}

// Null at depth 0, because a push raises the depth before it stores and so never fills slot 0.
CVLiveState* CCVLive::GetCurState()
{
    return m_pStack[m_nDepth];
}

// Deletes everything above the current depth and the screens displaced by a push.
// m_pPendingInvitation is cleared when it is among them, or Update would push a deleted screen.
void CCVLive::PopCVLiveStateAction()
{
    for (int i = m_nDepth + 1; i < STACK_SLOTS; ++i) {
        CVLiveState* state = m_pStack[i];
        m_pStack[i] = nullptr;
        if (state == m_pPendingInvitation)
            m_pPendingInvitation = nullptr;
        delete state;
    }
    for (CVLiveState* state : m_popped) {
        if (state == m_pPendingInvitation)
            m_pPendingInvitation = nullptr;
        delete state;
    }
    m_popped.clear();
    m_bPopPending = false;
}

// Goes back to the lowest chat screen: with it in slot 3 and a depth of 5, slots 4 and 5 are
// emptied. Unlike PopCVLiveState it deletes them before returning, so a caller must not use them
// afterwards. Without a chat it returns 0 and changes nothing.
int CCVLive::PopToStateChat()
{
    int chat = 0;
    for (int i = 1; i <= m_nDepth && !chat; ++i) {
        if (m_pStack[i]->State() == CVLIVE_STATE_CHAT)
            chat = i;
    }
    if (!chat)
        return 0;
    m_nDepth = chat;
    PopCVLiveStateAction();
    m_pStack[chat]->CancelRequest();
    m_pStack[chat]->RegisterOnlineObject();
    return 1;
}

// Looks no higher than the current depth, so a popped screen still awaiting deletion counts as
// gone.
bool CCVLive::IsOnStack(const CVLiveState* state) const
{
    for (int i = 1; i <= m_nDepth; ++i) {
        if (m_pStack[i] == state)
            return true;
    }
    return false;
}

void CCVLive::SetInvitationReturn(CVLiveState* returnTo)
{
    // The cast gives null when nothing is pending or the screen is of another type, and then
    // nothing happens.
    if (auto* invitation = dynamic_cast<CVLiveStateChatInvitation*>(m_pPendingInvitation))
        invitation->SetLastState(returnTo);
}

CVLiveState* CCVLive::GetChatState()
{
    for (int i = 1; i <= m_nDepth; ++i) {
        if (m_pStack[i]->State() == CVLIVE_STATE_CHAT)
            return m_pStack[i];
    }
    return nullptr;
}

void CCVLive::QueueDisconnect(CVLiveState* returnTo)
{
    // A second loss before the first notice shows changes nothing.
    if (m_pPendingDisconnect)
        return;
    // Made now but pushed by the next Update, which replaces returnTo with the screen on top at
    // that time.
    m_pPendingDisconnect = new CVLiveStateDisconnect(this, returnTo);
}

void CCVLive::QueueInvitation(CVLiveState* returnTo, const char* room, const char* inviter, const char* reason)
{
    if (!m_pfnInvitation || !m_pfnInvitationAdd) {
        GV_LOG_INFO("[CCVLive] a room invitation came in; this game has no invitation screen");
        return;
    }
    // One screen gathers the invitations: while it is waiting or shown, a further one is added to
    // it and the new returnTo is not used.
    if (!m_pPendingInvitation)
        m_pPendingInvitation = m_pfnInvitation(this, returnTo);
    if (m_pPendingInvitation)
        m_pfnInvitationAdd(m_pPendingInvitation, room, inviter, reason);
}

// ---- drawing ---------------------------------------------------------------------------------

void CCVLive::ClearScreen()
{
    CGraphics* g = GetGraphics();
    if (!g)
        return;
    g->SetClip(0, 0, 480, 320);
    g->SetARGBColor(0xff000000);
    g->FillRect(0, 0, 480, 320);
}

CCVLiveFont* CCVLive::GetFont(int index)
{
    return index >= 0 && index < FONT_COUNT ? m_pFonts[index] : nullptr;
}

CGraphics* CCVLive::GetGraphics()
{
    IGameApp* app = GameApp();
    return app ? app->GetGraphics() : nullptr;
}

ASprite* CCVLive::GetASprite(int index)
{
    return index >= 0 && index < SPRITE_COUNT ? m_pSprites[index] : nullptr;
}

void CCVLive::DrawButton(_TouchRect rect)
{
    CGraphics* g = GetGraphics();
    if (!g)
        return;
    g->SetARGBColor(0xff0000ff);
    g->FillRect(rect.x, rect.y, rect.w, rect.h);
}

void CCVLive::DrawImage(CImage* image, int x, int y, int anchor)
{
    CGraphics* g = GetGraphics();
    if (g && image)
        g->DrawImage(image, x, y, anchor);
}

// The plates do not follow the language order: language 4 gives plate 4, but language 5 gives
// plate 3.
int CCVLive::GetLanguageFlagIndex() const
{
    return kLanguageFlagIndex[m_nLanguage];
}

// Returns the menu frame to draw instead of the picture, or -1 to draw the picture itself. No
// picture gives the default frame; an empty one gives the language's frame, so plate 3 means
// kDefaultAvatarFrame + 4.
int CCVLive::AvatarStandIn(const CGLImage* picture, int languageFlagIndex)
{
    if (!picture)
        return kDefaultAvatarFrame;
    if (picture->IsNull() || picture->GetWidth() <= 0)
        return kLanguageAvatarFrame + languageFlagIndex;
    return -1;
}

void CCVLive::PaintUserAvatar(CGraphics* g, int x, int y, float scale)
{
    if (!g)
        return;
    CGLImage* picture = GetAvatarImage();
    const int standIn = AvatarStandIn(picture, GetLanguageFlagIndex());
    ASprite* menu = GetASprite(SPRITE_MENU);
    if (standIn >= 0 && !menu)
        return;
    g->SetARGBColor(0xFFFFFFFF);
    g->BeginScale(scale, scale, x, y);
    if (standIn >= 0)
        menu->PaintFrame(g, standIn, x, y);
    else
        g->DrawRegion(picture, 0, 0, kAvatarSize, kAvatarSize, 0, x, y, 0);
    g->EndScale();
}

bool CCVLive::PaintCountryPlate(CGraphics* g, const char* code, int x, int y, float scale)
{
    ASprite* plates = GetASprite(SPRITE_FLAG);
    // CountryToIndex answers 1 for a code it does not know: only a code of the list has a plate.
    const int frame = code && code[0] ? CVLiveState::CountryToIndex(code) : 0;
    // Turning the index back into a code exposes the unknown ones: they come back as 1, whose code
    // differs from the one given. A null or empty code becomes frame 0 and is refused before the
    // comparison. False tells the caller that nothing was drawn.
    if (!g || !plates || frame <= 0 || frame >= plates->GetFrameCount() ||
        std::strcmp(CVLiveState::IndexToCountry(frame), code) != 0)
        return false;
    g->SetARGBColor(0xFFFFFFFF);
    g->BeginScale(scale, scale, x, y);
    plates->PaintFrame(g, frame, x, y);
    g->EndScale();
    return true;
}

// Takes ownership of the picture and frees the one before. Passing the current picture again must
// do nothing, or it would be deleted and then kept; null just removes it.
void CCVLive::SetAdvertImage(CGLImage* image)
{
    if (image == m_pAdvertImage)
        return;
    delete m_pAdvertImage;
    m_pAdvertImage = image;
}
