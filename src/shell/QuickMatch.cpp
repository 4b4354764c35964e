/*
 * Turns a comma-separated key=value text into the settings of a friendly. Items are read in turn
 * into a local copy, which reaches the caller only after each item has parsed and
 * CheckComputerFriendly has accepted the whole, so a failure leaves the caller's settings
 * untouched and puts the reason in error.
 */
#include "shell/QuickMatch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

bool ParseQuickMatch(const char* text, ComputerFriendlySettings* settings, std::string* error)
{
    ComputerFriendlySettings s;
    const std::string all = text ? text : "";
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(',', at);
        if (end == std::string::npos)
            end = all.size();
        const std::string item = all.substr(at, end - at);
        // After the last item this is one past the size, which ends the loop.
        at = end + 1;
        if (item.empty())
            continue;
        const size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        errno = 0;
        char* stop = nullptr;
        const long v = std::strtol(value.c_str(), &stop, 10);
        // An item without '=' has an empty value and fails here; "4x" fails because strtol stops
        // at the x.
        if (value.empty() || *stop != '\0' || errno != 0 || v < 0 || v > 0x7FFFFFFF) {
            *error = "\"" + item + "\" is not key=number";
            return false;
        }
        if (key == "home")
            s.home = int(v);
        else if (key == "away")
            s.away = int(v);
        else if (key == "seed")
            s.seed = uint32_t(v);
        else if (key == "length")
            s.length = int(v);
        else if (key == "weather")
            s.weather = int(v);
        else if (key == "night")
            s.night = int(v);
        else if (key == "extra")
            s.extraTime = v != 0;
        else if (key == "penalties")
            s.penalties = v != 0;
        else if (key == "speed")
            s.speed = int(v);
        else {
            *error = "unknown setting \"" + key + "\"";
            return false;
        }
    }
    const char* why = nullptr;
    if (!CheckComputerFriendly(s, &why)) {
        *error = why;
        return false;
    }
    *settings = s;
    return true;
}
