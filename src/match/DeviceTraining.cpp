// The training bookkeeping of the match context: which exercise is current, whether it is done,
// and the frame counts the ball and the players use to decide that it is.
#include "match/Device.h"

int CDevice::InitTrainingState(int type)
{
    m_iTrainingFrameCounter = 0;
    m_iNextTrainingState = 0;
    // An introduction counts as done: the player may step on at once.
    m_iTrainingDone = 1;
    switch (type) {
    case AI_TYPE_COURSE_2:
        m_iTrainingState = TRAINING_STATE_COURSE2_INTRO;
        return AI_TYPE_TRAINING;
    case AI_TYPE_TOUCHPAD:
        return AI_TYPE_TRAINING;
    case AI_TYPE_COURSE_1:
        m_iTrainingState = m_NewMatchInfo.tutorial ? TRAINING_STATE_TUTORIAL_INTRO : TRAINING_STATE_COURSE1_INTRO;
        return AI_TYPE_TRAINING;
    default:
        m_iTrainingState = TRAINING_STATE_NONE;
        return type;
    }
}

void CDevice::SetTrainingState(_TrainingState state)
{
    m_iTrainingState = state;
    m_iNextTrainingState = 0;
    m_iTrainingFrameCounter = 0;
    m_iWaitedTrainingState = 0;
    m_iTrainingDone = 0;
}

void CDevice::SetNextTrainingState(_TrainingState state)
{
    m_iNextTrainingState = state;
    m_iTrainingDone = 1;
    m_iTrainingFrameCounter = 0;
    m_iWaitedTrainingState = 0;
}

void CDevice::SwitchNextTrainingState()
{
    m_iTrainingState = m_iNextTrainingState;
    m_iNextTrainingState = 0;
    m_iTrainingDone = 0;
    m_iWaitedTrainingState = 0;
}

int CDevice::WaitTrainingStateComplete(_TrainingState state)
{
    if (m_iTrainingState != state || m_iTrainingDone)
        return 0;
    m_iWaitedTrainingState = state;
    ++m_iTrainingFrameCounter;
    return 1;
}

int CDevice::IsWaitingStateComplete(_TrainingState state, unsigned n)
{
    if (m_iTrainingState != state || m_iWaitedTrainingState != state || m_iTrainingDone ||
        unsigned(m_iTrainingFrameCounter) < n)
        return 0;
    m_iTrainingDone = 1;
    return 1;
}

int CDevice::IsTrainingStateComplete(_TrainingState state, unsigned n)
{
    if (m_iTrainingState != state || m_iTrainingDone)
        return 0;
    if (unsigned(m_iTrainingFrameCounter) < n) {
        ++m_iTrainingFrameCounter;
        return 0;
    }
    m_iTrainingDone = 1;
    return 1;
}

void CDevice::SetResult(int result)
{
    m_iTrainingResult = m_iTrainingResultArmed ? result : 0;
    SetTPStep(3);
}

void CDevice::SetTPStep(_TouchPadStep step)
{
    m_iTPStep = step;
    if (step == 0)
        m_iTrainingFrameCounter = 0;
}

void CDevice::SetNextTPStep()
{
    SetTPStep(m_iTPStep + 1);
}

// The tutorial's per-tick demonstrations belong to drills that nothing selects.
void CDevice::UpdateTPTraining() {}

void CDevice::InitializeTouchPadTraining(_TouchPadStep step)
{
    m_iTrainingFrameCounter = 0;
    m_iTPStep = step;
    m_iTrainingResultArmed = 0;
}
