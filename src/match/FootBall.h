#pragma once
// CFootBall: the match ball. Interim: only its position, which the crowd's chants follow; the
// match core's developer builds the ball's flight here.

#include "engine/m3d/M3DXVector.h"
#include "match/AIBase.h"

class CFootBall : public CAIBase {
public:
    CFootBall() {}
    virtual ~CFootBall() {}

    M3DXVector3 m_Position;
};
