#include "competition/Tournament.h"

CTournament* CTournament::s_pTournament = nullptr;

CTournament::CTournament()
{
    s_pTournament = this;
}

CTournament::~CTournament()
{
    if (s_pTournament == this) s_pTournament = nullptr;
}

CTournament* CTournament::GetTournament()
{
    return s_pTournament;
}
