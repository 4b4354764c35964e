#pragma once
// Ids and small helpers several online pages share: texts of the online table (StringManager),
// the service's error and the lobby controller's states the pages wait on, and the pages' colours,
// anchors, hit tests and keys.
#include "engine/Graphics.h"
#include "platform/PlatformEvent.h"

// Texts of the online table.
constexpr int kTextError = 22;
constexpr int kTextConfirm = 38;
constexpr int kTextFriendRequest = 151;
constexpr int kTextYes = 163;
constexpr int kTextNo = 164;
constexpr int kTextVote = 170;
constexpr int kTextVotes = 171;
constexpr int kTextInformation = 240;

// The service's error for a text with characters it refuses.
constexpr int kErrBadCharacters = 67;

// The lobby controller's states while the hub refreshes its reputation and its messages.

constexpr unsigned kWhite = 0xffffffffu;
constexpr int kAnchorTopLeft = CGraphics::LEFT | CGraphics::TOP;

// rx <= x < rx + rw and ry <= y < ry + rh: the point is inside the area.
inline bool InsideArea(int x, int y, int rx, int ry, int rw, int rh)
{
    return x >= rx && x < rx + rw && y >= ry && y < ry + rh;
}

inline bool IsConfirmKey(int key)
{
    return key == GvKey::Return || key == GvKey::KeypadEnter;
}
