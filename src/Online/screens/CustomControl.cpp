/*
 * Stores the edit-mode flag, zero at start; both handlers do nothing.
 */
#include "Online/screens/CustomControl.h"

unsigned char CCustomControl::s_bIsEditMode;

void CCustomControl::HandlerEvent(int, int, bool)
{
}

void CCustomControl::Render(CGraphics*)
{
}
