/*
 * Shows the settings as rows of values and applies a change as soon as it is made. OnEnter picks
 * the list of rows for the situation, reads the current settings into m_nValue and keeps a second
 * copy in m_nEntryValue. Stepping a row goes through StepValue to UpdateOption, which passes the
 * value to the object that uses it. GoNext then stores the values through the tournament, while
 * GoBack applies the entry copy again. An item is a position in the current list, a row is an
 * index into the value tables, and GetItem leads from one to the other.
 */
#include "screens/menu/OptionsMenu.h"

#include "link/service/RSSUtility.h"
#include "link/net/MultiPlayerManager3.h"
#include "screens/ScreensApp.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "view/GVCamera.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_OPTIONS, COptionsMenu);

namespace {

// Per row: the number of values, the row's text, the value texts.
const int kMenuItemText[COptionsMenu::ROW_COUNT][10] = {
    {4, 163, 22, 23, 24, 25},           // match length
    {5, 164, 26, 27, 28, 29, 30},       // difficulty
    {3, 165, 305, 306, 309},            // language: English, French, Spanish
    {4, 1644, 1094, 1095, 1096, 1097},  // music volume
    {4, 1645, 1094, 1095, 1096, 1097},  // voice volume
    {4, 1646, 1094, 1095, 1096, 1097},  // effects volume
    {3, 1101, 1102, 1103, 1104},        // camera
    {2, 1456, 1094, 1660},              // news feed
    {2, 1609, 1094, 1660},              // floating stick
    {2, 1286, 1288, 1287},              // player switch
    {2, 1672, 1094, 1660},              // shake to sprint
};

// The rows of each situation, by item.
const int kFrontEndRows[] = {0, 1, 2, 3, 4, 5, 7, 9, 8, 10};
// The numbers are rows and their places are items: item 2 in a match is row 5, the effects volume.
// Match length, difficulty, language and news feed are left out, so they cannot be changed during
// a match.
const int kOptionsMatchRows[] = {3, 4, 5, 6, 9, 8, 10};
const int kPenaltyRows[] = {3, 4, 5, 8};

constexpr int kOptionsTitleText = 1599;
// A volume row has the levels 0 to 3, which stand for 0, 33, 66 and 99. Reading divides and rounds
// down, so a volume of 80 shows as level 2.
constexpr int kVolumeStep = 33;
constexpr int kVoiceSample = 126;
// Interface frames of the arrows; where a row's label starts.
constexpr int kArrowLeft = 58, kArrowRight = 59;
constexpr int kOptionsLabelX = 12;

} // namespace

COptionsMenu::COptionsMenu(CMenuFactory* factory)
    : CMenu(factory)
    , m_pList(kFrontEndRows)
    , m_nListCount(10)
{
}

bool COptionsMenu::InMatch() const { return m_pFactory && m_pFactory->GetFactoryMode() == FACTORY_MODE_IN_MATCH; }

// Gives -1 for an item outside the current list. The other getters go through here and pass that
// on as -1, or as a count of 0.
int COptionsMenu::GetItem(int i) const { return i >= 0 && i < m_nListCount ? m_pList[i] : -1; }

int COptionsMenu::GetRowValueCount(int row) const
{
    if (row < 0 || row >= ROW_COUNT)
        return 0;
    // The count for shake to sprint varies: it is 1 while the floating stick is on, which locks
    // the row, and 2 otherwise.
    return row == ROW_SHAKE_SPRINT ? m_nShakeCount : kMenuItemText[row][0];
}

int COptionsMenu::GetItemText(int i) const
{
    const int row = GetItem(i);
    return row < 0 ? -1 : kMenuItemText[row][1];
}

int COptionsMenu::GetItemValueCount(int i) const { return GetRowValueCount(GetItem(i)); }

int COptionsMenu::GetItemValueText(int i) const
{
    const int row = GetItem(i);
    if (row < 0)
        return -1;
    const int v = m_nValue[row];
    // The value texts start at column 2, after the count and the row's own text: difficulty 2
    // reads column 4, text 28.
    return v >= 0 && v < kMenuItemText[row][0] ? kMenuItemText[row][2 + v] : -1;
}

int COptionsMenu::GetItemValue(int i) const
{
    const int row = GetItem(i);
    return row < 0 ? -1 : m_nValue[row];
}

void COptionsMenu::SetItemValue(int i, int v)
{
    const int row = GetItem(i);
    const int count = GetRowValueCount(row);
    if (row < 0 || count <= 0)
        return;
    // Wraps at both ends. With 4 values, 3 + 1 gives 0 and 0 - 1 gives 3; the added count is
    // needed because % keeps the minus sign.
    m_nValue[row] = ((v % count) + count) % count;
}

void COptionsMenu::OnEnter()
{
    // A return from the news feed keeps the page, the cursor and the entry copy, so going back
    // still restores the settings from before that visit.
    if (m_pFactory->GetPreMenuID() == MENU_RSS_FEED)
        return;
    m_nPage = 0;
    const bool match = InMatch();
    // The list, its count and the touch variant are set together in each branch, as they describe
    // the same set of rows.
    if (!match) {
        m_pList = kFrontEndRows;
        m_nListCount = int(sizeof kFrontEndRows / sizeof kFrontEndRows[0]);
        m_nTouchVariant = 0;
    } else if (m_pGame->IsPenaltyMode()) {
        m_pList = kPenaltyRows;
        m_nListCount = int(sizeof kPenaltyRows / sizeof kPenaltyRows[0]);
        m_nTouchVariant = 2;
    } else {
        m_pList = kOptionsMatchRows;
        m_nListCount = int(sizeof kOptionsMatchRows / sizeof kOptionsMatchRows[0]);
        m_nTouchVariant = 1;
    }
    m_nItemCount = m_nListCount;
    // The countdown belongs to a networked match; in the front end it stays off even when a
    // multiplayer manager exists.
    m_bCountDownRunning = match && m_pMPManager && m_pMPManager->GetNetworkMode() != NETWORK_NONE;
    if (m_bCountDownRunning) {
        m_nCountDownX = 217;
        m_nCountDownY = 255;
    }
    // Must come before the settings are read below, so that the row shows the 0 that multiplayer
    // requires.
    if (InMultiplayer())
        m_pGame->SetMatchPlayerSwitch(0);

    CSoundManager* sound = m_pGame->GetSoundManager();
    CTouchScreen* touch = m_pGame->GetTouchScreen();
    CGVCamera* camera = m_pGame->GetGVCamera();
    m_nValue[ROW_MATCH_LENGTH] = m_pGame->GetMatchTime();
    m_nValue[ROW_DIFFICULTY] = m_pGame->GetMatchLevel();
    int language = m_pGame->GetLanguageIndex();
    // The row offers three languages, so another index is shown as the first one.
    if (language < 0 || language > 2)
        language = 0;
    m_nValue[ROW_LANGUAGE] = language;
    // Without a sound manager the three volume rows show level 2.
    m_nValue[ROW_MUSIC] = sound ? int(sound->GetMusicVolume()) / kVolumeStep : 2;
    m_nValue[ROW_VOICE] = sound ? int(sound->GetVoiceVolume()) / kVolumeStep : 2;
    m_nValue[ROW_EFFECTS] = sound ? int(sound->GetSfxVolume()) / kVolumeStep : 2;
    m_nValue[ROW_CAMERA] = camera ? camera->GetCameraPlayMode() : 0;
    m_nValue[ROW_NEWS_FEED] = m_pGame->IsNewsFeedOn() ? 1 : 0;
    m_nValue[ROW_FLOAT_PAD] = touch && touch->IsFloatPad() ? 1 : 0;
    m_nValue[ROW_PLAYER_SWITCH] = m_pGame->GetMatchPlayerSwitch();
    m_nValue[ROW_SHAKE_SPRINT] = touch && touch->IsAccEnabled() ? 1 : 0;
    // Set from the floating stick's value just read, so the shake row is locked from the first
    // draw when the stick is on.
    m_nShakeCount = m_nValue[ROW_FLOAT_PAD] ? 1 : 2;
    // Values out of a row's range (a damaged setting) are shown as its first.
    for (int row = 0; row < ROW_COUNT; ++row) {
        // Checked against the table's count and not against m_nShakeCount, since the table decides
        // which values have a text.
        if (m_nValue[row] < 0 || m_nValue[row] >= kMenuItemText[row][0])
            m_nValue[row] = 0;
        // Taken after the correction, so BackToDefault writes back values that lie within their
        // rows.
        m_nEntryValue[row] = m_nValue[row];
    }
    m_nCurrentItem = 0;
    m_pFactory->SetCurrentAnimation(MENU_ASPRITE_INTERFACE_COMMON, 3, 15, false);
    // Has to follow the choice of the list, because the labels of that list are the ones measured.
    m_nLabelFont = ChooseLabelFont();
}

// Picks one font for all labels, so that the rows look alike: the first of three in which the
// widest label fits. The whole list is measured, not only the page on show, so turning the page
// needs no new choice.
int COptionsMenu::ChooseLabelFont()
{
    using namespace MenuStyle;
    const MenuLayoutEntry* row = GetLayout("row0");
    const MenuLayoutEntry* less = GetLayout("less0");
    // The room runs from the label's start to 6 pixels before the left arrow. With the row at 20
    // and the arrow at 280 that is 280 - 20 - 12 - 6 = 242.
    const int width = row && less ? less->x - row->x - kOptionsLabelX - 6 : 230;
    for (int font : {FONT_BUTTON, FONT_LABEL, FONT_BODY}) {
        // A font that is not there counts as not fitting, and the loop stops measuring at the
        // first label that is too wide.
        bool all = Font(font) != nullptr;
        for (int i = 0; all && i < m_nListCount; ++i) {
            Font(font)->UpdateStringSize(StringInGame::GetText(GetItemText(i)), false);
            all = Font(font)->GetStringWidth() <= width;
        }
        if (all)
            return font;
    }
    // Used even when a label is still too wide for it.
    return FONT_BODY;
}

void COptionsMenu::Update()
{
    CMenu::Update();
    // The row under the keyboard's focus is the current one.
    const int row = FocusedPickRow();
    // The base update may have led to another screen, so the focus moves the cursor only while
    // this menu is the current one. A negative row means that no row has the focus.
    if (row >= 0 && m_pFactory->GetCurMenuID() == MENU_OPTIONS)
        m_nCurrentItem = row;
}

bool COptionsMenu::IsAreaFocusable(int area) const
{
    // The base decides first; the area is used as an index only after it has agreed.
    if (!CMenu::IsAreaFocusable(area))
        return false;
    const _TouchList* list = GetCurrentTouchList();
    const _TouchArea& a = list->areas[area];
    switch (a.action) {
    case ACTION_PICK:
        // On a page that is not full, the places below the last item take no focus.
        return a.param + kRowsPerPage * m_nPage < m_nListCount;
    case ACTION_LEFT:
    case ACTION_RIGHT:
        // The keys step the focused row's value themselves.
        return false;
    case ACTION_PAGE_UP:
    case ACTION_PAGE_DOWN:
        return GetPageCount() > 1;
    default:
        return true;
    }
}

bool COptionsMenu::OnKeyHorizontal(int dx) { return StepFocusedRow(dx); }

// Changes the current row by one step and applies it at once. The value is settled here first,
// because UpdateOption reads it from m_nValue.
void COptionsMenu::StepValue(int delta)
{
    const int item = CurrentListItem();
    const int row = GetItem(item);
    if (row < 0)
        return;
    // With two values either direction means the other one, so delta does not matter.
    if (row == ROW_FLOAT_PAD) {
        m_nValue[row] = m_nValue[row] ? 0 : 1;
    } else if (row == ROW_PLAYER_SWITCH && InMultiplayer()) {
        // In multiplayer the row is held at 0, as OnEnter set it, and the step has no effect.
        m_nValue[row] = 0;
    } else if (GetRowValueCount(row) >= 1) {
        // A locked shake row has a count of 1, so the wrap turns any step into 0 and the setting
        // stays off.
        SetItemValue(item, m_nValue[row] + delta);
    }
    UpdateOption();
}

void COptionsMenu::OnItemMoveLeft() { StepValue(-1); }
void COptionsMenu::OnItemMoveRight() { StepValue(1); }

void COptionsMenu::OnItemMoveDown()
{
    // Kept because the base moves the cursor before it is known whether an item lies there. When
    // the cursor has to stay, the browse sound is left out too; a cursor of -1 becomes 0.
    const int before = m_nCurrentItem;
    CMenu::OnItemMoveDown();
    // An item beyond the page's rows is no row: the cursor stays.
    if (CurrentListItem() >= m_nListCount || m_nCurrentItem >= kRowsPerPage) {
        m_nCurrentItem = before < 0 ? 0 : before;
        return;
    }
    PlaySound(SFX_BROWSE);
}

void COptionsMenu::OnItemMoveUp()
{
    CMenu::OnItemMoveUp();
    // A step that ends outside the list or the page puts the cursor on the first row.
    if (CurrentListItem() >= m_nListCount || m_nCurrentItem >= kRowsPerPage)
        m_nCurrentItem = 0;
}

void COptionsMenu::OnItemPageDown()
{
    m_nCurrentItem = 0;
    // Page down goes round: from the second page it returns to the first. With a single page it
    // stays at 0.
    m_nPage = GetPageCount() > 1 ? (m_nPage + 1) % 2 : 0;
    m_pFactory->SetCurrentAnimation(MENU_ASPRITE_INTERFACE_COMMON, 3, 15, false);
}

void COptionsMenu::OnItemPageUp()
{
    m_nPage = 0;
    m_nCurrentItem = 0;
}

// Hands the current row's value to the object that uses it. Nothing is stored here, which is what
// lets GoBack undo the change; storing is left to Save.
void COptionsMenu::UpdateOption()
{
    const int row = GetItem(CurrentListItem());
    if (row < 0)
        return;
    const int v = m_nValue[row];
    CSoundManager* sound = m_pGame->GetSoundManager();
    CTouchScreen* touch = m_pGame->GetTouchScreen();
    switch (row) {
    case ROW_MATCH_LENGTH:
        m_pGame->SetMatchTime(v);
        break;
    case ROW_DIFFICULTY:
        m_pGame->SetMatchLevel(v);
        break;
    case ROW_LANGUAGE:
        SwitchLanguage(v);
        break;
    case ROW_MUSIC:
        PlaySound(SFX_CONFIRM);
        if (sound)
            sound->SetMusicVolume(unsigned(v * kVolumeStep), -1);
        break;
    case ROW_VOICE:
        if (sound) {
            sound->SetVoiceVolume(unsigned(v * kVolumeStep));
            // The sample lets the player hear the new level. The stream is stopped first, so that
            // quick steps start it afresh.
            sound->StopStream(0);
            sound->PlayStream(kVoiceSample, 0);
        }
        break;
    case ROW_EFFECTS:
        // The volume is set before the sound is played, so the confirm sound is heard at the new
        // level.
        if (sound)
            sound->SetSfxVolume(unsigned(v * kVolumeStep));
        PlaySound(SFX_CONFIRM);
        break;
    case ROW_CAMERA:
        if (CGVCamera* camera = m_pGame->GetGVCamera())
            camera->SetCameraPlayMode(v);
        break;
    case ROW_NEWS_FEED:
        m_pGame->SetNewsFeed(v != 0);
        break;
    case ROW_FLOAT_PAD:
        // The floating stick and shake to sprint exclude each other.
        if (touch) {
            touch->SetFloatPad(v != 0);
            touch->SetAccEnable(v == 0);
            // Read back from the touch screen, so the shake row shows what is really in force.
            // Turning the stick off asks for shake to sprint to be turned on.
            m_nValue[ROW_SHAKE_SPRINT] = touch->IsAccEnabled() ? 1 : 0;
        }
        // Locks or frees the shake row to match: one value with the stick on, two with it off.
        m_nShakeCount = v ? 1 : 2;
        break;
    case ROW_PLAYER_SWITCH:
        m_pGame->SetMatchPlayerSwitch(InMultiplayer() ? 0 : v);
        if (InMultiplayer())
            m_nValue[row] = 0;
        break;
    case ROW_SHAKE_SPRINT:
        if (touch)
            touch->SetAccEnable(v != 0);
        break;
    default:
        break;
    }
}

// Replaces the texts while the screen is open. The new pack must be loaded before the label font
// is chosen, since the choice measures the new texts.
void COptionsMenu::SwitchLanguage(int language)
{
    // Read before the index is changed, because the Japanese font is loaded or freed only on a
    // move into or out of language 3.
    const int old = m_pGame->GetLanguageIndex();
    if (old == 3 && language != 3)
        CFont::FreeFontJP();
    else if (old != 3 && language == 3)
        CFont::LoadFontJP();
    m_pGame->SetLanguageIndex(language);
    StringInGame::Load(language);
    m_pFactory->UpdateSelectFrameAnimation();
    // The labels are now in the other language: their font is chosen again.
    m_nLabelFont = ChooseLabelFont();
}

// Applies the values recorded by OnEnter, not a fixed set of defaults. It writes to the same
// objects as UpdateOption, for all rows at once, so changes made on either page are undone.
void COptionsMenu::BackToDefault()
{
    CSoundManager* sound = m_pGame->GetSoundManager();
    CTouchScreen* touch = m_pGame->GetTouchScreen();
    m_pGame->SetMatchTime(m_nEntryValue[ROW_MATCH_LENGTH]);
    m_pGame->SetMatchLevel(m_nEntryValue[ROW_DIFFICULTY]);
    if (CGVCamera* camera = m_pGame->GetGVCamera())
        camera->SetCameraPlayMode(m_nEntryValue[ROW_CAMERA]);
    // In multiplayer the recorded value is the forced 0, so it is not applied as if it were the
    // player's choice.
    if (!InMultiplayer())
        m_pGame->SetMatchPlayerSwitch(m_nEntryValue[ROW_PLAYER_SWITCH]);
    m_pGame->SetNewsFeed(m_nEntryValue[ROW_NEWS_FEED] != 0);
    if (touch) {
        // The stick goes first and shake to sprint second, both from the entry copy, which allows
        // both to be off.
        touch->SetFloatPad(m_nEntryValue[ROW_FLOAT_PAD] != 0);
        touch->SetAccEnable(m_nEntryValue[ROW_SHAKE_SPRINT] != 0);
    }
    if (sound) {
        sound->SetMusicVolume(unsigned(m_nEntryValue[ROW_MUSIC] * kVolumeStep), -1);
        sound->SetVoiceVolume(unsigned(m_nEntryValue[ROW_VOICE] * kVolumeStep));
        sound->SetSfxVolume(unsigned(m_nEntryValue[ROW_EFFECTS] * kVolumeStep));
    }
    // Skipped when the language is unchanged, as the switch loads a text pack and measures the
    // labels again.
    if (m_nEntryValue[ROW_LANGUAGE] != m_pGame->GetLanguageIndex())
        SwitchLanguage(m_nEntryValue[ROW_LANGUAGE]);
    for (int row = 0; row < ROW_COUNT; ++row)
        m_nValue[row] = m_nEntryValue[row];
    // The lock follows the restored stick value, otherwise the shake row could stay locked with
    // the stick off.
    m_nShakeCount = m_nValue[ROW_FLOAT_PAD] ? 1 : 2;
    m_nCurrentItem = 0;
}

void COptionsMenu::Save()
{
    CTournament* t = m_pGame->GetTournament();
    // Without a tournament nothing is stored, but the changes already applied stay in force.
    if (!t)
        return;
    t->SetTimeType(m_nValue[ROW_MATCH_LENGTH]);
    t->SetDifficultType(m_nValue[ROW_DIFFICULTY]);
    t->SetLanguage(char(m_nValue[ROW_LANGUAGE]));
    t->SetMusic(m_nValue[ROW_MUSIC]);
    t->SetVoice(m_nValue[ROW_VOICE]);
    t->SetSFX(m_nValue[ROW_EFFECTS]);
    t->SetRSSFeed(m_nValue[ROW_NEWS_FEED]);
    t->SetFloatPad(m_nValue[ROW_FLOAT_PAD]);
    // Left out in multiplayer, so the forced 0 does not replace the player's stored choice.
    if (!InMultiplayer())
        t->SetPlayerSwitch(m_nValue[ROW_PLAYER_SWITCH]);
    t->SetShakeSprint(m_nValue[ROW_SHAKE_SPRINT]);
    // Comes last, after the setters have passed on the values it is to save.
    t->SaveSetting();
}

void COptionsMenu::GoNext()
{
    PlaySound(SFX_CONFIRM);
    // What the screen shows is what is kept, whatever screen comes next.
    Save();
    if (InMatch()) {
        m_pFactory->ChangeMenu(MENU_PAUSE, 0, 0);
        return;
    }
    // The news is requested in the language now set, which may have been changed on this screen,
    // and the ticker starts again at its first message. A return to the pause menu does not get
    // this far.
    if (m_pGame->IsNewsFeedOn()) {
        if (CRSSUtility* news = NewsFeed())
            news->GetRSS(m_pGame->GetLanguageIndex(), 0);
        m_nCurRssFeed = 0;
        m_nMessagePos = 300;
    }
    m_pFactory->ChangeMenu(MENU_MAIN, 0, 0);
}

void COptionsMenu::GoBack()
{
    // The settings are restored before the change of menu, so the next screen already finds the
    // old language and volumes.
    BackToDefault();
    m_pFactory->ChangeMenu(InMatch() ? MENU_PAUSE : MENU_MAIN, 0, 0);
}

void COptionsMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void COptionsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kOptionsTitleText); }

void COptionsMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    ASprite* ui = m_pFactory->GetMenuSprite(MENU_ASPRITE_INTERFACE, 0);
    CFont* font = Font(FONT_BUTTON);
    const _TouchList* list = GetCurrentTouchList();
    char name[8];
    for (int r = 0; r < kRowsPerPage; ++r) {
        const int item = r + kRowsPerPage * m_nPage;
        if (item >= m_nListCount)
            break;
        std::snprintf(name, sizeof name, "row%d", r);
        const int area = FindArea(name);
        // The places are looked up by name, row0 upwards. A row missing from the layout is skipped
        // without ending the page.
        const MenuLayoutEntry* e = GetAreaLayout(area);
        if (!e)
            continue;
        const int row = GetItem(item);
        // The same two cases in which StepValue cannot change the value: fewer than two values, or
        // the player switch in multiplayer. Such a row is drawn in the disabled colour and without
        // arrows.
        const bool locked = GetRowValueCount(row) < 2 || (row == ROW_PLAYER_SWITCH && InMultiplayer());
        const bool selected = r == m_nCurrentItem;
        Row(g, e->x, e->y, e->w, e->h, selected);
        const uint32_t colour = locked ? kTextDisabled : kText;
        Text(g, Font(m_nLabelFont), GetItemText(item), e->x + kOptionsLabelX, e->y + e->h / 2, CGraphics::LEFT | CGraphics::VCENTER,
             colour);
        std::snprintf(name, sizeof name, "less%d", r);
        const MenuLayoutEntry* less = GetLayout(name);
        std::snprintf(name, sizeof name, "more%d", r);
        const MenuLayoutEntry* more = GetLayout(name);
        if (less && more) {
            // Halfway between the inner edges of the arrows: with the left one ending at 310 and
            // the right one starting at 410, the value is centred on 360.
            const int cx = (less->x + less->w + more->x) / 2;
            Text(g, font, GetItemValueText(item), cx, e->y + e->h / 2, CGraphics::HCENTER | CGraphics::VCENTER,
                 locked ? kTextDisabled : kGold);
            if (!locked && ui) {
                // The highlight mask has 32 bits, so an area number from 32 up is never tested. An
                // arrow that is not touched is drawn at alpha 0xC0.
                const bool lessDown = less->area < 32 && (m_nTouchHighlight & (1u << less->area));
                const bool moreDown = more->area < 32 && (m_nTouchHighlight & (1u << more->area));
                g->SetARGBColor(lessDown ? 0xFFFFFFFF : 0xC0FFFFFF);
                ui->PaintFrame(g, kArrowLeft, less->x + (less->w - 20) / 2, less->y + (less->h - 20) / 2);
                g->SetARGBColor(moreDown ? 0xFFFFFFFF : 0xC0FFFFFF);
                ui->PaintFrame(g, kArrowRight, more->x + (more->w - 20) / 2, more->y + (more->h - 20) / 2);
                g->SetARGBColor(0xFFFFFFFF);
            }
        }
    }
    // The page arrows and the page number between the command buttons.
    if (GetPageCount() > 1 && list) {
        const MenuLayoutEntry* prev = GetLayout("pageprev");
        const MenuLayoutEntry* next = GetLayout("pagenext");
        const MenuLayoutEntry* label = GetLayout("pagelabel");
        if (prev && next) {
            // The arrow that points to the other page is lit: the left one on the second page, the
            // right one on the first.
            Row(g, prev->x, prev->y, prev->w, prev->h, m_nPage == 1);
            Row(g, next->x, next->y, next->w, next->h, m_nPage == 0);
            if (ui) {
                ui->PaintFrame(g, kArrowLeft, prev->x + (prev->w - 20) / 2, prev->y + (prev->h - 20) / 2);
                ui->PaintFrame(g, kArrowRight, next->x + (next->w - 20) / 2, next->y + (next->h - 20) / 2);
            }
        }
        if (label) {
            char page[8];
            std::snprintf(page, sizeof page, "%d/%d", m_nPage + 1, GetPageCount());
            Text(g, Font(FONT_BODY), page, label->x + label->w / 2, label->y + label->h / 2,
                 CGraphics::HCENTER | CGraphics::VCENTER, kTextSecondary);
        }
    }
}
