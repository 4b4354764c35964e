#pragma once
// CMenu: the base of every screen of the menus. The menu factory builds one screen per id at
// start-up and re-enters it for the whole run; it calls Update and Paint once per frame on the
// screen in force and everything else through the virtual operations below. The base owns what
// every screen shares: the item cursor; taps through the screen's touch list (the touch table of
// the factory), each action with its sound; the next and back buttons with their short click
// effect; the standard background and title bar; the multiplayer countdown; the news ticker along
// the bottom edge; and the keyboard focus, a gold frame that the arrow keys move between the
// touch areas, that Return, Space or J taps and that Escape takes back.

#include "engine/KeyBits.h"
#include "engine/TouchTable.h"

#include <cstdint>

class ASprite;
class CFont;
class CGraphics;
class CM3DDevice2;
class CDragFling;
class CMenuFactory;
class CMultiPlayerManager3;
class COnlineSession;
class CRSSUtility;
class CCustomKeyboard;
class COnlineState;
class IGameApp;
class IScreensApp;
struct MenuLayoutEntry;

class CMenu {
public:
    // Touch actions of the areas.
    enum Action {
        ACTION_SELECT = 0,
        ACTION_LEFT = 1,
        ACTION_RIGHT = 2,
        ACTION_UP = 3,
        ACTION_DOWN = 4,
        ACTION_NEXT = 5,
        ACTION_BACK = 6,
        ACTION_PAGE_UP = 7,
        ACTION_PAGE_DOWN = 8,
        ACTION_PICK = 9,
        ACTION_COUNT = 10,
    };
    // The pressed command button.
    enum { BUTTON_NONE = 255, BUTTON_NEXT = 128, BUTTON_BACK = 64 };
    // Menu sounds.
    enum { SFX_BACK = 782, SFX_BROWSE = 783, SFX_CONFIRM = 784, SFX_PAUSE = 785, SFX_UNPAUSE = 786 };
    // Updates between a press of a command button and its action.
    static constexpr int kClickEffect = 5;
    // The keys every screen answers to: the arrows, confirm and back.
    static constexpr unsigned kMenuKeys = KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT | KEY_CONFIRM | KEY_PAUSE;
    static constexpr int kDefaultWaitingText = 1258;

    explicit CMenu(CMenuFactory* factory);
    virtual ~CMenu();

    virtual void Update();
    // Follows the multiplayer session (the other device's choices, the session moving on): once
    // a frame after the update, and on the device that waits while its peer holds the pause.
    // Drawing never moves the session.
    virtual void FollowSession() {}
    virtual void UpdateKeypad();
    virtual void UpdateTouchpad();
    virtual void Paint(CGraphics* g);
    // 1 when the screen has finished loading.
    virtual int Load() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    virtual void OnItemMoveUp();
    virtual void OnItemMoveDown();
    virtual void OnItemMoveLeft() {}
    virtual void OnItemMoveRight() {}
    virtual void OnItemPageUp();
    virtual void OnItemPageDown();
    virtual void OnItemPressed() = 0;
    virtual void GoBack() = 0;
    virtual void GoNext() = 0;
    virtual void DrawBG(CGraphics* g);
    virtual void DrawTitle(CGraphics* g) = 0;
    virtual void DrawItems(CGraphics* g) = 0;
    virtual void DrawCommandBar(CGraphics* g);
    virtual void DrawCountDown(CGraphics* g);
    virtual void Draw3D() {}
    virtual void UpdateCountDown();
    virtual void UpdateCountDownReach();
    virtual void ResetCountDown();
    virtual void UpdateCommandBar() {}
    virtual void StartClickEffect() { m_nClickEffect = kClickEffect; }
    virtual void EndClickEffect() { m_nClickEffect = -1; }
    // True when the effect has run out; otherwise counts it down.
    virtual bool UpdateClickEffect();
    virtual void SetupBackground();

    // Keyboard: whether an area of the current list can take the focus (the next and back areas
    // only while their buttons show); and what Escape does (a tap on the back area when the back
    // button shows, else GoBack with the back sound). Screens override them where their areas or
    // their way back differ.
    virtual bool IsAreaFocusable(int area) const;
    // A screen that keeps its place: back from a screen it opened, its focus is where it was.
    virtual bool KeepsFocusOnReturn() const { return false; }
    virtual void OnKeyBack();
    // Left and right on the focused area; true when the screen used them (else the focus moves).
    virtual bool OnKeyHorizontal(int /*dx*/) { return false; }
    // Up and down; true when the screen used them (a list that scrolls), else the focus moves.
    virtual bool OnKeyVertical(int /*dy*/) { return false; }

    void SetMenuSFXFlag(uint32_t mask) { m_nSFXMask = mask; }
    void DrawTitle(CGraphics* g, int textId);
    void DrawTitle(CGraphics* g, const char* text);
    void DrawWaiting(CGraphics* g, bool spinner);
    void DrawRSSFeed(CGraphics* g);
    int GetOrientation() const;
    static int OrientationToIndex(int orientation);
    // The local user's side, 0 or 1 (CMultiPlayerManager3::LocalUserSide of the game's session).
    int GetTeamIDInCurrentState() const;
    // The link type of the game's multiplayer session, NETWORK_NONE outside one.
    int NetworkMode() const;
    static int GetChampionStrId(int stage);
    static int GetPlayingRegion(uint16_t team);
    static int GetPassStyle(uint16_t team);

    // Runs what a tap released on an area of the current list does; false when the area passed the
    // tap on (a left or right area of another item). The keyboard's confirm runs it too.
    bool RunTouchArea(int area);
    // The keyboard focus: an area of the current list, -1 none. It starts on the area the screen's
    // source marks, else on the first focusable one.
    int GetFocusArea() const { return m_nFocusArea; }
    void SetFocusArea(int area) { m_nFocusArea = area; }
    void ResetFocus();
    // Moves the focus to the nearest focusable area in a direction; false when there is none.
    bool MoveFocus(int dx, int dy);
    // The keys of a list screen: Escape goes back (when backAllowed), Return presses Next with the
    // click effect, the arrows move the list's item. Nothing while a click effect runs.
    void UpdateListKeypad(bool backAllowed);
    // The keys of a team browser: the focus frame's keys (UpdateKeypad), except that right and left
    // on the team panel (the area "choose") browse the teams (the item up and down) unless
    // browsing is held (a message is up). Nothing while a click effect runs.
    void UpdateBrowserKeypad(bool browseHeld);
    // The current touch list (null without a factory or table).
    const _TouchList* GetCurrentTouchList() const;
    // The layout entry of an area of this screen's current list, or of a named box or area.
    const MenuLayoutEntry* GetAreaLayout(int area) const;
    const MenuLayoutEntry* GetLayout(const char* name) const;
    // Index of the area of that name in the current list, -1 none.
    int FindArea(const char* name) const;
    // Whether an area of the current list is held down now (its touch highlight).
    bool IsAreaHeld(int area) const { return area >= 0 && area < 32 && (m_nTouchHighlight >> area & 1); }
    // A named box or area of this screen, else the fallback (x, y, w, h).
    void LayoutBox(const char* name, const int fallback[4], int& x, int& y, int& w, int& h) const;

    // State the factory and the tests reach.
    int GetMenuId() const { return m_nMenuId; }
    void SetMenuId(int id) { m_nMenuId = id; }
    int GetCurrentItem() const { return m_nCurrentItem; }
    void SetCurrentItem(int item) { m_nCurrentItem = item; }
    int GetPreviousItem() const { return m_nPreviousItem; }
    int GetItemCount() const { return m_nItemCount; }
    void SetItemCount(int count) { m_nItemCount = count; }
    int GetTouchVariant() const { return m_nTouchVariant; }
    void SetTouchVariant(int variant) { m_nTouchVariant = variant; }
    int GetPressedButton() const { return m_nPressedButton; }
    void SetPressedButton(int button) { m_nPressedButton = button; }
    int GetClickEffect() const { return m_nClickEffect; }
    bool IsNextShown() const { return m_bNextShown; }
    bool IsBackShown() const { return m_bBackShown; }
    void ShowNext(bool on) { m_bNextShown = on; }
    void ShowBack(bool on) { m_bBackShown = on; }
    bool IsTickerShown() const { return m_bTickerShown; }
    uint32_t GetTouchHighlight() const { return m_nTouchHighlight; }
    void SetMultiPlayerManager(CMultiPlayerManager3* mp) { m_pMPManager = mp; }
    CMultiPlayerManager3* GetMultiPlayerManager() const { return m_pMPManager; }
    // A screen entered afresh shows no pause of a session it showed before.
    void ForgetSessionPause() { m_bSessionPauseShown = false; }
    bool IsCountDownRunning() const { return m_bCountDownRunning; }
    bool IsCountDownReached() const { return m_bCountDownReached; }
    int GetCountDownLimit() const { return m_nCountDownLimit; }
    int GetSound(int action) const { return action >= 0 && action < ACTION_COUNT ? m_nSounds[action] : 0; }

    // The online session (the factory's; the shell gives it one) and its lobby controller, whose
    // status words the online menus poll.
    COnlineSession& OnlineSession() const;
    COnlineState& Lobby() const;
    // The session's news feed; null without a factory or session.
    CRSSUtility* NewsFeed() const;
    // The on-screen keyboard of the menus (the factory's).
    CCustomKeyboard& Keyboard() const;

    // Shared by all screens.
    static int m_iCountDownCount;
    static int m_nCurRssFeed;
    static int m_nMessagePos;

protected:
    void PlaySound(int id) const;
    // A key presses a command button (BUTTON_NEXT or BUTTON_BACK): its click effect starts and its
    // sound plays; its action follows when the effect has run out.
    void PressButton(int button);
    // Left (dx < 0) or right on the current item, with the browse sound.
    void MoveSideways(int dx);
    // Left or right on the keyboard's focus when it rests on a row's pick area: the row becomes the
    // current item, which moves sideways; false elsewhere.
    bool StepFocusedRow(int dx);
    // The row the keyboard's focus rests on (the parameter of a pick area), -1 elsewhere.
    int FocusedPickRow() const;
    // A cursor over a window of `rows` rows of a circular list of `count`: one row on (step > 0) or
    // back within the window, and past either end of it the window turns round the list instead.
    static void StepWindow(int step, int rows, int count, int& row, int& top);
    // While a session waits (paused, or as SessionWaitHolds says) the screen waits with its way
    // back (the keys' focus on it) and without next; once the wait is over (Update) it has the two
    // buttons and the focus it had before.
    void ShowSessionPause();
    // Whether the session's wait that ShowSessionPause shows still holds: by default while the
    // session is paused.
    virtual bool SessionWaitHolds() const;
    // On a network session the countdown runs, its clock at (x, y); elsewhere it does not.
    void StartSessionCountDown(int y, int x = 217);
    // A finger's step through the items: -1 the item up, +1 down, with the browse sound; 0 nothing.
    void StepItem(int step);
    // A plain swipe up and down: a finger that comes down swipes until it is let go, and each move
    // of more than 13 pixels since the last step (inside the band x0, y0, x1, y1 when one is given)
    // is a step: -1 up, +1 down; else 0.
    int SwipeStep(bool& dragging, int& lastY, const int* band = nullptr);
    // The steps of a column the finger drags or flings (CDragFling): each step towards the
    // negative end (up or left) moves the item left, each the other way right.
    void StepSideways(int steps);
    // A column dragged up and down a named box: while the finger is held inside the box the
    // column follows it and its steps move the item sideways.
    void DragColumnInBox(CDragFling& column, const char* box);
    // A message with an OK button: the layout's "panel" with a gold caption (none for -1) and the
    // message wrapped from messageY below the panel's top, the "ok" button lit while its click
    // runs. Nothing where the layout lacks either.
    void DrawOkMessage(CGraphics* g, int caption, int message, int messageY);
    // Whether an item's button shows pressed: its area held, or the item's click running.
    bool IsItemPressed(int area, int item) const;
    // An item's button at a named area of the current list: an accent button in a colour (a plain
    // row for colour 0), pressed as above or when lit, its label fitted within its width less the
    // margin. Nothing where the list lacks the area.
    void DrawItemButton(CGraphics* g, const char* name, int item, int text, uint32_t colour, bool lit = false,
                        int margin = 12);
    // The next button (the sprite's, or a teal button without it), pressed while its click runs,
    // with a label.
    void DrawNextButton(CGraphics* g, int label);
    // The back button, arrow and label, at (x, y): the command bar's, or an item's in its place.
    void DrawBackButton(CGraphics* g, int x, int y, bool pressed);
    // A question in the one look every question and notice shares: the layout's "panel" with a
    // teal line along its top and a small caption ("Message" for -1), the question (none for
    // nullptr) centred in the "message" box in the button font. Its answers are item buttons:
    // "no" red, "yes" green (DrawAnswers), a lone "ok" teal.
    // A team's name on one line, left-aligned and centred on y: in the largest font it fits within
    // width, else the short name.
    void DrawTeamNameFitting(CGraphics* g, uint16_t team, int x, int y, int width);
    // small: the message in the small font, for a notice longer than a question.
    void DrawQuestionPanel(CGraphics* g, const char* question, int caption = -1, bool small = false);
    void DrawAnswers(CGraphics* g, int noText, int noItem, int yesText, int yesItem);
    // The same question over a screen that stays behind it: everything below the title bar
    // dimmed first.
    void DrawQuestionDialog(CGraphics* g, const char* question, int caption = -1);
    // A small arrow button at a named box of this screen: a row two pixels inside it, lit while
    // its area is held, with a solid arrow seven pixels deep pointing up, down, left or right
    // (ARROW_UP ..), white while it can be used and grey when not.
    enum { ARROW_UP = 0, ARROW_DOWN = 1, ARROW_LEFT = 2, ARROW_RIGHT = 3 };
    void DrawArrowBox(CGraphics* g, const char* name, int dir, bool enabled);
    // A named step button of the current list: a row, lighter while held, with a teal arrow
    // pointing left or right. Nothing where the list lacks it.
    void DrawStepButton(CGraphics* g, const char* name, bool left);
    // The small buttons of a list with a player panel: the list's arrows (areas "up", "down") and
    // the panel's page buttons ("pageprev", "pagenext"), each a row with a white arrow.
    void DrawListButtons(CGraphics* g);
    // Whether the screen plays the generic sound of an action, by the rules of screens that play
    // their own.
    bool PlaysGenericSound(int action, int item) const;
    void DrawFocus(CGraphics* g);
    // The game's font i, looked up at each use: the game may load its fonts again.
    CFont* Font(int i) const;

    CMultiPlayerManager3* m_pMPManager = nullptr;
    int m_nWaitingText;
    IScreensApp* m_pGame;
    CM3DDevice2* m_p3DDevice;
    CMenuFactory* m_pFactory;
    ASprite* m_pCountDownSprite = nullptr;
    bool m_bCountDownRunning = false;
    bool m_bCountDownReached = false;
    int m_nCountDownLimit;
    int m_nCountDownX, m_nCountDownY;
    int m_nPreviousItem = 0;
    int m_nCurrentItem;
    int m_nItemCount;
    int m_nTouchVariant = 0;
    uint32_t m_nSFXMask;
    int m_nPressedButton;
    int m_nClickEffect;
    int m_nDisplayMode = 0;
    int m_nSounds[ACTION_COUNT] = {};
    uint32_t m_nTouchHighlight = 0;
    int m_nNextButtonKind = 0;
    bool m_bNextShown, m_bBackShown;
    bool m_bSavedNextShown = false, m_bSavedBackShown = false;
    // The buttons in force are the pause's, and the saved copies (and the focus before the
    // pause) the screen's own.
    bool m_bSessionPauseShown = false;
    int m_nFocusBeforePause = -1;
    bool m_bTickerShown;

    // The screen's own id (set by the factory when it builds the screen), the keyboard focus and
    // the touch variant it was chosen for.
    int m_nMenuId;
    int m_nFocusArea;
    int m_nFocusVariant;
};
