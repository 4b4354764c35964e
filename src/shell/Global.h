#pragma once
// The global data holder: the second process-wide object, created by the entry unit right after
// CGame and never deleted. It holds data many subsystems share that is no service of its own:
// the text table of the loaded text pack (with the Japanese names and the 16-bit format
// buffer), the frame profiler, the math tables and fixed pitch geometry.

#include "engine/TextTable.h"
#include "engine/m3d/M3DXVector.h"

class CFMath;
class CGame;
class CProfile;

class CGlobal {
public:
    static constexpr int kSkinHairColors = 55; // five rows of 11 colours
    static constexpr int kEndpointSize = 128;

    explicit CGlobal(CGame* game);
    ~CGlobal();
    CGlobal(const CGlobal&) = delete;
    CGlobal& operator=(const CGlobal&) = delete;

    // The Japanese formatter (FormatMultiLanguageStr of Font.h) into this holder's text table.
    unsigned short* FormatMultiLanguageStr(const char* format, ...);
    // Switches to Japanese and keeps a copy of the 16-bit text 310.
    void InitMUILanguageStr();

    CGame* GetGame() const { return m_pGame; }
    CProfile* GetProfile() const { return m_pProfile; }
    CFMath* GetMath() const { return m_pMath; }
    CTextTable& GetTextTable() { return m_TextTable; }
    unsigned short* GetFormatBuffer() { return m_TextTable.m_wFormatBuffer; }
    // The base address of a score-submission endpoint (a setting; nothing sends scores).
    const char* GetScoreEndpoint() const { return m_TextTable.m_szTextArea; }
    const unsigned* GetSkinHairColors() const { return m_SkinHairColor; }

    // Scratch values other subsystems keep here.
    int m_nBezierBestValue = 0;
    int m_nBezierBestIndex = 0;
    // A debug value the match's debug keys change (5), a spare (0), and a value the menus set
    // back to 99 when a competition is left.
    int m_nDebugValue;
    int m_nSpare = 0;
    int m_nMenuValue;
    // Pitch corners and goal centres in render units.
    M3DXVector3 m_PitchCorner[4];
    M3DXVector3 m_GoalCenter[2];

private:
    CGame* m_pGame;
    CProfile* m_pProfile;
    CTextTable m_TextTable{};
    unsigned char* m_pBlock12;
    unsigned m_SkinHairColor[kSkinHairColors] = {};
    void* m_pSpare[4] = {};
    CFMath* m_pMath;
};

void SetGlobal(CGlobal* global);
CGlobal* GetGlobal();
