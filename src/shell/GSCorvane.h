#pragma once
// The maker-logo state (id 10), the first of the run: shows the logo, builds the whole menu
// system and the fonts in its second frame, shows the legal notice, plays the intro film, then
// leaves for the language choice (no language known yet) or the splash.

#include "shell/ShellState.h"

class CGame;

class CGLImage;

class CGSCorvane : public CShellState {
public:
    static constexpr int kLogoFrames = 5;
    static constexpr int kFilmFrame = 120;
    static constexpr int kLeaveFrame = 122;

    explicit CGSCorvane(CGame* game);
    ~CGSCorvane() override;

    int InitiaMatrix() override;
    void Update() override;
    void Render() override;

    // Frames drawn so far.
    int GetCount() const { return m_nCount; }

private:
    void BuildMenuSystem();

    int m_nCount = 0;
    CGLImage* m_pLogo = nullptr;
};
