#pragma once
// The online service's languages: the six language slots of the online screens (0 and 1
// English, 2 German, 3 French, 4 Italian, 5 Spanish), the slot of each game language, and the
// code the service is sent for a slot.

// The slot for a game language (0 English, 1 French, 2 Spanish, 3 Japanese, which the service
// does not offer and which therefore gets English); 0 for anything else.
int OnlineLanguageSlot(int gameLanguage);
// "EN", "EN", "DE", "FR", "IT", "ES" by slot; "EN" outside them.
const char* ServerLanguageCode(int slot);
