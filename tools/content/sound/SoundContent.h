#pragma once
// The sound generator's steps, open to the tests: reading the commentator's lines and turning a
// player-name call of the sound table into the words to speak.

#include "Speech.h"

#include <map>
#include <string>

class ContentContext;
struct DbWorld;

namespace snd {

// Lines of content/sound/commentary.txt: "file name | calm, lively or excited | words", '#'
// comments and blank lines allowed. False with the line number for a bad or repeated line.
bool ParseCommentary(const std::string& text, std::map<std::string, SpeechLine>& lines, std::string* error);

// "vfx_team_<pool>_<surname>" or the same with ".1".."5": the surname as the pool writes it.
// False when the pool or the surname is not in the database's world.
bool NameCallLine(const DbWorld& world, const std::string& fileName, SpeechLine* line, std::string* error);

// Writes every music and effect file into Sound/.
void GenerateSounds(ContentContext& ctx);

} // namespace snd
