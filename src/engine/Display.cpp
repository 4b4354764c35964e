#include "engine/Display.h"

CDisplay::CDisplay()
    : m_nDeviceOrientation(1)
{
}

CDisplay::~CDisplay()
{
}
