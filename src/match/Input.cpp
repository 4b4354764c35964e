/*
 * Turns one controller's keypad state into key answers, directions and a pending dribble trick for
 * its footballer. Each UpdateInput call checks that the footballer has the ball in open play;
 * then, depending on whether the trick code is empty, it looks for a new trick or carries the
 * pending one on until it is replaced or dropped. The trick record lives here, while the
 * permission and cool-down live on the player, so those stay with the footballer when control
 * switches.
 */
#include "match/Input.h"

#include "engine/KeyBits.h"
#include "engine/Keypad.h"
#include "match/ActionPowerGuage.h"
#include "match/InputManager.h"
#include "match/MatchHost.h"
#include "match/MatchLink.h"
#include "match/TeamManager.h"
#include "match/VectorHelper.h"
#include "match/player/Player.h"

namespace {

constexpr unsigned kUp = KEY_UP, kLeft = KEY_LEFT, kRight = KEY_RIGHT, kDown = KEY_DOWN;
constexpr int kTrickHeld = KEY_TRICK_HOLD;  // the blank area held
constexpr int kTrickSwipe = KEY_TRICK_SWIPE; // the blank area swiped
constexpr int kTrickTap = KEY_TRICK_TAP;   // the blank area tapped
constexpr int kTrickFrames = 29;

IMatchLink* RunningMultiPlayerMatch(const CInputManager* manager)
{
    IMatchLink* mp = manager ? manager->MatchLink() : nullptr;
    return mp && mp->IsMatchRunning() ? mp : nullptr;
}

// States in which a ball carrier may start a trick.
bool IsTrickState(int state)
{
    switch (state) {
    case PLAYER_STATE_WAIT:
    case PLAYER_STATE_TRAP:
    case PLAYER_STATE_INERTIA:
    case PLAYER_STATE_TURNONWITHBALL:
    case PLAYER_STATE_RUNTOWITHBALL:
    case PLAYER_STATE_DRIBBLESIDE:
    case PLAYER_STATE_SPECIALDRIBBLE:
        return true;
    default:
        return false;
    }
}

} // namespace

CInput::CInput(CInputManager* manager, int kind, int index, int side, int)
    : m_iIndex(index)
    , m_iTeamID(side)
    , m_iInputKind(kind)
    , m_pManager(manager)
{
    // The local player reads the main keypad; a peer the keypad that takes its key words (none
    // for a peer without an id).
    IMatchHost* host = manager ? manager->GetHost() : nullptr;
    // A peer with an index of 0 or below gets no keypad, and every key test below then answers
    // false.
    if (host && (kind == 0 || index > 0))
        m_pKeypad = host->GetKeypad(kind == 0 ? 0 : index);
    m_pPowerGuage = new CActionPowerGuage();
    m_pPowerGuage->Initialize(this);
}

CInput::~CInput() { delete m_pPowerGuage; }

bool CInput::IsKeyPressed(int mask) const { return m_pKeypad && m_pKeypad->IsKeyPressed(mask); }
bool CInput::IsKeyHold(int mask) const { return m_pKeypad && m_pKeypad->IsKeyHold(mask); }
bool CInput::IsKeyReleased(int mask) const { return m_pKeypad && m_pKeypad->IsKeyReleased(mask); }
bool CInput::IsKeyDoublePressed(int mask) const { return m_pKeypad && m_pKeypad->IsKeyDoublePressed(mask); }
bool CInput::IsAnyKeyPressed() const { return m_pKeypad && m_pKeypad->IsAnyKeyPressed(); }
bool CInput::IsAnyKeyHold() const { return m_pKeypad && m_pKeypad->IsAnyKeyHold(); }
uint16_t CInput::GetActionCache() const { return m_pKeypad ? uint16_t(m_pKeypad->GetActionCache()) : uint16_t(0xFFFF); }
uint16_t CInput::GetDirectionCache() const { return m_pKeypad ? uint16_t(m_pKeypad->GetDirectionCache()) : uint16_t(0xFFFF); }

void CInput::ClearCache(int action, int direction)
{
    if (m_pKeypad)
        m_pKeypad->ClearCache(action == 1, direction == 1);
}

void CInput::SetAssociatePlayer(CPlayer* player)
{
    // Assigning the same footballer again must change nothing, or each repeat would reset the
    // gauge and send another switch message.
    if (player == m_pPlayer)
        return;
    m_pPlayer = player;
    // Set even when the new player is null; CInputManager counts an input for its side by this
    // flag, not by the player pointer.
    m_iSwitched = 1;
    m_pPowerGuage->ResetPower();
    IMatchLink* mp = RunningMultiPlayerMatch(m_pManager);
    if (mp && player) {
        if (MPPlayerInfo* info = mp->GetPlayerInfoByAID(m_iIndex))
            info->playerNumber = static_cast<unsigned char>(player->m_iIndex);
        mp->SendPlayerSwitchInfo();
    }
}

void CInput::ModifyTeamID(int side)
{
    // For a peer that left, the manager passes -1; the lookup below then finds no record and just
    // this copy changes.
    m_iTeamID = side;
    if (IMatchLink* mp = RunningMultiPlayerMatch(m_pManager))
        if (MPPlayerInfo* info = mp->GetPlayerInfoByAID(m_iIndex))
            info->team = static_cast<signed char>(side);
}

int CInput::GetDirection(unsigned bits)
{
    const bool up = bits & kUp, left = bits & kLeft, right = bits & kRight, down = bits & kDown;
    // Diagonals come before single keys, since up and right together would otherwise stop at up:
    // the pair gives 2, not 0. With opposite keys the earlier test wins, so up and down alone give
    // 0.
    if ((up && right) || (bits & KEY_UP_RIGHT))
        return 2;
    if ((down && right) || (bits & KEY_DOWN_RIGHT))
        return 6;
    if ((down && left) || (bits & KEY_DOWN_LEFT))
        return 10;
    if ((up && left) || (bits & KEY_UP_LEFT))
        return 14;
    if (up)
        return 0;
    if (right)
        return 4;
    if (down)
        return 8;
    if (left)
        return 12;
    return -1;
}

int CInput::GetHoldDirection() const { return m_pKeypad ? GetDirection(m_pKeypad->GetCurrentKeys()) : -1; }
int CInput::GetPressDirection() const { return m_pKeypad ? GetDirection(m_pKeypad->GetDoublePressedKeys()) : -1; }
int CInput::GetTwicePressDirection() const { return GetPressDirection(); }

int CInput::GetDribbleInputDir(unsigned short d, unsigned short facing)
{
    // In sixteenths of a turn, up to 1 step either way is ahead, 2 to 6 steps are a side, and what
    // is left, such as 8, is behind.
    int k = CVectorHelper::DirDiff(facing, d);
    if (k >= -1 && k <= 1)
        return 0;
    if (k >= 2 && k <= 6)
        return 2;
    if (k >= -6 && k <= -2)
        return 1;
    return 3;
}

void CInput::ClearSpecialDribble()
{
    // The release latch, and the player's permission and cool-down, are not part of this reset.
    m_nTrickCode = INPUT_TRICK_NONE;
    m_nTrickDir = 0;
    m_iTrickArmed = 0;
    m_iTrickSide = 0;
    m_nTrickConfirmed = 0;
    m_nTrickFrames = 0;
}

int CInput::GetMatchState() const
{
    if (m_pPlayer && m_pPlayer->m_pShareStatus)
        return m_pPlayer->m_pShareStatus->matchState;
    CTeamManager* tm = m_pManager ? m_pManager->m_pTeamManager : nullptr;
    return tm ? tm->GetMatchState() : 0;
}

void CInput::UpdateInput()
{
    CPlayer* p = m_pPlayer;
    // A tick that fails here leaves the trick record and the cool-down as they were, so a pending
    // trick's frame count stands still too.
    if (!p || !p->IsBallOwner() || GetMatchState() != MATCH_STATE_OPENPLAY || !IsTrickState(p->m_Status.state))
        return;
    const int facing = p->m_Status.direction;
    if (m_nTrickCode == INPUT_TRICK_NONE)
        UpdateNoTrick(facing);
    else
        UpdatePendingTrick(facing);

    // Counted down after detection: a cool-down of 1 still blocks a cross-over in this tick and is
    // 0 for the next.
    if (p->m_iTrickCoolDown > 0)
        --p->m_iTrickCoolDown;
    // Runs after detection, so a release can take back the permission UpdateNoTrick gave in the
    // same tick. A flip-flap keeps it.
    if (IsKeyReleased(kTrickTap | kTrickHeld | kTrickSwipe) && m_nTrickCode != INPUT_TRICK_FLIPFLAP)
        p->m_iTrickAllowed = 0;
}

void CInput::UpdateNoTrick(int facing)
{
    CPlayer* p = m_pPlayer;
    int d = GetHoldDirection();
    // A held direction counts just when it equals the facing; otherwise the double-pressed keys
    // decide. Facing 4 with right held gives 4; with up held and nothing double-pressed it gives
    // -1.
    if (d == -1 || d != facing)
        d = GetPressDirection();
    if (d != -1) {
        int s = GetDribbleInputDir(static_cast<unsigned short>(d), static_cast<unsigned short>(facing));
        // The blank area held with the stick ahead: a cross-over, when one may follow.
        if (IsKeyHold(kTrickHeld) && s == 0 && p->m_iTrickAllowed && p->m_iTrickCoolDown == 0) {
            m_nTrickCode = INPUT_TRICK_CROSSOVER;
            m_nTrickDir = static_cast<int16_t>(d);
        }
        // Starts a cross-over without needing the permission and then grants it, which lets the
        // test above start another once trickCount has passed 1.
        if ((IsKeyHold(kTrickHeld) || (IsKeyReleased(kTrickHeld) && p->m_Status.trickCount == 0)) && s == 0 &&
            p->m_Status.trickCount <= 1 && p->m_iTrickCoolDown == 0) {
            m_nTrickCode = INPUT_TRICK_CROSSOVER;
            m_nTrickDir = static_cast<int16_t>(d);
            p->m_iTrickAllowed = 1;
        }
    }
    // Later tests win: a swipe overwrites a cross-over found above, and a double tap below
    // overwrites both.
    if (IsKeyHold(kTrickSwipe)) {
        m_nTrickCode = INPUT_TRICK_ROULETTE;
        m_nTrickDir = -1;
        m_nTrickConfirmed = 1;
        m_nTrickFrames = 0;
        m_iTrickArmed = 0;
        m_iTrickSide = 0;
    }
    if (IsKeyDoublePressed(kTrickTap)) {
        m_nTrickCode = INPUT_TRICK_FLIPFLAP;
        m_nTrickDir = static_cast<int16_t>(d);
        m_nTrickConfirmed = 1;
        m_nTrickFrames = 0;
        m_iTrickArmed = 1;
        m_iTrickSide = GetDribbleInputDir(static_cast<unsigned short>(d), static_cast<unsigned short>(facing));
    }
}

void CInput::UpdatePendingTrick(int facing)
{
    // Letting go of the blank area with the latch set confirms the flip-flap, yet the branches
    // below still run: a kick key pressed in the same tick drops it again.
    if (m_iTrickReleaseLatch == 1 && !IsKeyHold(kTrickHeld) && m_nTrickCode == INPUT_TRICK_FLIPFLAP) {
        m_nTrickConfirmed = 1;
        m_nTrickFrames = 0;
        m_iTrickArmed = 0;
    }
    if (IsKeyHold(kTrickHeld)) {
        int d = GetPressDirection();
        if (d != -1) {
            int s = GetDribbleInputDir(static_cast<unsigned short>(d), static_cast<unsigned short>(facing));
            // The second step of a flip-flap goes to the other side of the first.
            if (m_nTrickCode == INPUT_TRICK_FLIPFLAP && m_iTrickArmed &&
                ((m_iTrickSide == 1 && s == 2) || (m_iTrickSide == 2 && s == 1)))
                m_nTrickConfirmed = 1;
        } else if (m_nTrickFrames > 4) {
            // The count is tested before it grows, so from 0 five ticks without a double-pressed
            // direction pass and the sixth drops the trick.
            m_nTrickCode = INPUT_TRICK_NONE;
        }
        ++m_nTrickFrames;
    } else if (IsKeyHold(kTrickSwipe)) {
        m_nTrickCode = INPUT_TRICK_ROULETTE;
        m_iTrickReleaseLatch = 0;
        m_nTrickDir = -1;
        m_iTrickSide = 0;
        m_nTrickConfirmed = 1;
        m_iTrickArmed = 0;
        m_nTrickFrames = 0;
    } else {
        // A pass, a long pass or a shot drops the trick, as does a flip-flap steered sideways.
        if (IsKeyPressed(KEY_LONG_PASS | KEY_PASS | KEY_SHOOT))
            m_nTrickCode = INPUT_TRICK_NONE;
        if (m_nTrickCode == INPUT_TRICK_FLIPFLAP) {
            int h = GetHoldDirection();
            if (h != -1) {
                // These ranges match sides 1 and 2 of GetDribbleInputDir; a direction held ahead
                // or behind keeps the flip-flap.
                int k = CVectorHelper::DirDiff(facing, h);
                if ((k >= 2 && k <= 6) || (k >= -6 && k <= -2))
                    m_nTrickCode = INPUT_TRICK_NONE;
            }
        }
        ++m_nTrickFrames;
        // Tested after the count grows: from 0, twenty-nine ticks pass and the thirtieth drops the
        // trick.
        if (m_nTrickFrames > kTrickFrames)
            m_nTrickCode = INPUT_TRICK_NONE;
    }
}
