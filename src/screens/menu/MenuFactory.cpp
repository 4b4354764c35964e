/*
 * Owns the menu screens and what they share: sprites, flag sheets, the touch table and the layout.
 * LoadMenus builds the screens over repeated calls, and LoadResource fills the shared slots, which
 * FreeResource partly empties when a match begins. At run time UpdateMenu and PaintMenu pass
 * control to the current screen alone, and ChangeMenu hands over from one screen to the next. That
 * switch also records the way back, the focus left behind and the music. The rest translates team
 * ids into flag areas and sheet cells, and draws flags, boxes and names for the screens.
 */
#include "screens/menu/MenuFactory.h"

#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/BecomeLegend.h"
#include "competition/MatchHistorySave.h"
#include "competition/ReplaySave.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "engine/MemoryStream.h"
#include "engine/RawFile.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "match/AIManager.h"
#include "match/Device.h"
#include "match/TeamManager.h"
#include "match/player/Player.h"
#include "match/team/Team.h"
#include "screens/menu/FormationPreview.h"
#include "screens/menu/Menu.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "screens/menu/PlaceholderMenu.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The flag-page areas: a byte that is 0, the first team as a 1-based id, the team count.
const unsigned char kFlagIndexGroups[CMenuFactory::kFlagAreas][3] = {
    {0, 1, 32},   {0, 33, 8},   {0, 41, 10},  {0, 51, 10},  {0, 61, 9},   {0, 70, 20},  {0, 90, 20},
    {0, 110, 20}, {0, 130, 20}, {0, 150, 18}, {0, 168, 16}, {0, 184, 20}, {0, 204, 20}, {0, 224, 23},
};
// The order in which GetAreaIndexByTeamID walks the areas. Its subtraction works only while this
// order follows the rising first ids above, with each area starting where the one before ends: 1 +
// 32 = 33, 33 + 8 = 41, and so on.
const int kSearchIndexList[CMenuFactory::kFlagAreas] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// The animation of the flag-select sprite's slot 2 by language: the label over the first player.
const int kLanguageFrameAnim[7] = {2, 12, 8, 6, 12, 2, 2};

// The sprites LoadResource loads: slot, name, whether the game's own pack must hold it.
struct SpriteLoad {
    int slot = 0;
    const char* name = nullptr;
    // Decides only whether a failed load is logged; in both cases the slot stays null.
    bool required = false;
};
const SpriteLoad kMenuSprites[] = {
    {MENU_ASPRITE_FRAME, "menu_frame", true},
    {MENU_ASPRITE_MENU_BG, "MenuBG", true},
    {MENU_ASPRITE_MENU_BG_01, "MenuBG_01", true},
    {MENU_ASPRITE_INTERFACE, "Interface", true},
    {MENU_ASPRITE_ALPHA_BG, "AlphaBG", true},
    {MENU_ASPRITE_INTERFACE_COMMON, "Interface_Common", true},
    {MENU_ASPRITE_INTERFACE_REPLAY, "Interface_Replay", false},
    {MENU_ASPRITE_INTERFACE_CUPS, "Interface_Cups", false},
    {MENU_ASPRITE_LOADING, "Loading", true},
    {MENU_ASPRITE_TROPHIES, "Trophies", false},
};

// Slots that entering the match frees (the match needs the memory; the rest stays).
const int kFreedSlots[] = {0, 1, 2, 3, 6, 11, 13, 15};

// For these ids CreateMenu returns null, and LoadMenus then steps over them.
bool IsScreenless(int id) { return id == MENU_NONE_41 || id == MENU_NONE_80 || id == MENU_NONE_85; }

constexpr int kHeroPlayerId = 5229;

// Returns null if the sheet is absent or unreadable, so callers must test it. A sheet that is
// returned belongs to the caller.
CGLImage* LoadSheet(const char* name)
{
    CMemoryStream stream(name);
    CGLImage* image = nullptr;
    if (stream.GetLength() > 0) {
        image = new CGLImage(stream, false, name);
        if (image->IsNull()) {
            GV_LOG_ERROR("[CMenuFactory] %s: not a flag sheet the game reads", name);
            delete image;
            image = nullptr;
        }
    } else {
        GV_LOG_ERROR("[CMenuFactory] %s is missing from the packs: no flags are drawn", name);
    }
    stream.Close();
    return image;
}

} // namespace

CMenuFactory::CMenuFactory(IScreensApp* game, CM3DDevice2* device)
    : m_nFactoryMode(FACTORY_MODE_NONE)
    , m_pGame(game)
    , m_pDevice(device)
    , m_nCurMenu(MENU_MAIN)
    , m_nPreMenu(MENU_MAIN)
    , m_nMusicTrack(-1)
{
    // InitTouch zeroes this table before its first read, so lists fetched after that are either
    // empty or complete.
    m_pTouchTable = new _TouchList[TouchTable::kLists];
    for (int i = 0; i < kSequence; ++i)
        m_nPlayerSeq[i] = i;
    // -1 means that no focus has been kept for the screen yet; DoChangeMenu tests for it.
    for (int id = 0; id < kMenuCount; ++id)
        m_nLeftFocus[id] = -1;
}

CMenuFactory::~CMenuFactory()
{
    // The screens go first because they were built with a pointer to this factory, whose sprites
    // and images still exist at this point.
    for (CMenu*& menu : m_pMenus) {
        delete menu;
        menu = nullptr;
    }
    delete m_pFlagImage;
    delete m_pClubFlagImage;
    for (int slot = 0; slot < MENU_ASPRITE_COUNT; ++slot)
        DeleteSprite(slot);
    delete[] m_pTouchTable;
    delete m_pFormationPreview;
}

// Built on first use and kept until the factory is destroyed; callers must not delete it.
CFormationPreview* CMenuFactory::GetFormationPreview()
{
    if (!m_pFormationPreview)
        m_pFormationPreview = new CFormationPreview(this);
    return m_pFormationPreview;
}

// ---------------------------------------------------------------------------------------------
// Screens

CMenu* CMenuFactory::CreateMenu(int id)
{
    if (id < 0 || id >= kMenuCount || IsScreenless(id))
        return nullptr;
    CMenu* menu = nullptr;
    if (MenuMaker make = CMenuRegistry::Find(id))
        menu = make(this);
    else
        menu = new CPlaceholderMenu(this, id);
    if (menu)
        menu->SetMenuId(id);
    return menu;
}

bool CMenuFactory::IsPlaceholder(int id) const
{
    // False as well for an id whose screen has not been created yet, so the answer counts only
    // after LoadMenus has passed that id.
    return GetMenu(id) && !CMenuRegistry::Find(id);
}

// Works on one id per call and returns 1 while ids remain, 0 when all are done, so the caller
// repeats it and can draw in between.
int CMenuFactory::LoadMenus(int)
{
    if (m_nLoadCursor == 0 && *CMenuRegistry::GetClash())
        GV_LOG_ERROR("[CMenuFactory] two screens claim one menu id; %s is left out", CMenuRegistry::GetClash());
    if (m_nLoadCursor >= kMenuCount)
        return 0;
    const int c = m_nLoadCursor;
    if (!m_pMenus[c])
        m_pMenus[c] = CreateMenu(c);
    // The cursor moves on only when Load returns 1. With any other result the next call loads the
    // same screen again, without creating it twice.
    if (!m_pMenus[c] || m_pMenus[c]->Load() == 1)
        ++m_nLoadCursor;
    return m_nLoadCursor < kMenuCount ? 1 : 0;
}

void CMenuFactory::UpdateMenu()
{
    if (CMenu* menu = GetCurMenu())
        menu->Update();
    // This and the next line fetch the current screen afresh, since Update may have switched to
    // another one.
    FollowSession();
    m_SessionWait.Follow(m_pGame, this, GetCurMenu());
    // An interrupt that no one asked about during this update is dropped here and does not reach
    // the next one.
    m_bInterrupt = false;
}

void CMenuFactory::FollowSession()
{
    if (CMenu* menu = GetCurMenu())
        menu->FollowSession();
}

void CMenuFactory::PaintMenu()
{
    CMenu* menu = GetCurMenu();
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    if (!menu || !g)
        return;
    // Opens the clip to the whole screen, so that a smaller clip left by earlier drawing does not
    // cut the menu.
    g->SetClip(0, 0, m_pGame->GetScreenWidth(), m_pGame->GetScreenHeight());
    menu->Paint(g);
}

// Reading the flag clears it: of two calls in a row, the second returns false unless the interrupt
// was raised again.
bool CMenuFactory::IsInterrupt()
{
    const bool raised = m_bInterrupt;
    m_bInterrupt = false;
    return raised;
}

namespace {

// "a/b.sav" gives "b.sav"; a path with no slash comes back whole.
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return path.substr(slash == std::string::npos ? 0 : slash + 1);
}

} // namespace

// Returns the oldest untold notice, or null if there is none. The paths are gathered once, on the
// first call that has a game, so a file set aside later is not reported. The pointer holds only
// until SetAsideNoticeTold removes the notice.
const CMenuFactory::SetAsideNotice* CMenuFactory::GetSetAsideNotice()
{
    if (!m_bSetAsideGathered && m_pGame) {
        m_bSetAsideGathered = true;
        auto add = [this](int text, const std::string& path) {
            if (!path.empty())
                m_SetAsideNotices.push_back(SetAsideNotice{text, FileNameOf(path)});
        };
        if (CTournament* tournament = m_pGame->GetTournament())
            add(SetAsideNotice::kSaveText, tournament->GetSetAsidePath());
        if (CReplaySave* replays = m_pGame->GetReplaySave())
            add(SetAsideNotice::kReplaysText, replays->GetSetAsidePath());
        if (CMatchHistorySave* history = m_pGame->GetMatchHistorySave())
            add(SetAsideNotice::kHistoryText, history->GetSetAsidePath());
        add(SetAsideNotice::kDataBaseText, m_pGame->GetDataBaseSetAsidePath());
    }
    return m_SetAsideNotices.empty() ? nullptr : &m_SetAsideNotices.front();
}

void CMenuFactory::SetAsideNoticeTold()
{
    if (!m_SetAsideNotices.empty())
        m_SetAsideNotices.erase(m_SetAsideNotices.begin());
}

void CMenuFactory::ChangeMenu(int id, int item, int)
{
    // DoChangeMenu uses the id as an index into m_nLeftFocus, so the range must be checked before
    // it is called.
    if (id < 0 || id >= kMenuCount) {
        GV_LOG_ERROR("[CMenuFactory] no menu has id %d; the screen stays", id);
        return;
    }
    DoChangeMenu(id, item);
}

void CMenuFactory::DoChangeMenu(int id, int item)
{
    // While the factory is busy the request is dropped, not queued.
    if (m_bBusy)
        return;
    if (CMenu* old = GetCurMenu()) {
        // OnExit runs before the focus is read, so the focus kept is the one OnExit leaves. Both
        // lines need m_nCurMenu to be still the old id.
        old->OnExit();
        m_nLeftFocus[m_nCurMenu] = old->GetFocusArea();
    }
    // m_Way holds the ids passed through to reach the current screen. From 1, 5, 9, a change to 5
    // cuts it to 1, 5 and counts as returning, while a change to 12 makes it 1, 5, 9, 12. The test
    // result is stored first because the edits below invalidate the iterator.
    const auto onWay = std::find(m_Way.begin(), m_Way.end(), id);
    const bool returning = onWay != m_Way.end();
    if (id == MENU_MAIN || id == MENU_GAME_MODE)
        m_Way.assign(1, id); // every way starts again from the title and the game modes
    else if (returning)
        m_Way.erase(onWay + 1, m_Way.end());
    else
        m_Way.push_back(id);
    // Both ids must be set before PlayMusic is called, as it chooses the track from them.
    m_nPreMenu = m_nCurMenu;
    m_nCurMenu = id;
    GV_LOG_INFO("[CMenuFactory] menu %d", id);
    CMenu* menu = GetMenu(id);
    if (!menu)
        return;

    CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
    // Pause and cheat screens silence the music. During a match the other screens leave the sound
    // alone, except for options and the online main screen.
    if (id == MENU_PAUSE || id == MENU_CHEAT) {
        if (sound)
            sound->StopBGM();
    } else if (m_nFactoryMode != FACTORY_MODE_IN_MATCH || id == MENU_OPTIONS || id == MENU_MP_ONLINE_MAIN) {
        PlayMusic(true);
    }

    // The old press and pause state is cleared before OnEnter, so that the screen does not start
    // with a button still held from its last showing.
    menu->EndClickEffect();
    menu->SetPressedButton(CMenu::BUTTON_NONE);
    menu->ForgetSessionPause();
    if (m_nPreMenu != MENU_RSS_FEED)
        menu->SetCurrentItem(item);
    // Handed over on each entry and ahead of OnEnter, so the screen does not work with a manager
    // from an earlier visit.
    menu->SetMultiPlayerManager(m_pGame ? m_pGame->GetMultiPlayerManager() : nullptr);
    // The start-of-match screen is entered fresh unless one of its own sub-screens hands back.
    // (Its fresh-entry flag belongs to that screen, which reads the previous id itself.)
    menu->ResetCountDown();
    menu->OnEnter();
    // Back from the news feed a screen is as it was left, its focus too; a screen that keeps its
    // place has its focus back when the player comes back to it.
    if (m_nPreMenu != MENU_RSS_FEED) {
        menu->ResetFocus();
        // The kept focus is tested after OnEnter, because the area may no longer be focusable once
        // the screen has set itself up. If a test fails, the default from ResetFocus stands.
        const int kept = m_nLeftFocus[id];
        if (returning && menu->KeepsFocusOnReturn() && kept >= 0 && menu->IsAreaFocusable(kept))
            menu->SetFocusArea(kept);
    }
    // Touches made on the old screen must not act on the new one.
    if (m_pGame)
        if (CTouchScreen* touch = m_pGame->GetTouchScreen())
            touch->ClearAll();
}

// Screens not listed in the switch keep the last chosen track, so going from the title to an
// unlisted screen leaves track 2 playing.
void CMenuFactory::PlayMusic(bool force)
{
    const int c = m_nCurMenu;
    if (!GetMenu(c))
        return;
    switch (c) {
    case MENU_START_MATCH:
    case MENU_STRATEGY:
    case MENU_FORMATION:
    case MENU_STRATEGY_TUNING:
    case MENU_STATISTICS:
    case MENU_ALL_MATCH_RESULT:
        m_nMusicTrack = 3; // team set-up
        break;
    case MENU_MAIN:
    case MENU_GAME_MODE:
        m_nMusicTrack = 2; // title
        break;
    case MENU_STRIP_SELECTION:
    case MENU_TEAM_SELECTION:
    case MENU_CUP_TEAM_SELECTION:
    case MENU_CUP_LEAGUE_MAIN:
    case MENU_MP_PLAYER_LIST:
    case MENU_MP_TEAM_SELECTION:
    case MENU_MASTER_LEAGUE:
    case MENU_BECOME_LEGEND:
        m_nMusicTrack = 1; // menus
        break;
    case MENU_LOADING:
        // The loading screen keeps the music unless it is the tips browser of the title.
        if (m_nPreMenu != MENU_MAIN)
            return;
        break;
    default:
        break;
    }
    CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
    if (!sound)
        return;
    // Only the sound stops. m_nMusicTrack keeps its value, so a following unlisted screen asks for
    // the same track again.
    if (c == MENU_MP_GROUP_LIST) {
        sound->StopBGM();
        return;
    }
    if ((m_nMusicTrack >= 0 && m_nMusicTrack <= 3) || force) {
        // A track already playing goes on without a restart when the player moves between screens
        // that share it.
        if (sound->GetCurrentMusic() == m_nMusicTrack)
            return;
        sound->StopBGM();
        sound->PlayMusic(unsigned(m_nMusicTrack), true);
    }
}

// ---------------------------------------------------------------------------------------------
// Resources

void CMenuFactory::SetMenuSprite(ASprite* sprite, int slot, int variant)
{
    if (slot < 0 || slot >= MENU_ASPRITE_COUNT)
        return;
    if (variant < 0)
        variant = 0; // the display mode's low bit: 0 throughout
    if (variant >= kVariants)
        return;
    m_pSprites[slot][variant] = sprite;
}

// Null for a bad slot or variant and for a sprite that did not load, so callers must test it.
ASprite* CMenuFactory::GetMenuSprite(int slot, int variant) const
{
    if (slot < 0 || slot >= MENU_ASPRITE_COUNT)
        return nullptr;
    if (variant < 0)
        variant = 0;
    return variant < kVariants ? m_pSprites[slot][variant] : nullptr;
}

void CMenuFactory::SetCurrentAnimation(int slot, int animSlot, int anim, bool loop)
{
    if (ASprite* sprite = GetMenuSprite(slot, 0))
        sprite->SetCurrentAnimation(animSlot, anim, loop);
}

void CMenuFactory::DeleteSprite(int slot)
{
    // Nulling the pointers lets this run again on an empty slot and tells LoadSprite that the slot
    // needs loading.
    for (int v = 0; v < kVariants; ++v) {
        ASprite*& sprite = m_pSprites[slot][v];
        // The flag-select sprite has one owner, its slot.
        delete sprite;
        sprite = nullptr;
    }
}

void CMenuFactory::LoadSprite(int slot, const char* name, bool required)
{
    // A filled slot is left alone, so calling LoadResource again loads only what was freed or
    // failed before.
    if (m_pSprites[slot][0])
        return;
    ASprite* sprite = new ASprite(name, 1, false);
    // A sprite without frames or image counts as failed. Its slot stays null, and the next
    // LoadResource tries again.
    if (sprite->GetFrameCount() == 0 || !sprite->GetImage()) {
        if (required)
            GV_LOG_ERROR("[CMenuFactory] the menu sprite %s is missing or damaged: its screens draw without it", name);
        delete sprite;
        return;
    }
    m_pSprites[slot][0] = sprite;
    // Starting animations are set only on a fresh load, so a sprite that stayed in memory is not
    // restarted.
    switch (slot) {
    case MENU_ASPRITE_MENU_BG:
        sprite->SetCurrentAnimation(0, 0, true);
        sprite->SetCurrentAnimation(1, 1, false);
        sprite->SetCurrentAnimation(2, 2, true);
        break;
    case MENU_ASPRITE_INTERFACE:
        sprite->SetCurrentAnimation(0, 1, true);
        sprite->SetCurrentAnimation(4, 4, true);
        break;
    default:
        break;
    }
}

// Returns 1 if the touch lists have been read, now or earlier. Missing sprites, flags or layout
// are logged at most and do not change the result.
int CMenuFactory::LoadResource()
{
    DeleteSprite(MENU_ASPRITE_PAUSE);
    for (const SpriteLoad& s : kMenuSprites)
        LoadSprite(s.slot, s.name, s.required);
    SetCurrentAnimation(MENU_ASPRITE_FRAME, 9, 19, true);
    SetCurrentAnimation(MENU_ASPRITE_FRAME, 8, 19, true);
    LoadFlags();
    if (!m_bLayoutLoaded)
        m_bLayoutLoaded = LoadLayout();
    InitTouch();
    return m_bTouchLoaded ? 1 : 0;
}

bool CMenuFactory::LoadLayout()
{
    CMemoryStream stream(CMenuLayout::kFileName);
    const int length = stream.GetLength();
    std::string error;
    bool ok = false;
    if (length <= 0)
        error = "it is missing from the packs";
    else
        ok = m_Layout.Read(reinterpret_cast<const uint8_t*>(stream.GetBuffer()), size_t(length), &error);
    stream.Close();
    if (!ok)
        GV_LOG_ERROR("[CMenuFactory] %s: %s; the screens draw without their layout", CMenuLayout::kFileName, error.c_str());
    return ok;
}

void CMenuFactory::LoadFlags()
{
    if (!m_pFlagImage)
        m_pFlagImage = LoadSheet("flag_all.gtx");
    if (!m_pClubFlagImage)
        m_pClubFlagImage = LoadSheet("cup_all.gtx");
    // The flag shadow is the game's shared image 1; this build draws the flags' own outline.
    m_pFlagShadow = nullptr;
    if (!m_pSprites[MENU_ASPRITE_FLAG_SELECT][0]) {
        ASprite* sprite = new ASprite("flag_select", 1, false);
        if (sprite->GetFrameCount() == 0) {
            GV_LOG_ERROR("[CMenuFactory] the sprite flag_select is missing or damaged");
            delete sprite;
        } else {
            m_pSprites[MENU_ASPRITE_FLAG_SELECT][0] = sprite;
        }
    }
    // Runs even if nothing was loaded, so the label follows a change of language.
    UpdateSelectFrameAnimation();
}

void CMenuFactory::UpdateSelectFrameAnimation()
{
    ASprite* sprite = GetMenuSprite(MENU_ASPRITE_FLAG_SELECT, 0);
    if (!sprite)
        return;
    // An index outside 0 to 6 falls back to 0. Language 3 shows animation 6, and language 9 shows
    // animation 2, as language 0 does.
    int language = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    if (language < 0 || language >= 7)
        language = 0;
    sprite->SetCurrentAnimation(1, 0, true);
    sprite->SetCurrentAnimation(2, kLanguageFrameAnim[language], true);
}

void CMenuFactory::FreeResource()
{
    for (int slot : kFreedSlots)
        DeleteSprite(slot);
}

// ---------------------------------------------------------------------------------------------
// Touch table

_TouchList* CMenuFactory::GetTouchList(int screen, int variant) const
{
    if (screen < 0 || screen >= TouchTable::kScreens || variant < 0 || variant >= TouchTable::kVariants)
        return nullptr;
    // The table is flat, with the variants of one screen side by side: screen 3, variant 1 is
    // entry 3 * kVariants + 1.
    return &m_pTouchTable[screen * TouchTable::kVariants + variant];
}

bool CMenuFactory::ReadTouchFile(const std::string& path, _TouchList* lists, std::string* error)
{
    CRawFile file;
    if (!file.Open(path.c_str(), FILE_OPEN_READ)) {
        if (error)
            *error = path + " cannot be opened: the menus would take no taps";
        return false;
    }
    const int32_t length = file.GetLength();
    std::vector<uint8_t> bytes(length > 0 ? size_t(length) : 0);
    // An empty file counts as read here; TouchTable::Read then judges the zero bytes.
    const bool read = length <= 0 || file.Read(bytes.data(), length) == length;
    file.Close();
    std::string why;
    if (!read)
        why = "it cannot be read";
    else if (TouchTable::Read(bytes.data(), bytes.size(), lists, &why))
        return true;
    if (error)
        *error = path + ": " + why;
    return false;
}

void CMenuFactory::InitTouch()
{
    // A table that cannot be read again keeps the lists read before.
    if (!m_bTouchLoaded)
        std::memset(static_cast<void*>(m_pTouchTable), 0, sizeof(_TouchList) * TouchTable::kLists);
    // LoadTouch must stand on the left. With the operands swapped, a table loaded once would skip
    // the call and never be read again.
    m_bTouchLoaded = LoadTouch() || m_bTouchLoaded;
}

bool CMenuFactory::LoadTouch()
{
    const std::string path = std::string(m_pGame ? m_pGame->GetApplicationPath() : "") + TouchTable::kFileName;
    // The file is read into a temporary table and copied over only on success, so a damaged file
    // cannot leave the live table half changed.
    std::vector<_TouchList> lists(TouchTable::kLists);
    std::string error;
    if (!ReadTouchFile(path, lists.data(), &error)) {
        GV_LOG_ERROR("[CMenuFactory] %s", error.c_str());
        return false;
    }
    std::memcpy(static_cast<void*>(m_pTouchTable), lists.data(), sizeof(_TouchList) * TouchTable::kLists);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Shared drawing and team panels

void CMenuFactory::GetAreaIndexByTeamID(int team, int& area, int& index) const
{
    int rest = team;
    if (rest < 0)
        return;
    for (int a : kSearchIndexList) {
        const int count = kFlagIndexGroups[a][2];
        if (rest < count) {
            area = a;
            index = rest;
            return;
        }
        rest -= count;
    }
}

// The reverse of GetAreaIndexByTeamID for ids 0 to 245: area 2, index 5 gives 41 - 1 + 5 = 45. A
// bad area gives -1; the index is not checked.
int CMenuFactory::GetTeamIDByAreaIndex(int area, int index) const
{
    if (area < 0 || area >= kFlagAreas)
        return -1;
    int team = kFlagIndexGroups[area][1] - 1 + index;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    // Area 4 ends at team 68. Once the new teams are unlocked, the indices after it lead to ids
    // behind all the areas: index 9 gives 60 + 9 = 69, then 69 + 177 = 246.
    if (area == 4 && team > 68 && t && t->IsNewTeamUnlock())
        team += 177;
    return team;
}

bool CMenuFactory::GetFlagCell(int team, int& column, int& row)
{
    // A team below 0 (no team) shows the empty-slot flag, as id 250 does.
    if (team < 0)
        team = 250;
    // Teams 0 to 68 are on the flag sheet. From 69 on, cells are counted anew on the club sheet,
    // so team 75 is cell 6. The return value tells the caller which sheet to use.
    const bool club = team >= 69;
    const int k = club ? team - 69 : team;
    column = k % kFlagColumns;
    row = k / kFlagColumns;
    // These ids have their picture in another cell than the one their number gives, so the cell is
    // shifted.
    if (team == 246) {
        column += 2;
    } else if (team == 247 || team == 248) {
        column -= 7;
        row += 1;
    } else if (team == 250) {
        column += 6;
        row -= 1;
    }
    return club;
}

void CMenuFactory::DrawFlag(CGraphics* g, int team, int x, int y)
{
    if (!g)
        return;
    int column = 0, row = 0;
    const bool club = GetFlagCell(team, column, row);
    if (m_pFlagShadow)
        g->DrawRegion(m_pFlagShadow, 200, 5, 55, 42, 0, x - 2, y - 2, 0);
    CGLImage* sheet = club ? m_pClubFlagImage : m_pFlagImage;
    // The added 1 skips the first pixel column and row of the cell, so only the flag inside it is
    // drawn.
    if (sheet)
        g->DrawRegion(sheet, kFlagCellW * column + 1, kFlagCellH * row + 1, kFlagW, kFlagH, 0, x, y, 0);
    // A flag is a picture as a sprite's frame is, for whoever watches them.
    if (IPictureWatcher* watcher = ASprite::GetPictureWatcher()) {
        DrawnPicture picture;
        picture.x = g->ToRawX(x);
        picture.y = g->ToRawY(y);
        picture.w = kFlagW;
        picture.h = kFlagH;
        watcher->OnPicture(picture);
    }
}

// Turns the anchor into the top left corner that DrawFlag expects: RIGHT at x 200 draws from 171,
// VCENTER at y 100 from 90.
void CMenuFactory::DrawBigFlag(CGraphics* g, int team, int x, int y, int anchor)
{
    if (anchor & CGraphics::VCENTER)
        y -= 10;
    else if (anchor & CGraphics::BOTTOM)
        y -= 20;
    if (anchor & CGraphics::HCENTER)
        x -= 14;
    else if (anchor & CGraphics::RIGHT)
        x -= 29;
    DrawFlag(g, team, x, y);
}

void CMenuFactory::DrawFlag(CGraphics* g, int area, int index, int x, int y, unsigned colour)
{
    if (!g)
        return;
    const int team = GetTeamIDByAreaIndex(area, index);
    // The colour stays set afterwards. An area out of range gives team -1, which is drawn as the
    // empty-slot flag.
    g->SetARGBColor(colour);
    DrawFlag(g, team, x, y);
}

void CMenuFactory::FillRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour)
{
    if (!g)
        return;
    g->SetARGBColor(colour);
    g->FillRoundRect(x, y, w, h);
    // White is left as the current colour, so a DrawRoundRect that follows is white unless the
    // caller sets a colour in between.
    g->SetARGBColor(0xFFFFFFFF);
}

void CMenuFactory::DrawRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned)
{
    // The outline takes the caller's current colour, not the fill colour passed along.
    if (g)
        g->DrawRect(x, y, w, h);
}

void CMenuFactory::DrawScrollingName(CGraphics* g, const char* text, int x, int y, int w, int h, int fontIndex,
                                     unsigned colour, int anchor, bool second, int dy)
{
    CFont* font = m_pGame ? m_pGame->GetFont(fontIndex) : nullptr;
    if (!g || !font || !text)
        return;
    g->SetARGBColor(0xFFFFFFFF);
    font->SetFontColor(CFont::COLOR_KEEP);
    g->SetARGBColor(colour);
    // The size must be updated for this text before GetStringWidth is asked.
    font->UpdateStringSize(text, false);
    const int width = font->GetStringWidth();
    // dy moves the clip window only; the text keeps its place.
    g->SetClip(x, y + dy, w, h);
    // A name too wide for the box moves left one pixel per call. With w 100 and width 150 it
    // starts at x + 100, just out of view, and has fully left at offset 250; 251 wraps to 0.
    if (width >= w) {
        // Two names shown at once need separate offsets, or each would advance the other's.
        int& s = m_nScrollOffset[second ? 1 : 0];
        font->DrawString(g, text, x + w - s, y + 2, 0);
        ++s;
        if (s > w + width)
            s = 0;
    } else {
        int tx = x + 2;
        if (anchor & CGraphics::RIGHT)
            tx = x + w - 2;
        else if (anchor & CGraphics::HCENTER)
            tx = x + w / 2;
        font->DrawString(g, text, tx, y + 2, anchor);
    }
    g->ResetClip();
    g->SetARGBColor(0xFFFFFFFF);
}

void CMenuFactory::SetMatchInfo(int home, int away)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int teams[2] = {home, away};
    for (int side = 0; side < 2; ++side) {
        TeamValue& panel = m_TeamValue[side];
        panel.teamId = teams[side];
        // For an id outside the areas, the panel keeps its earlier area and index.
        GetAreaIndexByTeamID(teams[side], panel.area, panel.index);
        if (tm) {
            CTeam* team = tm->GetTeam(side);
            // LoadTeamInfo gets the panel's record here because the formation copied below is read
            // from it.
            team->LoadTeamInfo(teams[side], &panel.record);
            team->LoadTeamAndPlayerStatisticInfo(teams[side]);
        }
        if (ai && ai->GetDevice())
            ai->GetDevice()->m_NewMatchInfo.formation[side] = panel.record.formation;
    }
}

int CMenuFactory::GetPlayerShooeStyle(const _PlayerDataBase* p) const
{
    if (!p)
        return 0;
    CTournament* t = m_pGame ? m_pGame->GetTournament() : nullptr;
    // In a tournament with a legend running, the hero uses the style stored with him, whatever his
    // abilities are.
    if (t && t->IsInTournament() && p->playerId == kHeroPlayerId && t->GetBecomeLegend())
        return t->GetBecomeLegend()->GetHero().m_nStyle6;
    const uint8_t* b = p->ability;
    const uint8_t* s = p->specialSkill;
    // The first match wins, so the order of the tests matters: with b[7] and b[0] both at 90 the
    // style is 1, not 4. An ability of exactly 89 does not count.
    if (b[7] > 89 || s[1] || s[4])
        return 1;
    if (b[0] > 89 || b[4] > 89 || s[0])
        return 4;
    if (b[6] > 89 || b[5] > 89 || s[5])
        return 3;
    if (b[3] > 89 || b[1] > 89 || b[2] > 89 || s[2] || s[7] || s[6])
        return 2;
    return 0;
}

void CMenuFactory::ClearPlayerFormationOffset()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (!tm)
        return;
    for (int side = 0; side < 2; ++side)
        for (int i = 1; i <= 10; ++i) {
            CPlayer* p = tm->GetTeam(side)->GetPlayer(i);
            p->m_iTuneOffset[0] = 0;
            p->m_iTuneOffset[1] = 0;
        }
}
