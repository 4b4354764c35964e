// The match server by its typed address, and the screens of online multiplayer that nothing
// opens.
#include "screens/menu/multiplayer/MPSession.h"
#include "screens/menu/multiplayer/MPOnlineMenus.h"

#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "link/net/GameNetwork.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/menu/FactoryModes.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "screens/online/CustomControl.h"
#include "platform/Log.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

GV_MENU_SCREEN(MENU_MP_IP_ADDRESS, CMPIPAddrMenu);

namespace {

constexpr int kTextIPAddrTitle = 1982;
constexpr int kTextIPAddrHeading = 1984;
constexpr int kTextLabel[CMPIPAddrMenu::BOX_COUNT] = {1985, 1986};
// Shares its index with kTextLabel and m_pBoxes, so the order here must stay that of the BOX_
// values.
const char* const kBoxArea[CMPIPAddrMenu::BOX_COUNT] = {"address", "port"};
constexpr int kTextRefused = 1259;
// Why a wait on a match server came back here.
constexpr int kTextNoAnswer = 2096, kTextNoPlayer = 2097, kTextFull = 2021, kTextNoSeat = 2022;
constexpr int kTextPlaceLost = MPSession::kTextPlaceLost;
constexpr int kTextJoinServer = 1264;
// The factory modes of the screen: a server of one's own (not offered), a client of one.
constexpr int kModeServer = 45, kModeClient = CMPIPAddrMenu::kClientMode;

} // namespace

// Set when GoNext has started a join by address; cleared when this screen is entered or asked for
// through Return.
bool CMPIPAddrMenu::s_bByAddress = false;

CMPIPAddrMenu::CMPIPAddrMenu(CMenuFactory* factory)
    : CMainMenu(factory)
{
    m_bNextShown = true;
    m_bBackShown = true;
    m_nItemCount = BOX_COUNT;
}

CMPIPAddrMenu::~CMPIPAddrMenu() { DeleteBoxes(); }

void CMPIPAddrMenu::DeleteBoxes()
{
    // Taken by reference so that the member itself is nulled. A later call, from OnEnter, OnExit
    // or the destructor, then finds nothing to delete.
    for (CCustomEditBox*& box : m_pBoxes) {
        delete box;
        box = nullptr;
    }
}

// Accepts only a dotted IPv4 address and a decimal port. Host names are refused, because inet_pton
// looks nothing up. portOut is 0 whenever the result is false.
bool CMPIPAddrMenu::ParseServer(const char* address, const char* port, int& portOut)
{
    portOut = 0;
    in_addr a{};
    if (!address || ::inet_pton(AF_INET, address, &a) != 1) {
        GV_LOG_WARN("[CMPIPAddrMenu] the match server's address is not a dotted IPv4 address");
        return false;
    }
    const uint32_t host = ntohl(a.s_addr);
    const unsigned first = host >> 24;
    // The relay is one host: no broadcast, multicast or unspecified address.
    if (first == 0 || host == 0xFFFFFFFFu || (first >= 224 && first <= 239)) {
        GV_LOG_WARN("[CMPIPAddrMenu] the match server's address %s is not a single host: refused", address);
        return false;
    }
    // Only digits pass, so no sign or space reaches atoi. At most five of them are allowed, which
    // keeps the value at 99999 or less, well inside an int; the range test below then refuses what
    // exceeds 65535.
    if (!port || !*port || std::strlen(port) > 5 || std::strspn(port, "0123456789") != std::strlen(port)) {
        GV_LOG_WARN("[CMPIPAddrMenu] the match server's port is not a number");
        return false;
    }
    const int value = std::atoi(port);
    if (value < 1 || value > 65535) {
        GV_LOG_WARN("[CMPIPAddrMenu] the match server's port %d is out of range", value);
        return false;
    }
    portOut = value;
    return true;
}

void CMPIPAddrMenu::OnEnter()
{
    m_nCurrentItem = -1;
    m_nItemCount = BOX_COUNT;
    m_bBackShown = true;
    m_bNextShown = true;
    m_bBusy = false;
    m_bRefused = false;
    s_bByAddress = false;
    // A notice is said once, on the entry that Return asked for.
    if (!m_bTellNotice)
        m_nNotice = NOTICE_NONE;
    else if (m_nNotice != NOTICE_NONE)
        GV_LOG_INFO("[CMPIPAddrMenu] back from the match server with notice %d", m_nNotice);
    m_bTellNotice = false;
    // The boxes are made afresh on each entry, so any still left are deleted before their pointers
    // are overwritten.
    DeleteBoxes();
    const char* server = std::getenv(kServerSetting);
    char port[8];
    std::snprintf(port, sizeof port, "%d", kDefaultPort);
    for (int i = 0; i < BOX_COUNT; ++i) {
        const MenuLayoutEntry* e = GetLayout(kBoxArea[i]);
        // Without a layout entry a box falls back to a fixed place, at y 80 for the first and 130
        // for the second. Both boxes therefore exist when their values are set below.
        m_pBoxes[i] = e ? new CCustomEditBox(Keyboard(), e->x, e->y, e->w, e->h) : new CCustomEditBox(Keyboard(), 95, 80 + 50 * i, 290, 40);
    }
    // The address last joined comes first when Return asked for it, then the environment setting
    // if it is present and not empty, then the built-in default. The port has no environment
    // setting.
    m_pBoxes[BOX_ADDRESS]->SetValue(m_bReturning ? m_strJoined[BOX_ADDRESS].c_str() : server && *server ? server : kDefaultServer);
    m_pBoxes[BOX_PORT]->SetValue(m_bReturning ? m_strJoined[BOX_PORT].c_str() : port);
    m_bReturning = false;
}

void CMPIPAddrMenu::Return(CMenuFactory* factory, int notice)
{
    if (!factory)
        return;
    if (auto* screen = dynamic_cast<CMPIPAddrMenu*>(factory->GetMenu(MENU_MP_IP_ADDRESS))) {
        // Nothing has been joined before the first successful GoNext. The boxes then take their
        // usual defaults instead of blank text.
        screen->m_bReturning = !screen->m_strJoined[BOX_ADDRESS].empty();
        screen->m_bTellNotice = true;
        screen->m_nNotice = notice;
    }
    s_bByAddress = false;
    // GoNext starts nothing unless the mode is one it knows, so the client mode is set again
    // before the screen opens.
    factory->SetFactoryMode(kModeClient);
    factory->ChangeMenu(MENU_MP_IP_ADDRESS, 0, 0);
}

void CMPIPAddrMenu::OnExit() { DeleteBoxes(); }

void CMPIPAddrMenu::OnItemMoveDown()
{
    CMainMenu::OnItemMoveDown();
    // All boxes are switched off before one is switched on, so two never take typing at once.
    for (CCustomEditBox* box : m_pBoxes)
        if (box)
            box->SetActive(false);
    if (m_nCurrentItem >= 0 && m_nCurrentItem < BOX_COUNT && m_pBoxes[m_nCurrentItem]) {
        // Choosing a box also clears the refusal and the notice, which brings the heading back to
        // its ordinary prompt.
        m_bRefused = false;
        m_nNotice = NOTICE_NONE;
        m_pBoxes[m_nCurrentItem]->SetActive(true);
    }
}

void CMPIPAddrMenu::Update()
{
    // While the keyboard is up it has the input.
    if (Keyboard().IsEditMode()) {
        m_nCurrentItem = -1;
        return;
    }
    CMainMenu::Update();
}

void CMPIPAddrMenu::GoNext()
{
    m_nPressedButton = BUTTON_NONE;
    if (m_bBusy || !m_pBoxes[BOX_ADDRESS] || !m_pBoxes[BOX_PORT])
        return;
    int port = 0;
    // A refused entry stops here, before any existing session is released.
    if (!ParseServer(m_pBoxes[BOX_ADDRESS]->GetValue(), m_pBoxes[BOX_PORT]->GetValue(), port)) {
        m_bRefused = true;
        return;
    }
    m_bBusy = true;
    char address[260];
    // An address that passed ParseServer has at most 15 characters, so the copy is never cut.
    std::snprintf(address, sizeof address, "%s", m_pBoxes[BOX_ADDRESS]->GetValue());
    m_pGame->ReleaseMultiPlayerManager();
    m_pGame->InitializeMultiPlayerManager();
    CMultiPlayerManager3* manager = m_pGame->GetMultiPlayerManager();
    int started = 0;
    // Without a manager, or in a mode that is neither server nor client, started stays 0 and the
    // attempt ends as refused.
    if (manager) {
        char name[32] = {};
        CGameNetwork::GetLocalDeviceName(name, sizeof name);
        manager->SetChildName(name);
        const int mode = m_pFactory->GetFactoryMode();
        if (mode == kModeServer)
            started = manager->StartServer(address, port);
        else if (mode == kModeClient)
            started = manager->StartClient(address, port);
    }
    m_bBusy = false;
    if (!started) {
        GV_LOG_WARN("[CMPIPAddrMenu] the match server %s:%d could not be reached", address, port);
        m_bRefused = true;
        // The session made for this attempt is released again. The player stays on the form with
        // the typed text still in the boxes and can retry.
        m_pGame->ReleaseMultiPlayerManager();
        return;
    }
    GV_LOG_INFO("[CMPIPAddrMenu] joining the match server %s:%d", address, port);
    m_strJoined[BOX_ADDRESS] = address;
    // Kept as the parsed number, so a port typed as 00080 comes back as 80 when Return fills the
    // boxes again.
    m_strJoined[BOX_PORT] = std::to_string(port);
    m_nNotice = NOTICE_NONE;
    s_bByAddress = true;
    m_pMPManager = manager;
    m_pFactory->ChangeMenu(MENU_MP_TEAM_SELECTION, 0, 0);
}

void CMPIPAddrMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    if (!m_bBackShown || m_bBusy)
        return;
    // Drops the mode that the entry page set for this screen.
    m_pFactory->SetFactoryMode(FACTORY_MODE_NONE);
    m_pFactory->ChangeMenu(MENU_MP, 0, 0);
}

void CMPIPAddrMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTextIPAddrTitle); }

void CMPIPAddrMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    if (const MenuLayoutEntry* h = GetLayout("heading")) {
        int text = kTextIPAddrHeading;
        // A refusal of what was just entered takes precedence over a notice brought back from the
        // last match.
        if (m_bRefused)
            text = kTextRefused;
        else if (m_nNotice == NOTICE_NO_ANSWER)
            text = kTextNoAnswer;
        else if (m_nNotice == NOTICE_NO_PLAYER)
            text = kTextNoPlayer;
        else if (m_nNotice == NOTICE_FULL)
            text = kTextFull;
        else if (m_nNotice == NOTICE_NO_SEAT)
            text = kTextNoSeat;
        else if (m_nNotice == NOTICE_NO_CHOICE)
            text = MPSession::kTextNoChoice;
        else if (m_nNotice == NOTICE_PLACE_LOST)
            text = kTextPlaceLost;
        // Red marks any message other than the standing prompt.
        FitLabel(g, Font(FONT_BUTTON), Font(FONT_BODY), StringInGame::GetText(text), h->x + h->w / 2, h->y + h->h / 2, h->w,
                 true, text == kTextIPAddrHeading ? kText : kRed);
    }
    for (int i = 0; i < BOX_COUNT; ++i) {
        const int area = FindArea(kBoxArea[i]);
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        Text(g, Font(FONT_BODY), kTextLabel[i], e->x - 8, e->y + e->h / 2, CGraphics::RIGHT | CGraphics::VCENTER,
             kTextSecondary);
        const uint32_t edge = i == m_nCurrentItem || IsAreaHeld(area) ? kTeal : kTextSecondary;
        g->SetARGBColor(0xff101820);
        g->FillRect(e->x, e->y, e->w, e->h);
        StrokeRounded(g, e->x, e->y, e->w, e->h, 2, 1, edge);
        if (m_pBoxes[i]) {
            // Clips to just inside the frame, so a long value cannot run over the border or the
            // next control. The clip is reset after each box.
            g->SetClip(e->x + 3, e->y, e->w - 6, e->h);
            Text(g, Font(FONT_BUTTON), m_pBoxes[i]->GetText(), e->x + 8, e->y + e->h / 2,
                 CGraphics::LEFT | CGraphics::VCENTER, kText);
            g->ResetClip();
        }
    }
    g->SetARGBColor(0xFFFFFFFF);
}

void CMPIPAddrMenu::DrawCommandBar(CGraphics* g)
{
    // The bar's own next button would say "OK" over this one's label.
    const bool next = m_bNextShown;
    // The flag is lowered only while the base bar is drawn and put back straight after, because it
    // is the screen's state and not merely a drawing option.
    m_bNextShown = false;
    CMainMenu::DrawCommandBar(g);
    m_bNextShown = next;
    if (next)
        DrawNextButton(g, kTextJoinServer);
}

// ---- the unreached screens ------------------------------------------------------------------

CMPUnreachedMenu::CMPUnreachedMenu(CMenuFactory* factory, int title, int backTo)
    : CMenu(factory)
    , m_nTitle(title)
    , m_nBackTo(backTo)
{
    // With no items and no next button, back is the one way on from these screens.
    m_bNextShown = false;
    m_bBackShown = true;
    m_nItemCount = 0;
}

void CMPUnreachedMenu::GoBack()
{
    m_nPressedButton = BUTTON_NONE;
    m_pFactory->ChangeMenu(m_nBackTo, 0, 0);
}

void CMPUnreachedMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitle); }

namespace {

// Each with its title and the screen its back leads to; the room and the chat settings, which have
// no way back of their own, lead to the multiplayer page.
constexpr int kTitleLogin = 1266, kTitleZone = 1267, kTitleRoom = 1270;
constexpr int kTitleCreateMatch = 2090, kTitleRegister = 2091, kTitleChatConfig = 2092, kTitleFriendList = 2093;

// The title and the back target are template arguments, which leaves a constructor that takes only
// the factory, the same form as the other registered screens have.
template <int Title, int BackTo> class Unreached : public CMPUnreachedMenu {
public:
    explicit Unreached(CMenuFactory* f)
        : CMPUnreachedMenu(f, Title, BackTo)
    {
    }
};

// Adds nothing but a distinct type, so that each menu id below can be registered with a class of
// its own.
class CMPLoginMenu : public Unreached<kTitleLogin, MENU_MP> {
    using Unreached::Unreached;
};
class CMPZoneModeMenu : public Unreached<kTitleZone, MENU_MP> {
    using Unreached::Unreached;
};
class CMPRoomMenu : public Unreached<kTitleRoom, MENU_MP> {
    using Unreached::Unreached;
};
// Goes back to the zone screen, whose own back then leads to the multiplayer page.
class CMPCreateMatchMenu : public Unreached<kTitleCreateMatch, MENU_MP_ZONE_MODE> {
    using Unreached::Unreached;
};
class CMPRegisterMenu : public Unreached<kTitleRegister, MENU_MAIN> {
    using Unreached::Unreached;
};
class CMPChatConfigMenu : public Unreached<kTitleChatConfig, MENU_MP> {
    using Unreached::Unreached;
};
class CMPFriendListMenu : public Unreached<kTitleFriendList, MENU_MP_ONLINE_MAIN> {
    using Unreached::Unreached;
};

} // namespace

GV_MENU_SCREEN(MENU_MP_LOGIN, CMPLoginMenu);
GV_MENU_SCREEN(MENU_MP_ZONE_MODE, CMPZoneModeMenu);
GV_MENU_SCREEN(MENU_MP_ROOM, CMPRoomMenu);
GV_MENU_SCREEN(MENU_MP_CREATE_MATCH, CMPCreateMatchMenu);
GV_MENU_SCREEN(MENU_MP_REGISTER, CMPRegisterMenu);
GV_MENU_SCREEN(MENU_MP_CHAT_CONFIG, CMPChatConfigMenu);
GV_MENU_SCREEN(MENU_MP_FRIEND_LIST, CMPFriendListMenu);
