#pragma once
// The achievements record. Interim: records nothing until the competitions issue replaces it.

class CGame;
class CPlayer;

class CMyAchievement {
public:
    explicit CMyAchievement(CGame*) {}
    virtual ~CMyAchievement() {}
    void Initialize() {}
    void Load() {}
    // A goal by the user's side.
    void Goal(CPlayer*) {}
};
