#pragma once
// Interim: the tournament object's database side only; the settings, trophies, competition save and
// rulers come with the tournament object itself.
// CTournament keeps everything the player's progress depends on and is the current IDataBase; the
// application object owns the one instance for the whole run.
#include "competition/EditedDataBase.h"

class CTournament : public CEditedDataBase {
public:
    CTournament();
    ~CTournament() override;

    // Interim: the instance registers itself until the application object hands it out.
    static CTournament* GetTournament();

private:
    static CTournament* s_pTournament;
};
