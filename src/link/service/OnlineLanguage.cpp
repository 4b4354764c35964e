#include "link/service/OnlineLanguage.h"

namespace {

// Game language -> online slot. Spanish is the service's Spanish (slot 5), not German.
const int kLangMap[6] = {0, 3, 5, 0, 4, 1};
const char* const LANG_FOR_SERVER[6] = {"EN", "EN", "DE", "FR", "IT", "ES"};

} // namespace

int OnlineLanguageSlot(int gameLanguage)
{
    return gameLanguage >= 0 && gameLanguage < 6 ? kLangMap[gameLanguage] : 0;
}

const char* ServerLanguageCode(int slot)
{
    return slot >= 0 && slot < 6 ? LANG_FOR_SERVER[slot] : LANG_FOR_SERVER[0];
}
