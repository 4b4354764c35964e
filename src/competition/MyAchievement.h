#pragma once
// The achievements record. Interim: records nothing until the competitions issue replaces it.

class CGame;

class CMyAchievement {
public:
    explicit CMyAchievement(CGame* game) : m_pGame(game) {}
    virtual ~CMyAchievement() {}
    void Initialize() {}
    void Load() {}

private:
    CGame* m_pGame;
};
