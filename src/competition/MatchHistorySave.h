#pragma once
// The match history "gvb_matchhistory.rec" (20 records of online matches). Interim: creates the
// file with an empty slot map when missing, until the competitions issue replaces it.

#include "engine/FileStream.h"

#include <string>

class CMatchHistorySave {
public:
    explicit CMatchHistorySave(const char* name);
    virtual ~CMatchHistorySave() {}

    void Initialize() {}
    int SaveStartUpCheck();

private:
    CFileStream m_Stream;
    std::string m_strName;
};
