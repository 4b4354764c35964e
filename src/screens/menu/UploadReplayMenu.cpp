/*
 * A form of four edit boxes that sends a chosen replay through the online session's upload manager
 * and then shows how it went. GoNext hands the box values to the manager; Update polls the manager
 * each frame and turns the form into the result once the upload has ended or failed. The manager
 * reports success through m_bUploaded, which DrawItems reads to choose the result text. Both ways
 * out pass through ToList, which resets the manager's error before the replay list opens. The
 * boxes exist from OnEnter to OnExit.
 */
#include "screens/menu/UploadReplayMenu.h"

#include "link/service/OnlineSession.h"
#include "link/service/YoutubeManager.h"
#include "screens/online/CustomControl.h"
#include "screens/ScreensApp.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/MenuLayout.h"
#include "engine/StringInGame.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "screens/menu/MenuRegistry.h"
#include "engine/MenuStyle.h"
#include "platform/Log.h"

#include <cstdio>

GV_MENU_SCREEN(MENU_UPLOAD_REPLAY, CUploadReplayMenu);

namespace {

constexpr int kUploadTitleText = 1927;
constexpr int kUploadingText = 1928;
constexpr int kUploadedText = 1929;
constexpr int kNotUploadedText = 1930;
constexpr int kServiceErrorText = 1259;
// The labels of the four boxes, and what they start with (0: empty).
constexpr int kUploadInfo[CUploadReplayMenu::BOX_COUNT] = {1923, 1924, 1925, 1926};
// These are text IDs, not the values themselves; OnEnter turns 0 into an empty box and looks up
// the others.
constexpr int kInfoValue[CUploadReplayMenu::BOX_COUNT] = {0, 0, 72, 1931};
constexpr int kPasswordBox = 1;

// The rows: 50 pixels apart, a 296 x 24 frame under each label, clear of the buttons below.
constexpr int kRowTop = 46, kUploadRowStep = 50, kFrameW = 296, kFrameH = 24, kLabelH = 18, kTextClip = 290;
// The size given to the edit control, taller than the 24 pixel frame that DrawItems paints.
constexpr int kBoxW = 296, kBoxH = 36;

int RowX() { return (MenuStyle::kScreenW - kFrameW) / 2; }
// The frame starts right under its label: row 2 gives 46 + 2 * 50 + 18 = 164.
int FrameY(int row) { return kRowTop + row * kUploadRowStep + kLabelH; }

}  // namespace

// Shared by all instances and null until set from outside. The menu passes it on and does not
// delete it.
const void* CUploadReplayMenu::s_pReplay;

CUploadReplayMenu::CUploadReplayMenu(CMenuFactory* factory)
    : CMenu(factory), m_nState(STATE_FORM), m_pBoxes{}, m_bUploaded(false), m_bStarted(false), m_nScroll{}
{
    m_nItemCount = BOX_COUNT;
    m_nWaitingText = kUploadingText;
}

CUploadReplayMenu::~CUploadReplayMenu() { DeleteBoxes(); }

// A missing manager counts as not uploading, so the form stays usable and GoNext simply returns.
bool CUploadReplayMenu::IsUploading() const
{
    const CYoutubeManager* up = OnlineSession().GetYoutubeManager();
    return up && up->IsBusy();
}

void CUploadReplayMenu::DeleteBoxes()
{
    // Taken by reference so that the array entry itself becomes null; a second call is then
    // harmless, as happens when the destructor follows OnExit.
    for (CCustomEditBox*& box : m_pBoxes) {
        delete box;
        box = nullptr;
    }
}

void CUploadReplayMenu::OnEnter()
{
    m_nState = STATE_FORM;
    m_nCurrentItem = -1;
    m_nItemCount = BOX_COUNT;
    m_bBackShown = true;
    m_bNextShown = true;
    m_bUploaded = false;
    m_bStarted = false;
    // Boxes left from an earlier visit are freed before the array is filled again.
    DeleteBoxes();
    for (int i = 0; i < BOX_COUNT; ++i) {
        m_pBoxes[i] = new CCustomEditBox(Keyboard(), RowX(), FrameY(i), kBoxW, kBoxH);
        m_pBoxes[i]->SetValue(kInfoValue[i] ? StringInGame::GetText(kInfoValue[i]) : "");
        m_nScroll[i] = 0;
    }
    m_pBoxes[kPasswordBox]->ShowMask(true);
}

void CUploadReplayMenu::OnExit() { DeleteBoxes(); }

void CUploadReplayMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    // All boxes are switched off first, so at most the newly chosen one is active afterwards.
    for (CCustomEditBox* box : m_pBoxes)
        if (box)
            box->SetActive(false);
    if (IsUploading() || m_nState == STATE_RESULT)
        return;
    if (m_nCurrentItem >= 0 && m_nCurrentItem < BOX_COUNT && m_pBoxes[m_nCurrentItem])
        m_pBoxes[m_nCurrentItem]->SetActive(true);
}

void CUploadReplayMenu::Update()
{
    // A failure leads to the result even when m_bStarted is false, which is why ToList resets the
    // error.
    const CYoutubeManager* up = OnlineSession().GetYoutubeManager();
    // Once started, the upload's end (or a refusal) shows the result.
    if (m_nState == STATE_FORM && ((m_bStarted && !IsUploading()) || (up && up->IsFailed())))
        m_nState = STATE_RESULT;
    // The result can be left with Next alone. During an upload both buttons go, and GoBack obeys
    // m_bBackShown, so the screen cannot be left that way until the upload ends.
    if (m_nState == STATE_RESULT) {
        m_bBackShown = false;
        m_bNextShown = true;
    } else {
        m_bBackShown = !IsUploading();
        m_bNextShown = !IsUploading();
    }
    // While uploading or typing, no row is chosen and the base update is skipped, so the menu does
    // not react to input meant for the keyboard. The result still gets the base update, or its
    // button would not work.
    if (IsUploading() || Keyboard().IsEditMode()) {
        m_nCurrentItem = -1;
        if (m_nState != STATE_RESULT)
            return;
    }
    CMenu::Update();
}

void CUploadReplayMenu::ToList()
{
    // Update treats a reported failure as the end of an upload, so an error still set would turn
    // the next form into a result at once.
    if (CYoutubeManager* up = OnlineSession().GetYoutubeManager())
        up->ResetError();
    m_pFactory->ChangeMenu(MENU_SELECT_REPLAY, 0, 0);
}

void CUploadReplayMenu::GoNext()
{
    if (m_nState == STATE_RESULT) {
        ToList();
        return;
    }
    CYoutubeManager* up = OnlineSession().GetYoutubeManager();
    if (!up || up->IsBusy())
        return;
    if (!s_pReplay)
        GV_LOG_WARN("[CUploadReplayMenu] no replay was chosen to upload");
    // Set before the call so that a refused upload, which never becomes busy, still counts as
    // ended in the next Update and shows the result.
    m_bStarted = true;
    m_bUploaded = false;
    // The password box hands over what was typed, never its mask; nothing of it is logged.
    up->UploadReplay(m_pBoxes[0]->GetValue(), m_pBoxes[1]->GetValue(), m_pBoxes[2]->GetValue(),
                     m_pBoxes[3]->GetValue(), s_pReplay, &m_bUploaded);
}

void CUploadReplayMenu::GoBack()
{
    if (m_bBackShown)
        ToList();
}

void CUploadReplayMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kUploadTitleText); }

void CUploadReplayMenu::DrawItems(CGraphics* g)
{
    using namespace MenuStyle;
    const CYoutubeManager* up = OnlineSession().GetYoutubeManager();
    if (m_nState == STATE_FORM && IsUploading() && !(up && up->IsFailed())) {
        DrawWaiting(g, true);
        char progress[16];
        // Sixteen bytes hold any 32-bit int with its sign, the percent sign and the terminator.
        std::snprintf(progress, sizeof progress, "%d%%", up ? up->GetProgress() : 0);
        Text(g, Font(FONT_BUTTON), progress, kScreenW / 2, kScreenH / 2 - 17, CGraphics::HCENTER | CGraphics::VCENTER,
             kGold);
        return;
    }
    if (m_nState == STATE_RESULT) {
        // A service failure takes precedence over the flag; without one, m_bUploaded decides
        // between the two outcomes.
        const int text = up && up->IsFailed() ? kServiceErrorText : m_bUploaded ? kUploadedText : kNotUploadedText;
        const int w = 320, h = 110, x = (kScreenW - w) / 2, y = 90;
        Panel(g, x, y, w, h);
        Page(g, Font(FONT_BUTTON), StringInGame::GetText(text), kScreenW / 2, y + 30, w - 40, CGraphics::HCENTER, 3,
             kText);
        return;
    }
    const int x = RowX();
    // A margin of 12 pixels on each side of the frames: 296 + 24 = 320 wide, and 4 * 50 + 8 = 208
    // high.
    Panel(g, x - 12, kRowTop - 8, kFrameW + 24, BOX_COUNT * kUploadRowStep + 8);
    for (int i = 0; i < BOX_COUNT; ++i) {
        const int labelY = kRowTop + i * kUploadRowStep;
        const int frameY = FrameY(i);
        Text(g, Font(FONT_SMALL), kUploadInfo[i], x, labelY + kLabelH / 2, CGraphics::LEFT | CGraphics::VCENTER,
             kTextSecondary);
        // A double frame, lit on the chosen row.
        const uint32_t edge = i == m_nCurrentItem ? kTeal : kTextSecondary;
        g->SetARGBColor(0xff101820);
        g->FillRect(x, frameY, kFrameW, kFrameH);
        StrokeRounded(g, x, frameY, kFrameW, kFrameH, 2, 1, edge);
        // The mask keeps only the top alpha bit, so an opaque edge of 0xff drops to 0x80 and the
        // inner line looks fainter.
        StrokeRounded(g, x + 2, frameY + 2, kFrameW - 4, kFrameH - 4, 1, 1, edge & 0x80ffffff);
        if (!m_pBoxes[i])
            continue;
        // GetText supplies what is painted, while GoNext uploads GetValue; the two differ for the
        // masked password box.
        const char* text = m_pBoxes[i]->GetText();
        CFont* font = Font(FONT_BODY);
        int textWidth = 0;
        if (font) {
            font->UpdateStringSizeEN(text);
            textWidth = font->GetStringWidth();
        }
        // A text wider than the frame runs left a pixel a frame and starts again.
        if (textWidth > kTextClip) {
            // Counted per draw. At a width of 300 the offset climbs to 300, and the next step to
            // 301 puts it back to 0.
            if (++m_nScroll[i] > textWidth)
                m_nScroll[i] = 0;
        } else {
            m_nScroll[i] = 0;
        }
        // The clip is 3 pixels in from both sides of the frame (296 - 6 = 290). It must be reset
        // after the text, or the next row's label and frame would be cut to this one.
        g->SetClip(x + 3, frameY, kTextClip, kFrameH);
        Text(g, font, text, x + 5 - m_nScroll[i], frameY + kFrameH / 2, CGraphics::LEFT | CGraphics::VCENTER, kText);
        g->ResetClip();
    }
    g->SetARGBColor(0xFFFFFFFF);
}
