#include "competition/Tournament.h"

static_assert(sizeof(CTournament::MainSetting) == 13, "the settings block is 13 bytes");

CTournament* CTournament::s_pTournament = nullptr;

CTournament::CTournament()
{
    s_pTournament = this;
    DefaultSetting();
}

CTournament::CTournament(const char* path)
    : m_strPath(std::string(path ? path : "") + "gvb_gvbsav.sav")
{
    s_pTournament = this;
    DefaultSetting();
}

CTournament::~CTournament()
{
    // Closing writes the save image back whole.
    m_Stream.Close();
    if (s_pTournament == this) s_pTournament = nullptr;
}

CTournament* CTournament::GetTournament()
{
    return s_pTournament;
}

void CTournament::DefaultSetting()
{
    m_Setting = MainSetting{-1, -1, -1, 2, 2, 2, 2, 0, 1, 1, 1, 0, 0};
    m_nDBVer = 127;
    m_nNewTeamUnlock = 0;
}

int CTournament::SaveStartUpCheck()
{
    // Interim: the database comes from the database pack whether or not a save exists, until
    // the save's own database block is read back.
    LoadDBFromPak();
    m_Stream.RequestMemory(kImageSize);
    if (m_Stream.Open(m_strPath.c_str(), FILE_OPEN_READ)) {
        m_Stream.SetPosition(4);
        m_nDBVer = m_Stream.ReadIntLE();
        m_nNewTeamUnlock = m_Stream.ReadIntLE();
        m_Stream.Read(&m_Setting, sizeof m_Setting);
        return 0;
    }
    if (!m_Stream.Open(m_strPath.c_str(), FILE_OPEN_CREATE))
        return 2;
    WriteHead();
    return 0;
}

void CTournament::SaveSetting()
{
    WriteHead();
}

void CTournament::WriteHead()
{
    m_Stream.SetPosition(0);
    m_Stream.WriteIntBE(7423135);
    m_Stream.WriteIntLE(m_nDBVer);
    m_Stream.WriteIntLE(m_nNewTeamUnlock);
    m_Stream.Write(&m_Setting, sizeof m_Setting);
}
