/*
 * Stands in for the stadium scene: Initialize logs an error, leaves the scene marked as not loaded
 * and returns 0, and the three draw steps do nothing.
 */
#include "match/view/PlayGround.h"

#include "platform/Log.h"

CPlayGround::CPlayGround() {}

CPlayGround::~CPlayGround() {}

int CPlayGround::Initialize(CM3DDevice2*, CGVCamera*, CM3DTextureManager*, int stadium, WEATHERPARTIAL_TYPE,
                            DAYNIGHT_TYPE)
{
    GV_LOG_ERROR("[CPlayGround] no art for stadium %d yet", stadium);
    m_bLoaded = false;
    return 0;
}

void CPlayGround::DrawPlayGround(bool) {}

void CPlayGround::DrawPlayGround_Step2() {}

void CPlayGround::DrawPlayGround_Step3(bool) {}
