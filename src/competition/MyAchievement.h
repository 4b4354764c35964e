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
    // A training course (0 or 1) was finished; the counters that follow from it.
    void SetTrainingFinished(int course, bool finished)
    {
        if (course >= 0 && course < 2)
            m_bTrainingFinished[course] = finished;
    }
    bool IsTrainingFinished(int course) const { return course >= 0 && course < 2 && m_bTrainingFinished[course]; }
    void UpdateTraining() {}
    void CheckStadiumPlayed() {}

private:
    bool m_bTrainingFinished[2];
};
