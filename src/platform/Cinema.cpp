/*
 * Answers false to both queries; the remaining calls do nothing.
 */
#include "platform/Cinema.h"

bool CIN_Init()
{
    return false;
}

bool CIN_LoadCIN(const char*)
{
    return false;
}

void CIN_Play()
{
}

void CIN_Stop()
{
}

void CIN_DeInit()
{
}
