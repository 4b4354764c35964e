#pragma once
// The football world as written in content/db/: kit colours, nations, name pools and every team.
// Read by the database generator and by any other generator that needs team colours or names
// (kit textures, flags).
#include <string>
#include <vector>

struct DbColour {
    std::string name;
    int r = 0, g = 0, b = 0;
};

struct DbNation {
    std::string code;          // three letters; also the players' nationality mark
    std::string pool;          // name pool file
    std::string names[3] = {}; // English, French, Spanish
};

struct DbNamePool {
    std::string name;
    std::vector<std::string> first, last, single;
};

struct DbTeam {
    int id = 0;
    std::string names[3] = {}; // English, French, Spanish
    std::string abbr;
    std::string nation;        // nation code, "*" for everywhere
    int level = 0;
    int formation = 0, passStyle = 0, region = 0;
    int kitA = 0, kitASecond = 0, kitB = 0, kitBSecond = 0;
    int stadium = -1;          // -1: none
};

struct DbWorld {
    std::vector<DbColour> colours;
    std::vector<DbNation> nations;
    std::vector<DbNamePool> pools;
    std::vector<DbTeam> teams;     // index = team id

    const DbNation* FindNation(const std::string& code) const;
    const DbNamePool* FindPool(const std::string& name) const;
};

// Reads content/db/ under `sourceDir` (the content folder). On failure returns false with a message
// naming the file and line.
bool LoadDbWorld(const std::string& sourceDir, DbWorld* world, std::string* error);
