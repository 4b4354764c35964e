/*
 * Starts without kit textures and deletes any it holds on destruction.
 */
#include "match/view/AnimationManager.h"

CAnimationManager::CAnimationManager() {}

CAnimationManager::~CAnimationManager() { ReleaseKitTextures(); }
