#include "match/player/PlayerShove.h"

#include "match/InterimTrace.h"

void CPlayerShove::ShoveAll() { InterimTrace::Note("shove"); }
