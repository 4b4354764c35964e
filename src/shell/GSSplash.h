#pragma once
// The splash state (id 4): shows the splash picture for at least 61 frames while the news feed
// is fetched (when switched on) and the sound bank finishes loading, then enters the menus.

#include "app/GameState.h"

class CGame;

class ASprite;
class CGLImage;

class CGSSplash : public CGameState {
public:
    static constexpr int kMinFrames = 60;

    explicit CGSSplash(CGame* game);
    ~CGSSplash() override;

    int InitiaMatrix() override;
    int InitiaOthers() override;
    void Update() override;
    void Render() override;

    int GetCount() const { return m_nCount; }
    bool IsNewsFeedStarted() const { return m_bNewsFeedStarted; }

private:
    CGLImage* m_pImage = nullptr;
    ASprite* m_pInterface = nullptr;
    int m_nCount = 0;
    bool m_bNewsFeedStarted = false;
    bool m_bUpdated = false;
};
