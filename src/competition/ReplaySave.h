#pragma once
// The replay store "gvb_replay.rec" (32 slots of saved highlights). Interim: creates the store
// and the upload copy when missing and keeps the store open, until the competitions issue
// replaces it.

#include "engine/FileStream.h"

#include <string>

class CReplaySave {
public:
    explicit CReplaySave(const char* name);
    virtual ~CReplaySave();

    void Initialize() {}
    void SaveStartUpCheck(const char* applicationPath);

private:
    CFileStream m_Stream;
    CFileStream m_UploadStream;
    std::string m_strName;
};
