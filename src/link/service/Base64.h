#pragma once
// Base64 with the standard alphabet and '=' padding: the online client uses it for message
// titles and bodies, downloaded pictures and the lobby's game string.
#include <string>

std::string Base64Encode(const void* data, int length);
// Decodes; false for a text that is not Base64 (out is then empty). Blanks and line ends are
// skipped.
bool Base64Decode(const char* text, std::string& out);
