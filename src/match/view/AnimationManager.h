#pragma once
// The skinned player renderer with its replay ring. Interim: the replay ring's bookkeeping and
// the calls the match core makes, without drawing, until the match presentation issue
// replaces it.

#include "match/AIBase.h"

class CM3DTextureManager;

class CAnimationManager : public CAIBase {
public:
    static constexpr int kReplayFrames = 150;

    CAnimationManager();
    virtual ~CAnimationManager();

    int LoadMeshAndTexture(CM3DTextureManager*) { return 0; }
    void RenderAll(int) {}
    void RenderReplayAll() {}
    void RenderOffsideLine() {}
    void RenderFreeKickCircle() {}

    // Keeps the current frame in the ring.
    void StorageReplayInfo();
    int GetReplayWritePos() const { return m_nWritePos; }
    int GetStoredFrames() const { return m_nStored; }
    void StartReplay();
    void EndReplay() { m_bReplaying = false; }
    bool IsReplaying() const { return m_bReplaying; }
    void ForwardReplayCursor();
    int IsReplayCursorReachEnd() const { return m_nCursorLeft <= 0; }
    // Keeps the play just finished as a highlight.
    void SaveReplayInfo(int matchState) { m_nLastHighlightState = matchState; }
    int GetLastHighlightState() const { return m_nLastHighlightState; }

    void SetRefereeCardType(int type) { m_nRefereeCardType = type; }
    int GetRefereeCardType() const { return m_nRefereeCardType; }
    void BuildPlayerTexture() { ++m_nKitBuilds; }
    int GetKitBuilds() const { return m_nKitBuilds; }

private:
    int m_nWritePos;
    int m_nStored;
    int m_nCursorLeft;
    bool m_bReplaying;
    int m_nLastHighlightState;
    int m_nRefereeCardType;
    int m_nKitBuilds;
};
