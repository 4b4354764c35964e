/*
 * Keeps the application pointer without owning it; SetGameApp replaces it.
 */
#include "app/GameApp.h"

namespace {

IGameApp* g_pApp = nullptr;

} // namespace

IGameApp* GameApp() { return g_pApp; }

void SetGameApp(IGameApp* app) { g_pApp = app; }
