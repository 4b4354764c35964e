// The training drills' share of the match game state: the caption of the current exercise, the
// previous, next, help and pause buttons, and the overlay that shows them.
#include "screens/match/GSMatchPlaying.h"

#include "competition/MyAchievement.h"
#include "competition/Tournament.h"
#include "engine/ASprite.h"
#include "engine/Font.h"
#include "engine/Graphics.h"
#include "engine/KeyBits.h"
#include "engine/Keyboard.h"
#include "engine/Keypad.h"
#include "engine/SoundManager.h"
#include "engine/StringInGame.h"
#include "engine/TouchScreen.h"
#include "engine/Touchpad.h"
#include "match/AIManager.h"
#include "match/InputManager.h"
#include "match/MatchStates.h"
#include "match/TeamManager.h"
#include "match/team/Team.h"
#include "screens/menu/MenuFactory.h"
#include "screens/menu/MenuIds.h"
#include "engine/MenuStyle.h"
#include "screens/ScreensApp.h"
#include "platform/Log.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPauseKey = KEY_PAUSE;
constexpr int kSoundHelpOpen = 782;
constexpr int kSoundHelpClose = 784;
constexpr int kSoundBrowse = 783;

// Caption of each training state 0..18; later states have none.
const int kTrainingCaption[19] = {290, 290, 1657, 210, 211, 212, 213, 214, 215, 216,
                                  217, 218, 219, 290, 221, 222, 223, 224, 217};
constexpr int kCaptionDone = 227;
constexpr int kCaptionCourse1Done = 228;
constexpr int kCaptionCourseOpen = 229;
constexpr int kCaptionCourse2Done = 230;
constexpr int kCaptionFloatingSprint = 1620;
constexpr int kCaptionSprint = 211;

constexpr int kTitleBase = 192;
constexpr int kTitleTutorial = 1578;
constexpr int kTitleCourse1End = 201;
constexpr int kTitleCourse2End = 202;
constexpr int kTextKickToStart = 1205;
constexpr int kTextTutorialSkip = 239;
constexpr int kTextTutorialStart = 238;

// The overlay: the caption box of the menu sprite and the buttons beside it.
constexpr int kMenuSpriteSlot = 12;
constexpr int kFrameBox = 39;
constexpr int kFrameBoxEnd = 40;
constexpr int kBoxX = 100;
constexpr int kBoxY = 10;
// The box and the timer piece at its end (26 pixels) stop left of the player panel (x 367): its
// counter and icon never sit on the name. The box holds the title and four lines of caption and
// ends above the buttons' pictures.
constexpr int kBoxWidth = 240;
constexpr int kBoxHeight = 82;
constexpr int kCaptionMaxLines = 6;

struct TrainingRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Areas 7 and 8 of the match screen's list become the previous and next buttons.
constexpr TrainingRect kPreviousButton = {100, 80, 60, 50};
constexpr TrainingRect kNextButton = {295, 80, 60, 50};
// The first-match question's panel, around the question and the two answers under it.
constexpr TrainingRect kQuestionPanel = {kPreviousButton.x - 12, 6, kNextButton.x + kNextButton.w + 12 - (kPreviousButton.x - 12),
                                 kPreviousButton.y + kPreviousButton.h + 10 - 6};
// A touch counts only on the training buttons: previous, next, help and pause.
constexpr TrainingRect kTrainingRects[4] = {kPreviousButton, kNextButton, {45, 2, 40, 41}, {321, 6, 36, 34}};
// The open help shows only its arrow, left of where the caption box stands.
constexpr int kHelpArrowX = kBoxX - 26;
constexpr int kHelpArrowY = 9;
constexpr int kHelpArrowAnimation = 0;

// A button's picture stands at the bottom of its touch area, under the caption box.
int ButtonTop(const ASprite* sprite, int frame, const TrainingRect& area)
{
    return area.y + area.h - sprite->GetFrameHeight(frame);
}

bool InExercises(int s, int first, int last)
{
    return s >= first && s <= last;
}

} // namespace

bool CGSMatchPlaying::IsTrainingStateCompleted(int state) const
{
    return state >= 0 && state < TRAINING_STATE_COUNT && m_TrainingCompleted[state] != 0;
}

void CGSMatchPlaying::UpdateTrainingText()
{
    CAIManager* ai = AI();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!device)
        return;
    const int s = device->GetTrainingState();
    const bool known = s >= 0 && s < TRAINING_STATE_COUNT;
    if (s != m_nCaptionState) {
        m_nCaptionState = s;
        GV_LOG_INFO("[CGSMatchPlaying] training state %d", s);
    }
    if (known && device->IsTrainingStateDone() && !m_TrainingCompleted[s]) {
        m_TrainingCompleted[s] = 1;
        GV_LOG_INFO("[CGSMatchPlaying] training state %d is done", s);
    }
    // A course's end counts as completed only with all six of its exercises.
    if (s == TRAINING_STATE_COURSE1_END || s == TRAINING_STATE_COURSE2_END) {
        bool all = true;
        for (int e = s - 6; e < s; ++e)
            all = all && m_TrainingCompleted[e];
        m_TrainingCompleted[s] = all ? 1 : 0;
    }
    const bool completed = IsTrainingStateCompleted(s);

    int id = s >= 0 && s < int(sizeof kTrainingCaption / sizeof kTrainingCaption[0]) ? kTrainingCaption[s] : 0;
    if (completed && s != TRAINING_STATE_TUTORIAL_INTRO && s != TRAINING_STATE_COURSE1_INTRO &&
        s != TRAINING_STATE_COURSE2_INTRO)
        id = kCaptionDone;
    if (s == TRAINING_STATE_COURSE1_END)
        id = completed ? kCaptionCourse1Done : kCaptionCourseOpen;
    else if (s == TRAINING_STATE_COURSE2_END)
        id = completed ? kCaptionCourse2Done : kCaptionCourseOpen;
    CTouchScreen* ts = m_pGame->GetTouchScreen();
    if (id == kCaptionSprint && ts && ts->IsFloatPad())
        id = kCaptionFloatingSprint;

    // The first-match tutorial goes on from the first course to the second by itself.
    if (s == TRAINING_STATE_COURSE1_END && completed && device->IsFirstMatchTutorial()) {
        device->m_NewMatchInfo.aiType = device->InitTrainingState(AI_TYPE_COURSE_2);
        m_pGame->SetGameMode(AI_TYPE_COURSE_2);
        CTeamManager* tm = ai->GetTeamManager();
        tm->SetMatchState(MATCH_STATE_KICKOFF, tm->GetTeam(0), 0, 0);
        return;
    }

    if (id != m_nTrainingTextId) {
        m_nTrainingTextId = id;
        const char* text = StringInGame::GetText(id);
        std::snprintf(m_szTrainingText, sizeof m_szTrainingText, "%s", text ? text : "");
    }
}

int CGSMatchPlaying::GetTrainingTouchId()
{
    CTouchpad* touchpad = m_pGame->GetTouchpad();
    if (!touchpad || !(touchpad->IsPressed() || touchpad->IsUp()))
        return -1;
    _TouchList* list = m_pGame->GetTouchList(0);
    if (!list)
        return -1;
    const TrainingRect buttons[2] = {kPreviousButton, kNextButton};
    for (int i = 0; i < 2; ++i) {
        _TouchArea& a = list->areas[7 + i];
        a.x = short(buttons[i].x);
        a.y = short(buttons[i].y);
        a.w = short(buttons[i].w);
        a.h = short(buttons[i].h);
    }
    if (!touchpad->IsUp())
        return -1;

    const _TouchPoint p = touchpad->GetPosition();
    bool onButton = false;
    for (const TrainingRect& r : kTrainingRects)
        onButton = onButton || r.Contains(p.x, p.y);
    if (!onButton)
        return -1;
    const int mode = m_pGame->GetGameMode();
    const bool course = mode == AI_TYPE_COURSE_1 || mode == AI_TYPE_COURSE_2;
    const int count = list->count < 0 ? 0 : list->count > 80 ? 80 : list->count;
    int id = -1;
    // The lowest-numbered area under the finger wins.
    for (int i = count - 1; i >= 0; --i) {
        const _TouchArea& a = list->areas[i];
        const TrainingRect r = {a.x, a.y, a.w, a.h};
        if (!r.Contains(p.x, p.y))
            continue;
        if (course || a.param == TRAINING_ID_PAUSE || a.param == TRAINING_ID_PREVIOUS || a.param == 2)
            id = a.param;
    }
    return id;
}

void CGSMatchPlaying::StepTrainingState(int state)
{
    if (CAIManager* ai = AI())
        ai->GetDevice()->SetTrainingState(state);
}

bool CGSMatchPlaying::IsTutorialQuestionShown() const
{
    CAIManager* ai = AI();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    return device && m_bTraining && !m_nTrainingHelp && device->IsFirstMatchTutorial() &&
           device->GetTrainingState() == TRAINING_STATE_TUTORIAL_INTRO;
}

unsigned CGSMatchPlaying::PressedTrainingKeys()
{
    // The keypad's count of the frame: a key tapped between two frames is seen too.
    CKeypad* keypad = m_pGame->GetKeypad(0);
    const unsigned keys = keypad ? keypad->GetFrameKeyboardControls() : 0;
    const bool seenBefore = m_nTrainingKeysFrame + 1 == GetFrameCounter();
    const unsigned pressed = seenBefore ? keys & ~m_nTrainingKeys : 0;
    m_nTrainingKeys = keys;
    m_nTrainingKeysFrame = GetFrameCounter();
    return pressed;
}

int CGSMatchPlaying::UpdateTutorialQuestionKeys(unsigned keys, unsigned pressed)
{
    const unsigned released = m_nQuestionPressed & ~keys;
    m_nQuestionPressed = (m_nQuestionPressed | pressed) & keys;
    const unsigned left = KeyboardControlBit(KEYBOARD_LEFT), right = KeyboardControlBit(KEYBOARD_RIGHT);
    const unsigned confirm = KeyboardControlBit(KEYBOARD_SKIP) | KeyboardControlBit(KEYBOARD_B);
    const int focus = pressed & left ? TRAINING_ID_PREVIOUS : pressed & right ? TRAINING_ID_NEXT : m_nQuestionFocus;
    if (focus != m_nQuestionFocus) {
        m_nQuestionFocus = focus;
        if (CSoundManager* sound = m_pGame->GetSoundManager())
            sound->PlaySFX(kSoundBrowse, 0, 0);
    }
    // The answer goes with the key's release, so that no half of the key press reaches the match.
    return released & confirm ? m_nQuestionFocus : -1;
}

bool CGSMatchPlaying::IsHelpArrowReleased()
{
    CTouchpad* touchpad = m_pGame->GetTouchpad();
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    const ASprite* sprite = factory ? factory->GetMenuSprite(kMenuSpriteSlot, 0) : nullptr;
    if (!touchpad || !touchpad->IsUp() || !sprite)
        return false;
    const int frame = sprite->GetAnimFrame(kHelpArrowAnimation, 0);
    const TrainingRect arrow = {kHelpArrowX, kHelpArrowY, sprite->GetFrameWidth(frame), sprite->GetFrameHeight(frame)};
    const _TouchPoint p = touchpad->GetPosition();
    return arrow.Contains(p.x, p.y);
}

void CGSMatchPlaying::CloseTrainingHelp()
{
    m_nTrainingHelp = 0;
    // The tip that held the help open goes with it: the caption would stand over it.
    if (m_nTipsState == 1)
        m_nTipsState = -1;
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->PlaySFX(kSoundHelpClose, 0, 0);
    GV_LOG_INFO("[CGSMatchPlaying] the training's help closes");
}

void CGSMatchPlaying::PauseTraining()
{
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->StopBankSound(7);
    // Paused first, so that the pause menu finds its own touch list (not the drills') when it
    // places its focus frame.
    AI()->SetPaused(1, 0);
    m_eState = STATE_UNDER_MENU;
    if (CMenuFactory* factory = m_pApp->GetMenuFactory())
        factory->ChangeMenu(MENU_PAUSE, 0, 0);
}

bool CGSMatchPlaying::PressTrainingButton(int id, bool pausing)
{
    CDevice* device = AI()->GetDevice();
    const int s = device->GetTrainingState();
    const bool tutorial = device->IsFirstMatchTutorial();
    if (id == TRAINING_ID_PREVIOUS) {
        if (InExercises(s, TRAINING_STATE_COURSE1_FIRST + 1, TRAINING_STATE_COURSE1_END)) {
            StepTrainingState(s - 1);
        } else if (s == TRAINING_STATE_COURSE2_FIRST + 2) {
            // The ball-control exercise is stepped over by the buttons.
            m_TrainingCompleted[s - 1] = 1;
            StepTrainingState(TRAINING_STATE_COURSE2_FIRST);
        } else if (InExercises(s, TRAINING_STATE_COURSE2_FIRST + 1, TRAINING_STATE_COURSE2_END)) {
            StepTrainingState(s - 1);
        } else if (s == TRAINING_STATE_TUTORIAL_INTRO && tutorial) {
            GV_LOG_INFO("[CGSMatchPlaying] the first match is played without training");
            LeaveFirstMatchTutorial();
            return true;
        }
    } else if (id == TRAINING_ID_NEXT && IsTrainingStateCompleted(s)) {
        if (InExercises(s, TRAINING_STATE_COURSE1_FIRST, TRAINING_STATE_COURSE1_LAST)) {
            StepTrainingState(s + 1);
        } else if (s == TRAINING_STATE_COURSE2_FIRST) {
            m_TrainingCompleted[s + 1] = 1;
            StepTrainingState(s + 2);
        } else if (InExercises(s, TRAINING_STATE_COURSE2_FIRST + 1, TRAINING_STATE_COURSE2_LAST)) {
            StepTrainingState(s + 1);
        } else if (tutorial && s == TRAINING_STATE_COURSE2_END) {
            LeaveFirstMatchTutorial();
            return true;
        } else if (tutorial && s == TRAINING_STATE_TUTORIAL_INTRO) {
            GV_LOG_INFO("[CGSMatchPlaying] the first match starts with the training");
            StepTrainingState(TRAINING_STATE_COURSE1_INTRO);
        } else if (s == TRAINING_STATE_COURSE1_END || s == TRAINING_STATE_COURSE2_END) {
            FinishTrainingCourse(s);
            return true;
        }
    } else if (id == TRAINING_ID_CONTINUE && !pausing && device->IsTrainingStateDone()) {
        if (InExercises(s, TRAINING_STATE_COURSE1_INTRO, TRAINING_STATE_COURSE1_LAST) ||
            InExercises(s, TRAINING_STATE_COURSE2_INTRO, TRAINING_STATE_COURSE2_LAST))
            StepTrainingState(s + 1);
    }
    return false;
}

void CGSMatchPlaying::UpdateTraining()
{
    CAIManager* ai = AI();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!device)
        return;
    int id = GetTrainingTouchId();
    const unsigned keys = PressedTrainingKeys();
    const bool question = IsTutorialQuestionShown();
    if (question) {
        const int key = UpdateTutorialQuestionKeys(m_nTrainingKeys, keys);
        if (id < 0)
            id = key;
    } else {
        m_nQuestionPressed = 0;
    }
    CSoundManager* sound = m_pGame->GetSoundManager();
    CKeypad* keypad = m_pGame->GetKeypad(0);
    // Return or Space: closes the help, or steps on from a done drill as the next button does
    // (outside a replay, which the key skips); Backspace: the previous button.
    const bool confirmKey = !question && (keys & KeyboardControlBit(KEYBOARD_SKIP)) && !ai->IsReplaying();
    const bool previousKey = !question && (keys & KeyboardControlBit(KEYBOARD_PREVIOUS));

    // Escape and P pause whatever is shown. A touch on the pause corner pauses while the help is
    // closed; while it is open, the corner and the help's arrow close it instead.
    const bool closeTouch = m_nTrainingHelp && (id == TRAINING_ID_PAUSE || IsHelpArrowReleased());
    const bool pause =
        (CGameState::IsKeyPressed(kPauseKey) && !closeTouch) || (id == TRAINING_ID_PAUSE && !m_nTrainingHelp);

    if (m_nTrainingHelp) {
        if (closeTouch || confirmKey) {
            if (confirmKey && keypad)
                keypad->ClearPressed(KEY_SKIP);
            CloseTrainingHelp();
        }
    } else if (id == TRAINING_ID_HELP || m_nTipsState == 1) {
        m_nTrainingHelp = 1;
        if (sound)
            sound->PlaySFX(kSoundHelpOpen, 0, 0);
        GV_LOG_INFO("[CGSMatchPlaying] the training's help opens");
    } else {
        if (id < 0 && previousKey)
            id = TRAINING_ID_PREVIOUS;
        const int s = device->GetTrainingState();
        if (id < 0 && confirmKey && IsTrainingStateCompleted(s) && s != TRAINING_STATE_COURSE1_INTRO &&
            s != TRAINING_STATE_COURSE2_INTRO) {
            id = TRAINING_ID_NEXT;
            if (keypad)
                keypad->ClearPressed(KEY_SKIP);
        }
        // The training may end here (the course's end, or the first match's training left).
        if (PressTrainingButton(id, pause))
            return;
    }
    if (pause)
        PauseTraining();
    UpdateTrainingText();
}

void CGSMatchPlaying::FinishTrainingCourse(int state)
{
    if (CMyAchievement* achievement = m_pGame->GetAchievement()) {
        achievement->SetTrainingFinished(state == TRAINING_STATE_COURSE1_END ? 0 : 1, true);
        achievement->UpdateTraining();
        achievement->CheckStadiumPlayed();
    }
    if (CMenuFactory* factory = m_pApp->GetMenuFactory()) {
        factory->SetFactoryMode(FACTORY_MODE_NONE);
        factory->ChangeMenu(MENU_TRAINING, 0, 0);
    }
    m_pGame->SetGameState(CGameState::GS_MENU);
}

void CGSMatchPlaying::LeaveFirstMatchTutorial()
{
    CAIManager* ai = AI();
    CDevice* device = ai->GetDevice();
    CTeamManager* tm = ai->GetTeamManager();
    device->m_NewMatchInfo.aiType = device->InitTrainingState(AI_TYPE_NORMAL);
    m_pGame->SetGameMode(0);
    tm->GetTeam(1)->SetupPlayersAvailableStatus(AI_TYPE_NORMAL, device->m_iClient);
    if (CInputManager* inputs = ai->GetInputManager())
        inputs->CalculateInputCountOfTeam();
    tm->SetMatchState(MATCH_STATE_WALKON, tm->GetTeam(0), 0, 0);
    device->m_NewMatchInfo.tutorial = 0;
    for (int side = 0; side < 2; ++side) {
        tm->GetTeam(side)->m_iGoals = 0;
        tm->GetTeam(side)->m_iShootOutGoalIndex = -1;
    }
    // The real match that follows shows no training overlay and takes no training buttons.
    GV_LOG_INFO("[CGSMatchPlaying] the training ends: the first match begins");
    m_bTraining = 0;
    m_nTrainingHelp = 0;
    if (CTournament* tournament = m_pGame->GetTournament()) {
        tournament->SetFirstPlay(false);
        tournament->SaveSetting();
    }
}

void CGSMatchPlaying::RenderTrainingInterface()
{
    CAIManager* ai = AI();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CGraphics* g = m_pGame->GetGraphics();
    if (!device || !g || m_eState != STATE_RUNNING || ai->IsReplaying())
        return;
    CMenuFactory* factory = m_pApp->GetMenuFactory();
    ASprite* sprite = factory ? factory->GetMenuSprite(kMenuSpriteSlot, 0) : nullptr;
    CFont* titleFont = m_pGame->GetFont(1);
    CFont* textFont = m_pGame->GetFont(0);

    if (m_nTrainingHelp) {
        if (sprite)
            sprite->PaintAndUpdateCurrentAnimation(g, kHelpArrowAnimation, kHelpArrowX, kHelpArrowY, 0, 0, 0);
        return;
    }

    const int s = device->GetTrainingState();
    if (s == TRAINING_STATE_TUTORIAL_INTRO) {
        DrawTutorialQuestion(g);
        return;
    }
    // The caption reads on a panel of its own, not on the pitch.
    MenuStyle::Panel(g, kBoxX, kBoxY, kBoxWidth, kBoxHeight);
    if (sprite)
        sprite->PaintFrame(g, kFrameBox, kBoxX, kBoxY);
    const int title = s == TRAINING_STATE_TUTORIAL_INTRO ? kTitleTutorial
                      : s == TRAINING_STATE_COURSE1_END  ? kTitleCourse1End
                      : s == TRAINING_STATE_COURSE2_END  ? kTitleCourse2End
                                                         : kTitleBase + s;
    if (titleFont)
        titleFont->DrawString(g, StringInGame::GetText(title), kBoxX + 12, kBoxY + 6, CGraphics::LEFT | CGraphics::TOP);
    if (textFont && m_szTrainingText[0]) {
        textFont->InitPage(m_szTrainingText, kBoxWidth - 24);
        if (textFont->GetLineCount() < kCaptionMaxLines)
            textFont->DrawPage(g, m_szTrainingText, kBoxX + 12, kBoxY + 26, CGraphics::LEFT | CGraphics::TOP, 0);
    }

    const bool intro = s == TRAINING_STATE_COURSE1_INTRO || s == TRAINING_STATE_COURSE2_INTRO;
    const int boxRight = kBoxX + kBoxWidth;
    // Below the box: the previous and next buttons and, between them, the mark of a done drill
    // (on the title line it would cover the counter; an introduction has nothing done to mark).
    const int previous = sprite ? sprite->GetAnimFrame(2, 0) : 0, next = sprite ? sprite->GetAnimFrame(2, 1) : 0;
    const int buttonsTop = sprite ? ButtonTop(sprite, next, kNextButton) : kNextButton.y;
    if (sprite) {
        if (!intro && IsTrainingStateCompleted(s)) {
            const int between = (kPreviousButton.x + kPreviousButton.w + kNextButton.x) / 2;
            const int mark = sprite->GetAnimFrame(1, 0);
            sprite->PaintAndUpdateCurrentAnimation(g, 1, between - sprite->GetFrameWidth(mark) / 2, buttonsTop, 0, 0, 0);
        }
        if (!intro) {
            if (s != TRAINING_STATE_COURSE1_FIRST && s != TRAINING_STATE_COURSE2_FIRST)
                sprite->PaintFrame(g, previous, kPreviousButton.x, ButtonTop(sprite, previous, kPreviousButton));
            sprite->PaintFrame(g, next, kNextButton.x, buttonsTop);
        }
        sprite->PaintFrame(g, kFrameBoxEnd, boxRight, kBoxY);
    }
    if (!titleFont)
        return;
    if (intro) {
        // Under the box, where the buttons stand in a drill: the title line has no room beside a
        // long title.
        const char* kick = StringInGame::GetText(kTextKickToStart);
        titleFont->UpdateStringSize(kick, false);
        const int w = titleFont->GetStringWidth() + 16, h = titleFont->GetStringHeight() + 8;
        const int x = kBoxX + (kBoxWidth - w) / 2, y = kBoxY + kBoxHeight + 4;
        MenuStyle::Panel(g, x, y, w, h);
        titleFont->DrawString(g, kick, x + w / 2, y + h / 2, CGraphics::HCENTER | CGraphics::VCENTER);
        return;
    }
    if (s == TRAINING_STATE_COURSE1_END || s == TRAINING_STATE_COURSE2_END)
        return;
    int number = s;
    int total = 0;
    const int mode = m_pGame->GetGameMode();
    if (mode == AI_TYPE_COURSE_1) {
        number = s - 3;
        total = 7;
    } else if (mode == AI_TYPE_COURSE_2) {
        number = s > TRAINING_STATE_COURSE2_FIRST ? s - 12 : s - 11;
        total = 6;
    }
    char progress[24];
    std::snprintf(progress, sizeof progress, "%d/%d", number, total);
    titleFont->DrawString(g, progress, boxRight - 8, kBoxY + 6, CGraphics::RIGHT | CGraphics::TOP);
}

void CGSMatchPlaying::DrawTutorialQuestion(CGraphics* g)
{
    // As the game's other questions: a panel with its heading and the question, "No" in red and
    // "Yes" in green on the buttons where the touches land, the gold frame on the keyboard's answer.
    using namespace MenuStyle;
    CFont* heading = m_pGame->GetFont(FONT_BODY);
    CFont* body = m_pGame->GetFont(FONT_BUTTON);
    const TrainingRect& panel = kQuestionPanel;
    Panel(g, panel.x, panel.y, panel.w, panel.h);
    g->SetARGBColor(kTeal);
    g->FillRect(panel.x + 1, panel.y + 1, panel.w - 2, 3);
    if (heading)
        Text(g, heading, kTitleTutorial, panel.x + panel.w / 2, panel.y + 8, CGraphics::HCENTER | CGraphics::TOP, kGold);
    // The question between the heading and the answers, in the largest font it fits there.
    const int top = panel.y + 26, room = kPreviousButton.y - 4 - top, width = panel.w - 24;
    for (int f : {FONT_BODY, FONT_SMALL}) {
        CFont* font = m_pGame->GetFont(f);
        if (!font || !m_szTrainingText[0])
            continue;
        const int h = PageHeight(font, m_szTrainingText, width, 1);
        if (h <= room || f == FONT_SMALL) {
            Page(g, font, m_szTrainingText, panel.x + panel.w / 2, top + (room - h) / 2, width, CGraphics::HCENTER, 1,
                 kText);
            break;
        }
    }
    struct Answer {
        TrainingRect r;
        int id, text;
        uint32_t colour;
    };
    const Answer answers[2] = {{kPreviousButton, TRAINING_ID_PREVIOUS, kTextTutorialSkip, kRed},
                               {kNextButton, TRAINING_ID_NEXT, kTextTutorialStart, kGreen}};
    CTouchpad* touchpad = m_pGame->GetTouchpad();
    const bool down = touchpad && touchpad->IsPressed();
    const _TouchPoint p = touchpad ? touchpad->GetPosition() : _TouchPoint{};
    for (const Answer& a : answers) {
        AccentButton(g, a.r.x, a.r.y, a.r.w, a.r.h, a.colour, down && a.r.Contains(p.x, p.y));
        if (body)
            Label(g, body, StringInGame::GetText(a.text), a.r.x + a.r.w / 2, a.r.y + a.r.h / 2, a.r.w - 8, kText);
        if (a.id == m_nQuestionFocus)
            Focus(g, a.r.x, a.r.y, a.r.w, a.r.h);
    }
}
