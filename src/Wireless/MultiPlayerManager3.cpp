#include "Wireless/MultiPlayerManager3.h"

int g_iMPOtherPauseTick;
CMultiPlayerManager3* CMultiPlayerManager3::s_pInstance;
