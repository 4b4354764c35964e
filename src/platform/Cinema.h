#pragma once
// Stand-in for the phone's full-screen video library. The desktop build has no film player:
// CIN_Init reports that it cannot play, so the intro film is skipped; the other calls are there
// for the caller's sequence and do nothing.

// True when films can be played.
bool CIN_Init();
// True when the named film could be loaded.
bool CIN_LoadCIN(const char* path);
void CIN_Play();
void CIN_Stop();
void CIN_DeInit();
