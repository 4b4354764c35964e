#pragma once
// The match game state (id 2): loads a match in stages, runs it frame by frame and draws it.
// The application creates it when a screen asks for the match and deletes it when another state is
// entered; it uses the long-lived match managers of CAIManager without owning them.
// Interim: of loading, update and drawing only what the training drills and the multiplayer
// client's match flow need (GSMatchPlaying.cpp); the match presentation builds the rest. The
// training drills' own share (caption, buttons, overlay) is in GSMatchPlayingTraining.cpp.

#include "match/Device.h"
#include "app/GameState.h"

#include <cstdint>

class CAIManager;

class CGSMatchPlaying : public CGameState {
public:
    // Touch ids of the training overlay's areas.
    enum {
        TRAINING_ID_PAUSE = 0,
        TRAINING_ID_CONTINUE = 1,
        TRAINING_ID_HELP = 8,
        TRAINING_ID_PREVIOUS = 9,
        TRAINING_ID_NEXT = 10,
    };
    // The caption shown before any training state has chosen one.
    static constexpr int kDefaultTrainingText = 290;
    static constexpr int kTrainingTextSize = 256;

    explicit CGSMatchPlaying(IGameApp* game);
    ~CGSMatchPlaying() override;

    int InitiaState() override;
    int InitiaOthers() override;
    int InitiaSound() override;
    void Update() override;
    void Render() override;

    // Opens the in-match pause menu and pauses the match.
    void DoPause();
    // Restarts the instant replay that was playing.
    void StartReplay() {}
    bool IsReplayLocked() const { return m_bReplayLock != 0; }
    bool IsViewingSavedReplay() const { return m_bSavedReplay != 0; }

    // Training drills (GSMatchPlayingTraining.cpp).
    void UpdateTraining();
    void UpdateTrainingText();
    void RenderTrainingInterface();
    int UpdateTrainingTouch() { return 0; }
    bool IsTraining() const { return m_bTraining != 0; }
    int GetTrainingTextId() const { return m_nTrainingTextId; }
    const char* GetTrainingText() const { return m_szTrainingText; }
    bool IsTrainingStateCompleted(int state) const;
    bool IsTrainingHelpOpen() const { return m_nTrainingHelp != 0; }
    // The throw-in tip: 0 none, 1 showing, -1 dismissed.
    int GetTipsState() const { return m_nTipsState; }
    void SetTipsState(int state) { m_nTipsState = state; }
    // The first-match tutorial ends and the match goes on as a normal one (the confirm screen's
    // answer from the pause screen, and the tutorial's own skip).
    void LeaveFirstMatchTutorial();
    // Marks every training state done (the cheat panel).
    void CompleteAllTrainings()
    {
        for (uint8_t& done : m_TrainingCompleted)
            done = 1;
    }

private:
    CAIManager* AI() const;
    // The touch id the player released on a training button this frame, -1 none.
    int GetTrainingTouchId();
    void StepTrainingState(int state);
    void FinishTrainingCourse(int state);

    unsigned char m_bReplayLock;
    unsigned char m_bSavedReplay;
    // Interim: set when this state started the match (training matches only).
    uint8_t m_bMatchLoaded;

    uint8_t m_bTraining;
    int32_t m_nTrainingTextId;
    char m_szTrainingText[kTrainingTextSize];
    // One mark per training state, set once the state has been done.
    uint8_t m_TrainingCompleted[TRAINING_STATE_COUNT];
    // 0 closed, 1 open.
    int32_t m_nTrainingHelp;
    int32_t m_nTipsState;
};
