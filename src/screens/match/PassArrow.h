#pragma once
// Who the pass-target arrow marks. Kept apart from the drawing so that the choice can be
// checked without a window.

class CPlayer;
struct _TeamShareStatus;

// The side the player plays in a match on this device alone: side 1 in an away competition
// match, else side 0.
int OfflineUserSide();

// The team-mate the arrow marks: the potential pass target of the local side's ball owner, on
// the pitch, while that side has no designated receiver yet; null when none.
const CPlayer* PassArrowTarget(const _TeamShareStatus& s, int localSide);
