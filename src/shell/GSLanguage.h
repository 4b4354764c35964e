#pragma once
// The first-start language choice (id 8), shown only when no language is known: the previous
// and next keys or a tap on a language cell select and apply a language at once; the confirm
// key, the confirm button or a tap on the selected cell confirm and move on to the splash.
// Its touch areas are screen 128 of the touch table.

#include "shell/ShellState.h"

class CGame;

class CGSLanguage : public CShellState {
public:
    static constexpr int kTouchScreen = 128;

    explicit CGSLanguage(CGame* game);

    void Update() override;
    void Render() override;

    int GetSelected() const { return m_nSelected; }
    bool IsConfirmed() const { return m_bConfirmed; }

private:
    void Select(int language);
    void Confirm();

    int m_nSelected;
    bool m_bConfirmed = false;
};
