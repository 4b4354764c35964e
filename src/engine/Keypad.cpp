#include "engine/Keypad.h"

#include "platform/PlatformEvent.h"

CKeypad::CKeypad(CGame*)
{
}

unsigned CKeypad::KeyBits(int key)
{
    switch (key) {
    case GvKey::Left: return 0x10;
    case GvKey::Right: return 0x40;
    case GvKey::Up: return 0x4;
    case GvKey::Down: return 0x100;
    case GvKey::Return:
    case GvKey::KeypadEnter:
    case GvKey::Space: return 0x1;
    case GvKey::Escape: return 0x100000;
    default: return 0;
    }
}

void CKeypad::Update()
{
    m_nPrevious = m_nCurrent;
    m_nCurrent = m_nTouchWord | m_nKeyboard | m_nKeyboardLatch;
    m_nTouchWord = 0;
    m_nKeyboardLatch = 0;
    m_nReleased = m_nPrevious & ~m_nCurrent;
    m_nPressed = m_nCurrent & ~m_nPrevious;
}

void CKeypad::OperateKey(int bits, bool on)
{
    if (on)
        m_nTouchWord |= unsigned(bits);
    else
        m_nTouchWord &= ~unsigned(bits);
}

void CKeypad::KeyPressed(int key)
{
    unsigned bits = KeyBits(key);
    m_nKeyboard |= bits;
    m_nKeyboardLatch |= bits;
}

void CKeypad::KeyReleased(int key)
{
    m_nKeyboard &= ~KeyBits(key);
}
