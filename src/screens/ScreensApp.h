#pragma once
// IScreensApp: the application as the screens reach it. Beyond what every floor may ask of it
// (IGameApp), the screens reach the match camera, their own factory and the multiplayer session;
// the application interface below them names none of these.

#include "app/GameApp.h"
#include "link/net/MultiPlayerApp.h"

class CGVCamera;
class CMenuFactory;

class IScreensApp : public IGameApp, public IMultiPlayerApp {
public:
    // The match camera (the options screen and the in-match menus aim it).
    virtual CGVCamera* GetGVCamera() const = 0;
    // The screens' factory, built by the first game state; the application owns it from then on.
    virtual CMenuFactory* GetMenuFactory() const = 0;
    virtual void SetMenuFactory(CMenuFactory* factory) = 0;

protected:
    ~IScreensApp() = default;
};
