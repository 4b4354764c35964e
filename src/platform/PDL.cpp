/*
 * Every call here that returns an int gives 0, whether it acted, was handed an unusable buffer or
 * does nothing, so the result tells a caller nothing.
 */
#include "platform/PDL.h"

#include "platform/Platform.h"

#include <cstdlib>
#include <cstring>

const char* PDL_LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The first non-empty variable decides alone: LC_ALL=C with LANG=de_DE gives an empty string,
    // not de_DE.
    const char* chosen = nullptr;
    if (lcAll && *lcAll)
        chosen = lcAll;
    else if (lcMessages && *lcMessages)
        chosen = lcMessages;
    else if (lang && *lang)
        chosen = lang;
    // "C" and "POSIX" name no language.
    if (!chosen || !std::strcmp(chosen, "C") || !std::strncmp(chosen, "C.", 2) || !std::strcmp(chosen, "POSIX"))
        return "";
    return chosen;
}

int PDL_GetLanguage(char* buffer, int bufferLen)
{
    if (!buffer || bufferLen <= 0)
        return 0;
    const char* language
        = PDL_LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    std::size_t n = std::strlen(language);
    // One byte is kept for the terminator: with bufferLen 3, "en_US" is cut to "en".
    if (n > std::size_t(bufferLen - 1))
        n = std::size_t(bufferLen - 1);
    std::memcpy(buffer, language, n);
    buffer[n] = 0;
    return 0;
}

int PDL_SetOrientation(int)
{
    return 0;
}

int PDL_ScreenTimeoutEnable(bool enable)
{
    CPlatform::EnableScreenSaver(enable);
    return 0;
}

int PDL_NotifyMusicPlaying(bool)
{
    return 0;
}

int PDL_SetFirewallPortStatus(int, bool)
{
    return 0;
}
