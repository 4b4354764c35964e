#pragma once
// Stand-ins for the phone's platform library, used only through these calls: the device
// language comes from the locale, the screen time-out is the screen saver, and orientation,
// the music notice and firewall ports have no meaning on a desktop.

// Writes the device language ("en_US", ...) into buffer, at most bufferLen - 1 characters and a
// terminator; an empty string when the locale names none. Returns 0.
int PDL_GetLanguage(char* buffer, int bufferLen);
// The language from locale variables in their order of precedence (LC_ALL, LC_MESSAGES, LANG);
// separated from PDL_GetLanguage so the rule can be tested with any values.
const char* PDL_LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

int PDL_SetOrientation(int orientation);
int PDL_ScreenTimeoutEnable(bool enable);
int PDL_NotifyMusicPlaying(bool playing);
int PDL_SetFirewallPortStatus(int port, bool open);
