#pragma once
// The online screens' way to the game: a play request (a friend's card, an accepted game
// invitation) leaves the online screens for the game's online multiplayer hub. The game lives
// above the screens, so it sets the hook at its start; without one (tests, tools) the request is
// only recorded in the log.
using AutoStartGameHook = void (*)(int mode, const char* partner);

// null removes the hook.
void SetAutoStartGameHook(AutoStartGameHook hook);
// mode 1 or 3: the user starts a match with the partner; 2: the user joins the partner's.
// false when no hook is set.
bool OnlineAutoStartGame(int mode, const char* partner);
