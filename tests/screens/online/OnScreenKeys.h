#pragma once
// The on-screen keyboard as the tests press it: where a key position's centre lies on the screen,
// and the positions of the keys that edit rather than type.
#include "screens/online/CustomControl.h"

namespace onlinekit {

// The centre of a key position of the keyboard's grid.
inline void KeyCentre(const CCustomKeyboard& keyboard, int index, int& x, int& y)
{
    x = keyboard.n_pos_x + (index % 10) * CCustomControl::KEY_WIDTH + CCustomControl::KEY_WIDTH / 2;
    y = keyboard.n_pos_y + (index / 10) * CCustomControl::KEY_HEIGHT + CCustomControl::KEY_HEIGHT / 2;
}

inline constexpr int kDelete = 38, kAccept = 48;

} // namespace onlinekit
