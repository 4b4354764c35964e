#pragma once
// CMenuFactory: owns every screen of the menus and switches between them. The maker-logo state
// creates it and builds all 128 screens in one go (LoadMenus); from then on a screen is entered
// and left by its id, never built twice. The factory also owns the shared menu resources (the
// menu sprites, the flag sheets, the touch table and the screens' layout), picks the menu music
// of the screen in force, carries the values one screen leaves for the next (the factory mode, a
// sub-state, the busy flag, the team panels, the line-up order) and offers the drawing many
// screens share (flags, rounded boxes, scrolling names). The application holds the one factory
// and hands it out through IScreensApp::GetMenuFactory.
//
// Menu-sprite slots (MENU_ASPRITE). One table for every screen; a slot that is empty draws
// nothing.
//
//   slot | sprite            | loaded by
//   -----+-------------------+---------------------------------------------------------------
//    0   | "menu_frame"      | LoadResource: the default menu sprite: the selection frames
//        |                   | (frame 23 the language cell's), the gold focus corners and the
//        |                   | highlight animations of the set-up screens
//    1   | "flag_select"     | LoadFlags: the flag-selection frame sprite, the same object as
//        |                   | the factory's flag-select sprite
//    2   | -                 | kept empty
//    3   | a match sprite    | the match game state
//    4   | -                 | kept empty
//    5   | "MenuBG"          | LoadResource: background, ticker strip, progress pieces
//    6   | "MenuBG_01"       | LoadResource: the title screen's art and the language logos
//    7   | "Interface"       | LoadResource: command buttons, the title's buttons, spinner
//    8   | "AlphaBG"         | LoadResource: the ticker's end caps
//    9   | the pause backdrop| the match game state; deleted by every LoadResource
//   10   | "Interface_Common"| LoadResource: icons, tiles and panels of the front-end screens
//   11   | -                 | kept empty
//   12   | "Interface_Replay"| LoadResource (when the pack has it) and the match game state
//   13   | "Interface_Cups"  | LoadResource (when the pack has it)
//   14   | "Loading"         | LoadResource: the control pictures and the loading backdrop
//   15   | "Trophies"        | LoadResource (when the pack has it)
//  16-19 | -                 | free for the screens still to come
//
// FreeResource (entering the match) empties slots 0, 1, 2, 3, 6, 11, 13 and 15.

#include "competition/DataBaseRecords.h"
#include "engine/MenuLayout.h"
#include "engine/TouchTable.h"
#include "screens/menu/FactoryModes.h"
#include "screens/menu/Octagon.h"
#include "screens/menu/multiplayer/MPSession.h"

#include <cstdint>
#include <string>
#include <vector>
#include "screens/online/CustomControl.h"

class ASprite;
class CGLImage;
class CGraphics;
class CImage;
class CM3DDevice2;
class CMenu;
class CFormationPreview;
class IScreensApp;

enum MENU_ASPRITE {
    MENU_ASPRITE_FRAME = 0,
    MENU_ASPRITE_FLAG_SELECT = 1,
    MENU_ASPRITE_MATCH = 3,
    MENU_ASPRITE_MENU_BG = 5,
    MENU_ASPRITE_MENU_BG_01 = 6,
    MENU_ASPRITE_INTERFACE = 7,
    MENU_ASPRITE_ALPHA_BG = 8,
    MENU_ASPRITE_PAUSE = 9,
    MENU_ASPRITE_INTERFACE_COMMON = 10,
    MENU_ASPRITE_INTERFACE_REPLAY = 12,
    MENU_ASPRITE_INTERFACE_CUPS = 13,
    MENU_ASPRITE_LOADING = 14,
    MENU_ASPRITE_TROPHIES = 15,
    MENU_ASPRITE_COUNT = 20,
};

// One team panel of the set-up screens.
struct TeamValue {
    int area = 0;
    int index = 0;
    int teamId = 0;
    _TeamDataBase record{};
    COctagon ratings;
};

class COnlineSession;

class CMenuFactory {
public:
    static constexpr int kMenuCount = 128;
    static constexpr int kVariants = 2;
    static constexpr int kSequence = 26;
    // The flag-page areas: 14 areas of national teams (0..4) and clubs (5..13).
    static constexpr int kFlagAreas = 14;
    // Flag sheet cells.
    static constexpr int kFlagCellW = 48, kFlagCellH = 33, kFlagW = 47, kFlagH = 32, kFlagColumns = 9;
    // The club-sheet cell of the empty-slot flag (team id 250, and any id below 0).
    static constexpr int kEmptyFlagCell = 178;

    CMenuFactory(IScreensApp* game, CM3DDevice2* device);
    virtual ~CMenuFactory();
    CMenuFactory(const CMenuFactory&) = delete;
    CMenuFactory& operator=(const CMenuFactory&) = delete;

    // A new screen of the id's class (the placeholder for an id whose screen is still to come);
    // null for 41, 80, 85 and ids outside 0..127.
    CMenu* CreateMenu(int id);
    // Builds and loads the screens one step at a time; non-zero while more remain.
    int LoadMenus(int);
    // Loads the menu sprites, the flag sheets, the layout and the touch table. 0 when the touch
    // table could not be read (the reason is logged; the table read before stays).
    int LoadResource();
    void LoadFlags();
    void UpdateSelectFrameAnimation();
    void FreeResource();
    // The current screen's frame: its update, the session it follows and the limit on its wait
    // for the other device.
    void UpdateMenu();
    // The current screen follows the multiplayer session without its update (the device waiting
    // while its peer holds the pause).
    void FollowSession();
    void PaintMenu();
    // Switches screens; an id above 127 (or below 0) is refused, as is any change while busy.
    void ChangeMenu(int id, int item, int);
    void DoChangeMenu(int id, int item);
    void PlayMusic(bool force);

    void SetMenuSprite(ASprite* sprite, int slot, int variant);
    ASprite* GetMenuSprite(int slot, int variant) const;
    void SetCurrentAnimation(int slot, int animSlot, int anim, bool loop);
    void SetCurrentAnimation(int animSlot, int anim, bool loop) { SetCurrentAnimation(0, animSlot, anim, loop); }

    void SetInterrupt() { m_bInterrupt = true; }
    // Returns the flag and clears it.
    bool IsInterrupt();

    // The touch table (Read of TouchTable.h) and the screens' layout.
    _TouchList* GetTouchList(int screen, int variant) const;
    void InitTouch();
    bool LoadTouch();
    // Reads a touch file into kLists lists; false with the reason (named file and what is wrong).
    static bool ReadTouchFile(const std::string& path, _TouchList* lists, std::string* error);
    const CMenuLayout& GetLayout() const { return m_Layout; }
    CMenuLayout& GetLayout() { return m_Layout; }

    void DrawBall(CGraphics*) {}

    // The online session the screens reach (the shell's; null until it is given).
    void SetOnlineSession(COnlineSession* session) { m_pOnlineSession = session; }
    COnlineSession* GetOnlineSession() const { return m_pOnlineSession; }
    // The on-screen keyboard the menus type on: the one the game gives (which it draws), else one
    // of the factory's own.
    void SetKeyboard(CCustomKeyboard* keyboard) { m_pKeyboard = keyboard; }
    CCustomKeyboard& GetKeyboard() { return m_pKeyboard ? *m_pKeyboard : m_ownKeyboard; }

    // The screens.
    int GetCurMenuID() const { return m_nCurMenu; }
    int GetPreMenuID() const { return m_nPreMenu; }
    void SetLastMenuType(int id) { m_nPreMenu = id; }
    CMenu* GetCurMenu() const { return GetMenu(m_nCurMenu); }
    CMenu* GetMenu(int id) const { return id >= 0 && id < kMenuCount ? m_pMenus[id] : nullptr; }
    bool IsPlaceholder(int id) const;

    // Values screens leave for one another.
    int GetFactoryMode() const { return m_nFactoryMode; }
    void SetFactoryMode(int mode) { m_nFactoryMode = mode; }
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }
    int GetSubState() const { return m_nSubState; }
    // The database update's version record, carried from the check to the download.
    int m_nNewTeamUnlock = 0;
    int m_nNewDBVersion = 0;
    int m_nNewDBSizeKB = 0;
    // The strategy screen's cursor row and mentality, kept before every scroll and mentality
    // change; and the team the editor's team picker chose for the editor's screens.
    int m_nStrategyRow = 0;
    int m_nStrategyMentality = 2;
    int m_nEditTeamId = -1;
    // The editor's operation (read by its screens for titles and paths) and the team picker's step.
    int m_nEditorOperation = 0;
    int m_nTeamPickStep = 0;
    // The player career's first offers are drawn anew on the offer screen's next entry (the
    // league choice and the offers' back set it; the line-up view of an offer clears it).
    bool m_bNewOffers = true;
    // The editor's team slots that the team picker fills for the next step: the team that gives a
    // player and the one that takes him, the line-up team, the team and roster slot of the player
    // to rename, and the teams whose name and abbreviation are renamed; the moved player's roster
    // position and name.
    int m_nEditSourceTeam = -1;
    int m_nEditDestTeam = -1;
    int m_nEditLineupTeam = -1;
    int m_nRenamePlayerTeam = -1;
    int m_nRenamePlayerSlot = 0;
    int m_nRenameTeam = -1;
    int m_nRenameAbbrTeam = -1;
    int m_nEditPlayerSlot = 0;
    char m_szEditPlayerName[17] = {};
    void SetSubState(int s) { m_nSubState = s; }
    int GetMusicTrack() const { return m_nMusicTrack; }
    int* GetPlayerSequence() { return m_nPlayerSeq; }
    TeamValue& GetTeamValue(int i) { return m_TeamValue[i < 0 ? 0 : (i > 2 ? 2 : i)]; }
    // The replay chosen in the replay list.
    int GetSelectedReplay() const { return m_nSelectedReplay; }
    void SetSelectedReplay(int slot) { m_nSelectedReplay = slot; }
    // The confirm screen's question asks the title screen to quit for good rather than end a
    // first-match tutorial; the pause screen sets it.
    bool IsQuitRequested() const { return m_bQuitRequested; }
    void SetQuitRequested(bool on) { m_bQuitRequested = on; }
    // The pause screen asked for the training screen after the match.
    bool IsTrainingRequested() const { return m_bTrainingRequested; }
    void SetTrainingRequested(bool on) { m_bTrainingRequested = on; }
    // The damaged files the start kept aside and replaced, each told once on the title: the text
    // that says which file, and the name of the kept copy. Gathered from the game on first call.
    struct SetAsideNotice {
        // The notice's text for each file the start may keep aside.
        enum { kSaveText = 1805, kReplaysText = 1839, kHistoryText = 1840, kDataBaseText = 1849 };
        int text = 0;
        std::string copy;
    };
    const SetAsideNotice* GetSetAsideNotice();
    // The notice shown was answered: the next one, if any, comes.
    void SetAsideNoticeTold();

    // Shared drawing and team panels.
    void GetAreaIndexByTeamID(int team, int& area, int& index) const;
    // The team of a flag-page cell; -1 for a negative area.
    int GetTeamIDByAreaIndex(int area, int index) const;
    void DrawFlag(CGraphics* g, int team, int x, int y);
    void DrawBigFlag(CGraphics* g, int team, int x, int y, int anchor);
    void DrawFlag(CGraphics* g, int area, int index, int x, int y, unsigned colour);
    // The sheet and cell of a team's flag: club sheet when true.
    static bool GetFlagCell(int team, int& column, int& row);
    void FillRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour);
    void DrawRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour);
    void DrawScrollingName(CGraphics* g, const char* text, int x, int y, int w, int h, int font, unsigned colour,
                           int anchor, bool second, int dy);
    int GetScrollOffset(int i) const { return m_nScrollOffset[i & 1]; }
    void ResetScrollOffsets() { m_nScrollOffset[0] = m_nScrollOffset[1] = 0; }
    void SetMatchInfo(int home, int away);
    int GetPlayerShooeStyle(const _PlayerDataBase* player) const;
    void ClearPlayerFormationOffset();
    // The one formation mini pitch of the strategy pages, made on first use.
    CFormationPreview* GetFormationPreview();

    IScreensApp* GetGame() const { return m_pGame; }
    CM3DDevice2* GetDevice() const { return m_pDevice; }
    bool HasFlagSheets() const { return m_pFlagImage && m_pClubFlagImage; }

private:
    CFormationPreview* m_pFormationPreview = nullptr;
    COnlineSession* m_pOnlineSession = nullptr;
    CCustomKeyboard* m_pKeyboard = nullptr;
    CCustomKeyboard m_ownKeyboard;

public:

private:
    void LoadSprite(int slot, const char* name, bool required);
    void DeleteSprite(int slot);
    bool LoadLayout();

    // The two scroll offsets come first, as the names that scroll read them.
    int m_nScrollOffset[2] = {};
    int m_nFactoryMode;
    IScreensApp* m_pGame;
    CM3DDevice2* m_pDevice;
    CMenu* m_pMenus[kMenuCount] = {};
    int m_nCurMenu;
    int m_nPreMenu;
    // Each screen's focus as it was left, and the way the player came, screen by screen from the
    // first: a screen entered again while it is on that way is one the player comes back to
    // (from the screen it opened, or through several), and the screens after it leave the way;
    // the title and the game modes start it again. A screen that keeps its place gets its focus
    // back then; entered afresh, it starts anew.
    int m_nLeftFocus[kMenuCount];
    std::vector<int> m_Way;
    int m_nLoadCursor = 0;
    ASprite* m_pSprites[MENU_ASPRITE_COUNT][kVariants] = {};
    CGLImage* m_pFlagImage = nullptr;
    CGLImage* m_pClubFlagImage = nullptr;
    CImage* m_pFlagShadow = nullptr;
    bool m_bInterrupt = false;
    MPSession::CWaitWatch m_SessionWait;
    TeamValue m_TeamValue[3] = {};
    int m_nPlayerSeq[kSequence] = {};
    _TouchList* m_pTouchTable;
    bool m_bTouchLoaded = false;
    CMenuLayout m_Layout;
    bool m_bLayoutLoaded = false;
    int m_nMusicTrack;
    int m_nSelectedReplay = 0;
    bool m_bQuitRequested = false;
    bool m_bTrainingRequested = false;
    std::vector<SetAsideNotice> m_SetAsideNotices;
    bool m_bSetAsideGathered = false;
    bool m_bBusy = false;
    int m_nSubState = 0;
};
