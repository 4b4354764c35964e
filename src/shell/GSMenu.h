#pragma once
// The two states that hand every frame to the menu factory: the menus (id 1) and the trophy
// room (id 12).

#include "shell/ShellState.h"

class CGame;

class CGSMenu : public CShellState {
public:
    explicit CGSMenu(CGame* game);

    int InitiaOthers() override;
    void Update() override;
    void Render() override;
};

class CGSTrophy : public CShellState {
public:
    explicit CGSTrophy(CGame* game);
    ~CGSTrophy() override;

    int InitiaState() override;
    int InitiaOthers() override;
    void Update() override;
    void Render() override;
};
