#pragma once
// A match world for the team tests: the match managers of MatchWorld with the built database
// pack loaded as the current database, so that teams load the real squads and formations.
#include "competition/DataBase.h"
#include "competition/Tournament.h"
#include "match/MatchWorld.h"

namespace gvtest {

class TeamWorld {
public:
    TeamWorld()
    {
        world.packs.Add(std::string(GV_GAME_DIR) + "/res_db.pak");
        loaded = db.LoadDBFromPak() != 0;
        // A first start would turn the first match into the tutorial.
        db.SetFirstPlay(false);
    }

    _NewMatchInfo& Record() { return world.Device()->m_NewMatchInfo; }
    // A normal single match of two teams at a difficulty, in its walk-on.
    void NewMatch(int home, int away, int difficulty = 2)
    {
        world.Device()->InitializeNewMatchInfo(nullptr);
        Record().teamId[0] = int16_t(home);
        Record().teamId[1] = int16_t(away);
        Record().difficulty = difficulty;
        world.Device()->NewMatch(0, 0);
    }

    MatchWorld world;
    CTournament db;
    bool loaded;
};

} // namespace gvtest
