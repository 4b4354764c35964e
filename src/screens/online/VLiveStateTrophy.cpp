/*
 * Shows the player's trophies as a carousel of game covers, the one in front carrying a scrollable
 * grid of that game's trophies, with a detail box for a chosen one. Two lists run in parallel by
 * game index: m_games holds what the user owns, m_full every trophy the game offers. A loading
 * chain fills them with one request at a time: UpdateAnimation starts it, Advance asks, and the
 * reply handlers store the answer and call Advance again. Touch and keys change only the position,
 * scroll and cursor, which Paint reads afresh each frame, so drawing works on half-loaded data.
 */
#include "screens/online/VLiveStateTrophy.h"

#include "engine/ASprite.h"
#include "engine/GLImage.h"
#include "engine/Graphics.h"
#include "link/service/Base64.h"
#include "link/service/VXPlayerUser.h"
#include "platform/Log.h"
#include "platform/PlatformEvent.h"
#include "screens/online/CVLiveFont.h"
#include "screens/online/VLiveCommon.h"
#include "screens/online/VLiveWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The object owns its icon and its trophy array; the array must come from new[].
CVLiveGameInfo::~CVLiveGameInfo()
{
    delete icon;
    delete[] trophies;
}

// Takes ownership of a new[] array. The array held before is freed first, so the caller must hand
// over a different one. A null list forces the count to 0, so loops bounded by trophyCount never
// touch it.
void CVLiveGameInfo::SetTrophies(TrophyInfo* list, int count)
{
    delete[] trophies;
    trophies = list;
    trophyCount = list ? count : 0;
}

// Takes ownership of the picture. Handing in the one already held changes nothing; without that
// test it would be deleted and then kept.
void CVLiveGameInfo::SetIcon(CGLImage* picture)
{
    if (picture == icon)
        return;
    delete icon;
    icon = picture;
}

namespace {

// The tap area of the middle cover's grid and its cells.
constexpr int kGridLeft = 124, kGridRight = 347, kGridTop = 101, kGridBottom = 289;
// These sizes are shared by the tap test, the scroll limits and the drawing. Three rows of 60 make
// the 180 pixels that ClampScroll counts as one screenful.
constexpr int kCellWidth = 75, kRowHeight = 60;

// A picture from PNG bytes; null when they do not decode.
CGLImage* Picture(const std::string& bytes)
{
    if (bytes.empty())
        return nullptr;
    auto* picture = new CGLImage(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()));
    // The constructor reports a bad picture only through its state, so it is checked here and a
    // useless object is freed instead of being handed on.
    if (picture->IsNull() || picture->GetWidth() <= 0) {
        delete picture;
        return nullptr;
    }
    return picture;
}

// A cached picture by name, null when there is none or it does not decode.
CGLImage* CachedPicture(const char* name)
{
    // Treating an unreadable cache entry as absent makes Advance ask the service for the picture
    // again.
    CGLImage* picture = CVLiveState::LoadPicFromLocal(name);
    if (picture && (picture->IsNull() || picture->GetWidth() <= 0)) {
        delete picture;
        return nullptr;
    }
    return picture;
}

} // namespace

// Builds one entry per game in m_games, m_full and m_scroll, and all three must keep the same
// length and order. Name, score and cover icon live only in the m_games entry; the m_full entry
// gets just the id and later its trophy list. A negative game count or score is taken as 0, a
// missing name as empty text and a missing id as 0.
CVLiveStateTrophy::CVLiveStateTrophy(CVLiveScreenHandler* host)
    : CVLiveScreen(host, true)
{
    EnableGo(false);
    MessageBox();
    const int count = std::max(0, m_session.m_cv_user->getNumberUserGameList());
    for (int i = 0; i < count; ++i) {
        auto* game = new CVLiveGameInfo;
        const char* name = m_session.m_cv_user->getUserGameName(i);
        std::snprintf(game->name, sizeof game->name, "%s", name ? name : "");
        const char* id = m_session.m_cv_user->getUserGamePID(i);
        game->gameId = id ? std::atoi(id) : 0;
        game->score = std::max(0, m_session.m_cv_user->getUserGameTrophy(i));
        m_games.push_back(game);
        auto* full = new CVLiveGameInfo;
        full->gameId = game->gameId;
        m_full.push_back(full);
    }
    m_scroll.assign(m_games.size(), 0);
}

CVLiveStateTrophy::~CVLiveStateTrophy()
{
    for (CVLiveGameInfo* game : m_games)
        delete game;
    for (CVLiveGameInfo* game : m_full)
        delete game;
}

// A null list counts as empty, so this may be asked before the lists have arrived.
bool CVLiveStateTrophy::HasTheTrophy(const TrophyInfo* list, int count, int id)
{
    for (int i = 0; list && i < count; ++i)
        if (list[i].id == id)
            return true;
    return false;
}

// Rows of three needed for the game's full list, rounded up: 7 trophies give (7 + 2) / 3 = 3 rows.
// It is 0 until the list is loaded, and for an index out of range.
int CVLiveStateTrophy::GetPageLines(int game) const
{
    if (game < 0 || game >= GetGameCount())
        return 0;
    return (m_full[std::size_t(game)]->trophyCount + 2) / 3;
}

// Game 0 sits in the centre, even games at positive positions and odd ones at negative: slots -2,
// -1, 0, 1, 2 hold games 3, 1, 0, 2, 4. The division drops any part of a step, so the position
// should be a whole number of steps. Paint repeats this mapping for its slots and must be changed
// with it.
int CVLiveStateTrophy::GameAt(int position)
{
    const int q = position / kCoverStep;
    return q >= 0 ? 2 * q : -2 * q - 1;
}

// Turns a tap into an index in the full list, or -1 outside the grid. Scroll is zero or negative,
// so subtracting it moves the tap down into the list: x 200, y 170, scroll -60 gives row 130 / 60
// = 2 and column 77 / 75 = 1, cell 7. The cell may lie past the last trophy; Choose turns that
// down.
int CVLiveStateTrophy::TrophyAt(int x, int y, int scroll)
{
    // The third column ends at 347: a tap on the grid's last pixels names no fourth column.
    if (x < kGridLeft || x > kGridRight || y < kGridTop || y > kGridBottom)
        return -1;
    return 3 * ((y - scroll - 100) / kRowHeight) + (x - 123) / kCellWidth;
}

// The index must be valid, as it is not checked here.
bool CVLiveStateTrophy::Owns(int game, int trophyId) const
{
    const CVLiveGameInfo& own = *m_games[std::size_t(game)];
    return HasTheTrophy(own.trophies, own.trophyCount, trophyId);
}

// ---- the loading chain ---------------------------------------------------------------------------

void CVLiveStateTrophy::Next()
{
    ++m_nGameCursor;
    m_nTrophyCursor = 0;
}

// Runs the chain until a request is under way or all stages are done. Each stage goes through all
// games before the next begins, which relies on the stages being numbered in order with STAGE_DONE
// last. Pictures found in the cache need no request, so a single call can pass many of them.
void CVLiveStateTrophy::Advance()
{
    const int games = GetGameCount();
    while (!m_bWaiting && m_nStage != STAGE_DONE) {
        if (m_nGameCursor >= games) {
            // Past the last game the next stage starts again at the first game and trophy.
            m_nStage = static_cast<Stage>(m_nStage + 1);
            m_nGameCursor = 0;
            m_nTrophyCursor = 0;
            continue;
        }
        CVLiveGameInfo& game = *m_games[std::size_t(m_nGameCursor)];
        switch (m_nStage) {
        case STAGE_GAME_ICONS: {
            char name[32];
            std::snprintf(name, sizeof name, "Game-%d", game.gameId);
            if (!game.icon)
                game.icon = CachedPicture(name);
            if (game.icon) {
                Next();
            } else {
                // The flag is raised before the send, so an answer delivered within that call
                // would already be recognised as awaited.
                m_bWaiting = true;
                m_session.m_cv_user->sendGetGameIcon(game.gameId);
            }
            break;
        }
        case STAGE_OWN_LISTS:
            m_bWaiting = true;
            m_session.m_cv_user->sendGetUserGameTrophyList(game.gameId, m_session.m_cv_user->getUserName());
            break;
        case STAGE_FULL_LISTS:
            m_bWaiting = true;
            m_session.m_cv_user->sendGetGameTrophyList(game.gameId);
            break;
        case STAGE_TROPHY_ICONS: {
            // Only trophies the user owns are walked here, as the others are drawn with a common
            // picture. A game without any is passed over at once.
            if (m_nTrophyCursor >= game.trophyCount) {
                Next();
                break;
            }
            TrophyInfo& trophy = game.trophies[m_nTrophyCursor];
            char name[32];
            std::snprintf(name, sizeof name, "Trophy-%d", trophy.id);
            if (!trophy.icon)
                trophy.icon = CachedPicture(name);
            if (trophy.icon) {
                ++m_nTrophyCursor;
            } else {
                m_bWaiting = true;
                m_session.m_cv_user->sendGetTrophyIcon(trophy.id);
            }
            break;
        }
        default:
            break;
        }
    }
}

// Takes a reply only if the chain is waiting and its current stage asked for that function.
// Everything else goes to the base screen.
void CVLiveStateTrophy::OnRequestSuccess(int function, char* data, int length)
{
    const int games = GetGameCount();
    if (!m_bWaiting || m_nGameCursor >= games) {
        CVLiveScreen::OnRequestSuccess(function, data, length);
        return;
    }
    CVLiveGameInfo& game = *m_games[std::size_t(m_nGameCursor)];
    switch (function) {
    case FN_GAME_ICON: {
        if (m_nStage != STAGE_GAME_ICONS)
            break;
        // The picture is the icon field of the reply, in Base64.
        std::string bytes;
        // The picture is cached only once it has decoded, under the name Advance looks up, so a
        // bad one is never stored. Whether it decoded or not the chain moves on, so one broken
        // icon cannot stop the loading.
        if (Base64Decode(m_session.m_cv_user->getGameIcon(), bytes) && (game.icon = Picture(bytes)) != nullptr) {
            char name[32];
            std::snprintf(name, sizeof name, "Game-%d", game.gameId);
            SavePicToLocal(name, bytes.data(), static_cast<int>(bytes.size()));
        }
        m_bWaiting = false;
        Next();
        Advance();
        return;
    }
    case FN_USER_GAME_TROPHY_LIST:
    case FN_GAME_TROPHY_LIST: {
        const bool own = function == FN_USER_GAME_TROPHY_LIST;
        if (m_nStage != (own ? STAGE_OWN_LISTS : STAGE_FULL_LISTS))
            break;
        // The same reply format serves both requests: the user's list goes to the game's m_games
        // entry, the complete one to its m_full entry.
        CVLiveGameInfo& target = own ? game : *m_full[std::size_t(m_nGameCursor)];
        delete[] target.trophies;
        target.trophies = processTrophyList(data, length, target.trophyCount);
        m_bWaiting = false;
        Next();
        Advance();
        return;
    }
    case FN_TROPHY_ICON: {
        // The cursor is checked before it is used as an index into the user's list.
        if (m_nStage != STAGE_TROPHY_ICONS || m_nTrophyCursor >= game.trophyCount)
            break;
        TrophyInfo& trophy = game.trophies[m_nTrophyCursor];
        std::string bytes;
        // Here the reply body itself is the Base64 text. It comes with a length, so it is copied
        // into a string to give the decoder a terminated one.
        if (data && length > 0 && Base64Decode(std::string(data, std::size_t(length)).c_str(), bytes) &&
            (trophy.icon = Picture(bytes)) != nullptr) {
            char name[32];
            std::snprintf(name, sizeof name, "Trophy-%d", trophy.id);
            SavePicToLocal(name, bytes.data(), static_cast<int>(bytes.size()));
        }
        m_bWaiting = false;
        ++m_nTrophyCursor;
        Advance();
        return;
    }
    default:
        break;
    }
    CVLiveScreen::OnRequestSuccess(function, data, length);
}

// Failures of the chain's own requests are absorbed here and never reach the base screen. A
// missing picture or full list costs only that one item, and the chain goes on with the next.
void CVLiveStateTrophy::OnRequestFailure(int function, int code)
{
    if (m_bWaiting) {
        switch (function) {
        case FN_GAME_ICON:
            m_bWaiting = false;
            Next();
            Advance();
            return;
        case FN_TROPHY_ICON:
            m_bWaiting = false;
            ++m_nTrophyCursor;
            Advance();
            return;
        case FN_USER_GAME_TROPHY_LIST:
            // Without the user's own lists nothing more is worth asking: the screen shows what it has.
            m_bWaiting = false;
            m_nStage = STAGE_DONE;
            return;
        case FN_GAME_TROPHY_LIST:
            m_bWaiting = false;
            // The game's full list stays as it was, so its cover shows an empty grid.
            Next();
            Advance();
            return;
        default:
            break;
        }
    }
    CVLiveScreen::OnRequestFailure(function, code);
}

void CVLiveStateTrophy::UpdateAnimation()
{
    // Logs only when the view or the loaded state changes, not on every frame.
    if (m_nView != m_nLoggedView || (m_nStage == STAGE_DONE) != m_bLoggedDone) {
        m_nLoggedView = m_nView;
        m_bLoggedDone = m_nStage == STAGE_DONE;
        GV_LOG_INFO("[CVLiveStateTrophy] view %d%s", m_nView, m_bLoggedDone ? ", loaded" : "");
    }
    // The chain is started once, at the first frame rather than in the constructor; after that the
    // replies keep it going.
    if (!m_bStarted && !m_games.empty()) {
        m_bStarted = true;
        Advance();
    }
    CVLiveScreen::UpdateAnimation();
}

// ---- touch and keys --------------------------------------------------------------------------------

void CVLiveStateTrophy::ClampScroll(int game)
{
    if (game < 0 || game >= GetGameCount())
        return;
    const int rows = GetPageLines(game);
    int& scroll = m_scroll[std::size_t(game)];
    // Scroll runs from 0 at the top down to 180 - 60 * rows: five rows allow -120 to 0. With three
    // rows or fewer the lower limit is not negative, and the outer min brings the result to 0.
    scroll = std::min(0, std::max(scroll, 180 - kRowHeight * rows));
}

// Keeps the position between the outermost covers and sets the current game from it. Four games
// allow slots -2 to 1, five allow -2 to 2. With no games the position and m_nCurGame are both 0,
// which is why the users of m_nCurGame compare it with the game count first.
void CVLiveStateTrophy::SetPosition(int position)
{
    const int count = GetGameCount();
    const int low = -kCoverStep * (count / 2);
    const int high = kCoverStep * std::max(0, (count - 1) / 2);
    m_nPosition = std::clamp(position, low, high);
    m_nCurGame = GameAt(m_nPosition);
}

// Opens the detail view for a cell of the current game's full list. Callers may pass -1 or a cell
// past the end, from a tap in a gap or an unset cursor, and nothing happens then.
void CVLiveStateTrophy::Choose(int trophy)
{
    if (trophy < 0 || m_nCurGame >= GetGameCount())
        return;
    const CVLiveGameInfo& full = *m_full[std::size_t(m_nCurGame)];
    if (trophy >= full.trophyCount)
        return;
    m_nChosen = trophy;
    m_pMessageBox->SetTitle(full.trophies[trophy].name);
    m_pMessageBox->SetText("");
    m_nView = VIEW_DETAIL;
}

bool CVLiveStateTrophy::HandleEvent(const _event& e)
{
    // The detail view swallows all touches, and a press closes it. That press never sets m_bTouch,
    // so its release cannot open the trophy lying underneath.
    if (m_nView == VIEW_DETAIL) {
        if (e.phase == CTouchpad::PHASE_PRESSED)
            m_nView = VIEW_CAROUSEL;
        return true;
    }
    switch (e.phase) {
    case CTouchpad::PHASE_PRESSED:
        // Only a press inside this area starts a gesture; any other goes to the base screen.
        if (RectContains(_TouchRect{0, 0, 480, 290}, e.x, e.y)) {
            m_bTouch = true;
            m_bTap = true;
            m_nDownX = e.x;
            m_nDownY = m_nLastY = e.y;
            return true;
        }
        break;
    case CTouchpad::PHASE_HELD:
        if (!m_bTouch)
            break;
        // The first move of more than 2 pixels fixes the gesture until release and ends the chance
        // of a tap. It scrolls only if it is mainly vertical, lies over the grid and there are
        // more than three rows. Otherwise it turns the carousel, so a vertical stroke over a short
        // grid counts as a horizontal drag.
        if (!m_bHDrag && !m_bVDrag && (std::abs(e.x - m_nDownX) > 2 || std::abs(e.y - m_nDownY) > 2)) {
            m_bTap = false;
            if (std::abs(e.y - m_nDownY) > std::abs(e.x - m_nDownX) && RectContains(_TouchRect{117, 99, 250, 190}, e.x, e.y) &&
                GetPageLines(m_nCurGame) > 3)
                m_bVDrag = true;
            else
                m_bHDrag = true;
        }
        if (m_bHDrag) {
            // The drag is measured from the press and kept apart from m_nPosition until release;
            // Paint adds the two.
            m_nDrag = e.x - m_nDownX;
        } else if (m_bVDrag && m_nCurGame < GetGameCount()) {
            // Scrolling adds the change since the last event, so after pushing against an end the
            // list follows as soon as the finger turns back.
            m_scroll[std::size_t(m_nCurGame)] += e.y - m_nLastY;
            m_nLastY = e.y;
            ClampScroll(m_nCurGame);
        }
        break;
    case CTouchpad::PHASE_RELEASED:
        if (!m_bTouch)
            break;
        m_bTouch = false;
        if (m_bHDrag) {
            m_bHDrag = false;
            int p = m_nPosition + m_nDrag;
            // Snapped to the nearest cover, halves away from zero.
            const int half = kCoverStep / 2;
            // Integer division cuts towards zero, so negative values are mirrored to round alike:
            // 1.6 steps become 2 and -1.6 become -2. SetPosition then stops a drag past the last
            // cover.
            p = p >= 0 ? (p + half) / kCoverStep * kCoverStep : -((-p + half) / kCoverStep * kCoverStep);
            m_nDrag = 0;
            SetPosition(p);
            // The cursor is a cell of one game's grid and means nothing for another.
            m_nCursor = -1;
            return true;
        }
        if (m_bVDrag) {
            m_bVDrag = false;
            break;
        }
        // Reached only when the finger stayed within 2 pixels of the press on both axes.
        if (m_bTap && m_nCurGame < GetGameCount())
            Choose(TrophyAt(e.x, e.y, m_scroll[std::size_t(m_nCurGame)]));
        m_bTap = false;
        break;
    default:
        break;
    }
    return CVLiveScreen::HandleEvent(e);
}

// Example: cursor 10 is in row 3, whose top is 180. At scroll 0 that is beyond 120, the top of the
// third visible row, so scroll becomes -60. Going up, a row above the window is brought to its
// upper edge.
void CVLiveStateTrophy::FollowCursor()
{
    if (m_nCursor < 0 || m_nCurGame >= GetGameCount())
        return;
    // The row of the cursor is kept inside the three rows shown.
    const int top = (m_nCursor / 3) * kRowHeight;
    int& scroll = m_scroll[std::size_t(m_nCurGame)];
    if (top + scroll < 0)
        scroll = -top;
    else if (top + scroll > 2 * kRowHeight)
        scroll = 2 * kRowHeight - top;
    ClampScroll(m_nCurGame);
}

bool CVLiveStateTrophy::HandleKey(int key)
{
    // As with touches, the detail view takes all keys, and these four close it.
    if (m_nView == VIEW_DETAIL) {
        if (key == GvKey::Return || key == GvKey::KeypadEnter || key == GvKey::Escape || key == GvKey::Space)
            m_nView = VIEW_CAROUSEL;
        return true;
    }
    // The keyboard moves over the full list, so trophies not yet won can be chosen too.
    const int count = m_nCurGame < GetGameCount() ? m_full[std::size_t(m_nCurGame)]->trophyCount : 0;
    switch (key) {
    case GvKey::Left:
    case GvKey::Right: {
        const bool left = key == GvKey::Left;
        // Inside a row the cursor moves; past its ends the carousel turns to the next game.
        if (m_nCursor >= 0 && (left ? m_nCursor % 3 > 0 : m_nCursor % 3 < 2 && m_nCursor + 1 < count)) {
            m_nCursor += left ? -1 : 1;
            return true;
        }
        m_nCursor = -1;
        // Left raises the position, just as dragging to the right does, because covers at higher
        // positions stand further left.
        SetPosition(m_nPosition + (left ? kCoverStep : -kCoverStep));
        return true;
    }
    case GvKey::Down:
        // The first press puts the cursor on cell 0. Later ones go down a row only if a trophy
        // lies directly below: with 7 trophies, cell 5 stays, as cell 8 does not exist.
        if (m_nCursor < 0)
            m_nCursor = count > 0 ? 0 : -1;
        else if (m_nCursor + 3 < count)
            m_nCursor += 3;
        FollowCursor();
        return true;
    case GvKey::Up:
        // In the top row, or with no cursor yet, Up leaves it where it is.
        if (m_nCursor >= 3)
            m_nCursor -= 3;
        FollowCursor();
        return true;
    case GvKey::Return:
    case GvKey::KeypadEnter:
        Choose(m_nCursor);
        return true;
    default:
        return CVLiveScreen::HandleKey(key);
    }
}

// ---- drawing ---------------------------------------------------------------------------------------

void CVLiveStateTrophy::PaintWaiting(int x, int y)
{
    // Cycles through frames 15 to 22 with the frame counter, so the picture moves as long as it is
    // painted each frame.
    if (ASprite* box = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_TEXTBOX))
        box->PaintFrame(m_pHost->GetGraphics(), 15 + m_session.m_frameCount % 8, x, y);
}

// Draws one cover, e being its distance in pixels from the middle place. The contents are laid out
// flat from the left edge h, and the scale then shrinks the whole about the centre.
void CVLiveStateTrophy::PaintCover(int gameIndex, int e, bool middle)
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    const CVLiveGameInfo& game = *m_games[std::size_t(gameIndex)];
    const CVLiveGameInfo& full = *m_full[std::size_t(gameIndex)];
    // The cover turns away and recedes with its distance from the middle: a perspective of the
    // turn about the vertical axis, drawn as a squeeze and a scale about the cover's centre.
    const double depth = 400.0 + (std::abs(e) >> 2);
    // With e = 100 the depth is 425, so the scale is about 0.94. The turn is 20 degrees, which
    // squeezes the width by about 0.94 more, and the centre lands at 240 + 132 = 372.
    const double s = 400.0 / depth;
    const double squeeze = std::cos(e / 5.0 * M_PI / 180.0);
    // Side covers stand a little wider apart than their turn alone would put them, so each
    // shows enough of itself beside the middle one.
    const int centre = 240 + static_cast<int>(std::lround(e * s * 1.4));
    // Half the cover's width of 252. For the resting middle cover h is 114, and the fixed
    // coordinates of the tap area rest on that.
    const int h = centre - 126;
    const bool scaled = e != 0;
    g->SetARGBColor(0xffffffffu);
    if (scaled)
        g->BeginScale(static_cast<float>(s * squeeze), static_cast<float>(s), centre, 154);
    if (menu)
        menu->PaintFrame(g, 7, h, 20);
    if (game.icon)
        g->DrawRegion(game.icon, 0, 0, std::min(57, game.icon->GetWidth()), std::min(57, game.icon->GetHeight()), 0, h + 10, 30, 0);
    else
        PaintWaiting(h + 26, 42);
    if (CCVLiveFont* font = m_pHost->GetFont(4))
        font->DrawString(g, game.name, h + 90, 35, kAnchorTopLeft, 150);
    if (CCVLiveFont* font = m_pHost->GetFont(10)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", game.score);
        font->DrawString(g, text, h + 90, 70, kAnchorTopLeft);
        // The score is measured first, so the mark behind it moves along with the number of
        // digits.
        font->UpdateStringSizeEN(text);
        if (menu)
            menu->PaintFrame(g, 133, h + 90 + font->GetTextWidth() + 8, 68);
    }
    // Only the cover in front shows its grid: the others would show through it as noise.
    if (middle) {
        const int scroll = m_scroll[std::size_t(gameIndex)];
        // The clip is given in plain screen coordinates and is set only while the cover rests
        // unscaled in the middle.
        if (!scaled)
            g->SetClip(h, 100, 252, 185);
        for (int i = 0; i < full.trophyCount; ++i) {
            // These offsets must agree with TrophyAt: at rest the first icon covers x 140 to 187
            // and y 109 to 156, inside the cell whose taps start at 124 and 101.
            const int x = h + 35 + kCellWidth * (i % 3);
            const int y = kRowHeight * (i / 3) + scroll;
            // Skips rows wholly outside the grid. At scroll -120 the first row ends at 43, above
            // 100, and is left out.
            if (y + 109 > 285 || y + 109 + 54 < 100)
                continue;
            const TrophyInfo& trophy = full.trophies[i];
            const TrophyInfo* own = nullptr;
            for (int k = 0; k < game.trophyCount && !own; ++k)
                if (game.trophies[k].id == trophy.id)
                    own = &game.trophies[k];
            // An owned trophy shows its icon, or the waiting picture while it has none; one not
            // owned shows the common frame.
            if (own && own->icon)
                g->DrawRegion(own->icon, 0, 0, std::min(48, own->icon->GetWidth()), std::min(48, own->icon->GetHeight()), 0,
                              x - 9, y + 109, 0);
            else if (own)
                PaintWaiting(x + 3, y + 121);
            else if (menu)
                menu->PaintFrame(g, 223, x - 12, y + 109);
            // The keyboard frame appears only on a resting cover with no detail open. Two nested
            // rectangles make its border two pixels thick.
            if (e == 0 && i == m_nCursor && m_nView == VIEW_CAROUSEL) {
                g->SetARGBColor(0xfff2c230u);
                g->DrawRect(x - 14, y + 107, 57, 57);
                g->DrawRect(x - 13, y + 108, 55, 55);
                g->SetARGBColor(0xffffffffu);
            }
        }
        if (!scaled) {
            g->ResetClip();
            // Puts back the full-screen clip for whatever is painted next.
            g->SetClip(0, 0, 480, 320);
        }
        const int rows = GetPageLines(gameIndex);
        // More than three rows is also what keeps the divisor below above zero.
        if (full.trophyCount > 9 && menu && rows > 3) {
            // The thumb is the visible share of the 190 pixel track: five rows give 114. At scroll
            // -60 its top is 100 + 76 * 60 / 120 = 138, and at the lowest scroll, -120, it is 176,
            // so the thumb ends exactly at 290.
            const int thumb = 570 / rows;
            const int top = 100 + (190 - thumb) * (-scroll) / (kRowHeight * rows - 180);
            g->SetARGBColor(0x60ffffffu);
            g->FillRect(h + 237, 100, 6, 190);
            g->SetARGBColor(0xffffffffu);
            for (int k = 0; k < thumb / 10; ++k)
                menu->PaintFrame(g, 183, h + 237, top + 10 * k);
            // The thumb is made of pieces 10 pixels apart. For 114 the eleven whole ones leave 4
            // pixels, so a last piece is set flush with the lower end, overlapping the one before.
            if (thumb % 10)
                menu->PaintFrame(g, 183, h + 237, thumb + top - 10);
        }
    }
    if (!middle) {
        // Covers further back lie in the shade.
        g->SetARGBColor(0x700b1a33u);
        g->FillRect(h, 20, 252, 268);
        g->SetARGBColor(0xffffffffu);
    }
    if (scaled)
        g->EndScale();
}

void CVLiveStateTrophy::PaintDetail()
{
    CGraphics* g = m_pHost->GetGraphics();
    ASprite* menu = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_MENU);
    // The box goes first, since the icon, points and description are drawn on top of it.
    m_pMessageBox->Repaint(m_pHost);
    if (m_nCurGame >= GetGameCount())
        return;
    const CVLiveGameInfo& full = *m_full[std::size_t(m_nCurGame)];
    // The choice is checked again against the current list before it is used as an index.
    if (m_nChosen < 0 || m_nChosen >= full.trophyCount)
        return;
    const TrophyInfo& trophy = full.trophies[m_nChosen];
    const CVLiveGameInfo& game = *m_games[std::size_t(m_nCurGame)];
    const TrophyInfo* own = nullptr;
    for (int k = 0; k < game.trophyCount && !own; ++k)
        if (game.trophies[k].id == trophy.id)
            own = &game.trophies[k];
    g->SetARGBColor(0xffffffffu);
    if (own && own->icon)
        g->DrawRegion(own->icon, 0, 0, std::min(48, own->icon->GetWidth()), std::min(48, own->icon->GetHeight()), 0, 215, 121, 0);
    else if (own)
        PaintWaiting(228, 133);
    else if (menu)
        menu->PaintFrame(g, 223, 213, 118);
    if (CCVLiveFont* font = m_pHost->GetFont(10)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", trophy.points);
        font->DrawString(g, text, 240, 180, CGraphics::RIGHT | CGraphics::VCENTER);
    }
    if (menu)
        menu->PaintFrame(g, 133, 245, 170);
    if (CCVLiveFont* font = m_pHost->GetFont(6)) {
        const char* text = trophy.description ? trophy.description : "";
        font->InitPage(text, 190);
        font->DrawPage(g, text, 240, 212, CGraphics::HCENTER | CGraphics::VCENTER, 3);
    }
}

void CVLiveStateTrophy::Paint()
{
    CGraphics* g = m_pHost ? m_pHost->GetGraphics() : nullptr;
    if (!g)
        return;
    g->SetARGBColor(0xffffffffu);
    if (ASprite* bg = m_pHost->GetASprite(CVLiveScreenHandler::SPRITE_BG))
        bg->PaintFrame(g, 0, 0, 0);
    // Splits the position, drag included, into the nearest slot q and the rest r, at most half a
    // step either way. At -0.7 steps the division gives q = 0 and r = -0.7, which is corrected to
    // q = -1 and r = 0.3.
    const int p = m_nPosition + m_nDrag;
    int q = p / kCoverStep, r = p % kCoverStep;
    if (r < -kCoverStep / 2) {
        q -= 1;
        r += kCoverStep;
    } else if (r > kCoverStep / 2) {
        q += 1;
        r -= kCoverStep;
    }
    // Goes from the outermost covers inwards, so nearer ones overlap those behind and the middle
    // one lies on top.
    for (int a : {-3, 3, -2, 2, -1, 1, 0}) {
        const int s = q + a;
        const int game = s >= 0 ? 2 * s : -2 * s - 1;
        // Slots beyond the last game stay empty: with four games slot 2 would be game 4, which
        // does not exist.
        if (game < GetGameCount())
            PaintCover(game, r - kCoverStep * a, a == 0);
    }
    // The base screen is painted over the covers with the full clip, and the detail box last of
    // all.
    g->SetClip(0, 0, 480, 320);
    CVLiveScreen::Paint();
    if (m_nView == VIEW_DETAIL)
        PaintDetail();
}

