#pragma once
// The key bits: the one 32-bit word of controller keys that the keypad holds (CKeypad) and the
// match reads (CInput). The touch screen's zones and gestures set most of them, the keyboard
// outside a match and the skip key set the rest, and a multiplayer peer sends whole words. The
// values are those of the handset keypad the game was made for: its number keys 1..9 are the
// pad's eight directions around the centre key 5, which became the through pass. Every key mask
// of the program is spelt with these names; no other file writes a key bit as a number.
//
// A bit that one button gives in two situations has a name for each meaning, with the same
// value (the keypad cannot tell them apart; the match does, by who holds the ball).

// B, tapped: the short pass.
constexpr unsigned KEY_PASS = 0x1;
// The same bit at a throw-in: a shake of the phone (or the B key) throws.
constexpr unsigned KEY_THROW = KEY_PASS;
// The same bit outside a match: Return, Space or the B key confirm.
constexpr unsigned KEY_CONFIRM = KEY_PASS;

// The pad's eight directions (the arrow keys; two arrows give a diagonal).
constexpr unsigned KEY_UP_LEFT = 0x2;
constexpr unsigned KEY_UP = 0x4;
constexpr unsigned KEY_UP_RIGHT = 0x8;
constexpr unsigned KEY_LEFT = 0x10;
constexpr unsigned KEY_RIGHT = 0x40;
constexpr unsigned KEY_DOWN_LEFT = 0x80;
constexpr unsigned KEY_DOWN = 0x100;
constexpr unsigned KEY_DOWN_RIGHT = 0x200;

// B held: the through pass (the handset's centre key, between the directions).
constexpr unsigned KEY_THROUGH_PASS = 0x20;
// B swiped left: the long pass at full power.
constexpr unsigned KEY_FULL_LONG_PASS = 0x400;
// A, with the ball: the shot (charged while held).
constexpr unsigned KEY_SHOOT = 0x800;
// A, without the ball: the slide tackle. The same button, so the same bit as the shot.
constexpr unsigned KEY_SLIDE = KEY_SHOOT;
// A swiped up or down: the chipped shot.
constexpr unsigned KEY_CHIP = 0x1000;
// The blank area tapped (tapped twice: the flip-flap trick).
constexpr unsigned KEY_TRICK_TAP = 0x2000;
// The blank area held: the trick key.
constexpr unsigned KEY_TRICK_HOLD = 0x4000;
// The blank area swiped: the roulette trick.
constexpr unsigned KEY_TRICK_SWIPE = 0x8000;
// B swiped up or down (or held at a corner kick): the long pass or the cross.
constexpr unsigned KEY_LONG_PASS = 0x10000;
// The same bit without the ball: the call for a team-mate to press the ball carrier.
constexpr unsigned KEY_CALL_PRESS = KEY_LONG_PASS;
// The long-pass feint: the power gauge reads it; no touch or key gives it.
constexpr unsigned KEY_LONG_FEINT = 0x20000;
// The blank area tapped: switch the controlled player.
constexpr unsigned KEY_SWITCH_PLAYER = 0x80000;
// The pause corner (Escape or P): pause in a match; outside one the pause key of the screens.
constexpr unsigned KEY_PAUSE = 0x100000;
// B tapped: pressed twice in quick succession, the one-two.
constexpr unsigned KEY_ONE_TWO = 0x200000;
// The blank area touched while the other side has the ball: the keeper rushes out.
constexpr unsigned KEY_KEEPER_RUSH = 0x400000;
// The skill key: the players read it; the pad clears it with its directions and nothing sets it.
constexpr unsigned KEY_SKILL = 0x800000;
// The pad pushed to its rim (Shift with a direction), or the phone shaken: sprint.
constexpr unsigned KEY_SPRINT = 0x1000000;
// A bit of the key map that nothing sets or reads.
constexpr unsigned KEY_SPARE = 0x2000000;
// A swiped right: the shot feint.
constexpr unsigned KEY_SHOT_FEINT = 0x4000000;
// Return or Space in a match (no touch): skips the walk-on, scenes and replays.
constexpr unsigned KEY_SKIP = 0x8000000;

// Groups.
constexpr unsigned KEYS_DIRECTION =
    KEY_UP_LEFT | KEY_UP | KEY_UP_RIGHT | KEY_LEFT | KEY_RIGHT | KEY_DOWN_LEFT | KEY_DOWN | KEY_DOWN_RIGHT;
// Every gesture of the B button: without the ball, holding any of them presses the opponent.
constexpr unsigned KEYS_B_BUTTON = KEY_PASS | KEY_THROUGH_PASS | KEY_FULL_LONG_PASS | KEY_LONG_PASS;
// The low twenty bits (KEY_PASS .. KEY_SWITCH_PLAYER) are what "any key" means.
constexpr unsigned KEYS_ANY = (1u << 20) - 1;

static_assert(KEYS_DIRECTION == 0x3DE && KEYS_B_BUTTON == 0x10421 && KEYS_ANY == 0xFFFFF,
              "the key groups keep the handset's values");
