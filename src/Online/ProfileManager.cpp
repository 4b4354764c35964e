/*
 * Holds the pointer to the live component, null before one registers.
 */
#include "Online/ProfileManager.h"

CProfileManager* CProfileManager::s_pInstance;
