#include "shell/Global.h"

#include "engine/FMath.h"
#include "engine/Font.h"
#include "engine/MemoryStream.h"
#include "engine/StringInGame.h"
#include "shell/Game.h"
#include "engine/Profile.h"

#include <cstdarg>
#include <cstring>

namespace {

CGlobal* g_pGlobal;

// Skin and hair colours of the player previews: five hair colours (black, dark brown, chestnut,
// blond, ginger), each a row of 11 shades from the deepest shadow to the brightest highlight.
const unsigned kSkinHairColor32_070604[CGlobal::kSkinHairColors] = {
    0xFF0E0C0B, 0xFF110E0D, 0xFF14110F, 0xFF161312, 0xFF191614, 0xFF1C1816, 0xFF1F1A18, 0xFF221D1A, 0xFF241F1D, 0xFF27221F, 0xFF2A2421,
    0xFF25180E, 0xFF2C1C11, 0xFF342114, 0xFF3B2617, 0xFF432A1A, 0xFF4A2F1D, 0xFF513420, 0xFF593823, 0xFF603D26, 0xFF684229, 0xFF6F462C,
    0xFF3E2512, 0xFF4A2C16, 0xFF563419, 0xFF623B1D, 0xFF6F4320, 0xFF7B4A24, 0xFF875128, 0xFF94592B, 0xFFA0602F, 0xFFAC6832, 0xFFB86F36,
    0xFF6C5835, 0xFF826A40, 0xFF977B4A, 0xFFAD8D55, 0xFFC29E5F, 0xFFD8B06A, 0xFFEEC275, 0xFFFFD37F, 0xFFFFE58A, 0xFFFFF694, 0xFFFFFF9F,
    0xFF58250F, 0xFF6A2C12, 0xFF7B3415, 0xFF8D3B18, 0xFF9E431B, 0xFFB04A1E, 0xFFC25121, 0xFFD35924, 0xFFE56027, 0xFFF6682A, 0xFFFF6F2D,
};

// Nothing in the program submits scores; the address is a setting that resolves nowhere.
const char kScoreEndpoint[] = "http://scores.goalvex.invalid/";

} // namespace

CGlobal::CGlobal(CGame* game)
    : m_nDebugValue(5)
    , m_nMenuValue(99)
    , m_pGame(game)
{
    m_pProfile = new CProfile();
    m_pBlock12 = new unsigned char[12];
    std::memcpy(m_SkinHairColor, kSkinHairColor32_070604, sizeof m_SkinHairColor);
    m_PitchCorner[0] = M3DXVector3(-8448, 0, -5376);
    m_PitchCorner[1] = M3DXVector3(-8448, 0, 5376);
    m_PitchCorner[2] = M3DXVector3(8448, 0, 5376);
    m_PitchCorner[3] = M3DXVector3(8448, 0, -5376);
    m_GoalCenter[0] = M3DXVector3(-8448, 0, 0);
    m_GoalCenter[1] = M3DXVector3(8448, 0, 0);
    m_pMath = new CFMath();
    static_assert(sizeof kScoreEndpoint <= kEndpointSize, "the endpoint fits its setting");
    std::memcpy(m_TextTable.m_szTextArea, kScoreEndpoint, sizeof kScoreEndpoint);
}

CGlobal::~CGlobal()
{
    // The texts loaded into this object's table go with it, whichever table is current (a
    // second game object, as tests make, may have made its own current meanwhile).
    CTextTable* current = ::GetTextTable();
    SetTextTable(&m_TextTable);
    StringInGame::Free();
    SetTextTable(current == &m_TextTable ? nullptr : current);
    delete[] m_pBlock12;
    delete m_pProfile;
    delete m_pMath;
    if (g_pGlobal == this)
        g_pGlobal = nullptr;
}

unsigned short* CGlobal::FormatMultiLanguageStr(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    unsigned short* out = VFormatMultiLanguageStr(m_TextTable, format, args);
    va_end(args);
    return out;
}

void CGlobal::InitMUILanguageStr()
{
    if (m_pGame)
        m_pGame->SetLanguageIndex(LANGUAGE_JAPANESE);
    StringInGame::Load(LANGUAGE_JAPANESE);
    const unsigned short* text = reinterpret_cast<const unsigned short*>(StringInGame::GetText(310));
    unsigned short* copy = reinterpret_cast<unsigned short*>(m_TextTable.m_szTextArea + CTextTable::COPIED_TEXT_OFFSET);
    const int units = (CTextTable::TEXT_AREA_SIZE - CTextTable::COPIED_TEXT_OFFSET) / 2;
    int i = 0;
    if (m_TextTable.m_bJapanese) {
        for (; i < units - 1 && text[i]; ++i)
            copy[i] = text[i];
    }
    copy[i] = 0;
}

void SetGlobal(CGlobal* global)
{
    g_pGlobal = global;
    if (global)
        SetTextTable(&global->GetTextTable());
}

CGlobal* GetGlobal()
{
    return g_pGlobal;
}


