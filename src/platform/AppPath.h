#pragma once
// The application path: the folder every data file of the game is opened in (the packs, the
// sounds, the save files), ending in "/". The entry unit sets it once from argv[0] before
// anything loads; the sound mixer and the application object read it. One per process, like the
// executable whose folder it is.

// Sets the path to argv0 up to and including its last "/"; without one, the directory of the
// running executable.
void setApplicationPath(const char* argv0);
const char* GetApplicationPath();
