#include "competition/Tournament.h"

#include "competition/BecomeLegend.h"
#include "competition/ChampionRuler.h"
#include "competition/ComposeMatchRuler.h"
#include "competition/CupRuler.h"
#include "competition/GVLeagueRuler.h"
#include "competition/LeagueRuler.h"
#include "competition/MasterLeague.h"
#include "engine/MemoryStream.h"
#include "platform/Log.h"

#include <cstring>

static_assert(sizeof(CTournament::MainSetting) == 13, "the settings block is 13 bytes");

const int32_t CTournament::kMatcherBegin[CL_TYPE_COUNT] = {
    7174981, 7187252, 7200043, 7206326, 7209541, 7212756, 7215971, 7226606, 7237241,
    7247876, 7258511, 7267822, 7275873, 7286508, 7297143, 7307778, 7310273, 7353788,
};

namespace {

// The ball of each kind when its ruler chose none.
const int kDefaultBall[CL_TYPE_COUNT] = {9, 1, 6, 2, 3, 5, 4, 3, 6, 4, 5, 4, 6, 3, 6, 0, 0, 0};

bool ValidKind(int type) { return type >= 0 && type < CL_TYPE_COUNT; }

}  // namespace

CTournament* CTournament::s_pTournament = nullptr;

CTournament::CTournament() : CTournament(nullptr) {}

CTournament::CTournament(const char* path)
    : m_strPath(std::string(path ? path : "") + "gvb_gvbsav.sav"), m_nCurTourType(CL_NONE), m_bInTournament(0),
      m_pRuler(nullptr), m_Setting{}, m_Trophies(size_t(kTrophyCount), STrophyInfo{0, 0, 0, 0}), m_nDBVer(127),
      m_nNewTeamUnlock(0), m_SavedFlags(size_t(CL_TYPE_COUNT), 0), m_AchiveRecord{}
{
    s_pTournament = this;
    DefaultSetting();
}

CTournament::~CTournament()
{
    DeleteRuler();
    // Closing writes the save image back whole.
    m_Stream.Close();
    if (s_pTournament == this) s_pTournament = nullptr;
}

CBecomeLegendPlayer* CTournament::GetBaLHero()
{
    CBecomeLegend* career = m_nCurTourType == CL_PLAYER_CAREER ? dynamic_cast<CBecomeLegend*>(m_pRuler) : nullptr;
    return career ? &career->GetHero() : nullptr;
}

CTournament* CTournament::GetTournament()
{
    return s_pTournament;
}

IMatchRuler* CTournament::GetCurTournament()
{
    return s_pTournament ? s_pTournament->m_pRuler : nullptr;
}

CComposeMatchRuler* CTournament::GetComposeRuler()
{
    const CTournament* t = s_pTournament;
    if (!t || (t->m_nCurTourType != CL_MANAGER_CAREER && t->m_nCurTourType != CL_PLAYER_CAREER)) return nullptr;
    return dynamic_cast<CComposeMatchRuler*>(t->m_pRuler);
}

CMasterLeague* CTournament::GetMasterLeague()
{
    const CTournament* t = s_pTournament;
    return t && t->m_nCurTourType == CL_MANAGER_CAREER ? dynamic_cast<CMasterLeague*>(t->m_pRuler) : nullptr;
}

CBecomeLegend* CTournament::GetBecomeLegend()
{
    const CTournament* t = s_pTournament;
    return t && t->m_nCurTourType == CL_PLAYER_CAREER ? dynamic_cast<CBecomeLegend*>(t->m_pRuler) : nullptr;
}

CGVLeagueRuler* CTournament::GetGVLeague()
{
    const CTournament* t = s_pTournament;
    return t && t->m_nCurTourType == CL_GV_LEAGUE ? dynamic_cast<CGVLeagueRuler*>(t->m_pRuler) : nullptr;
}

void CTournament::DefaultSetting()
{
    m_Setting = MainSetting{-1, -1, -1, 2, 2, 2, 2, 0, 1, 1, 1, 0, 0};
}

// --- The save image ----------------------------------------------------------------------------

int CTournament::SaveStartUpCheck()
{
    // Interim: the database comes from the database pack whether or not a save exists, and only
    // the head is read back, until the save file lays out the whole image.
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
    m_Stream.WriteIntBE(kRegionsEnd);
    m_Stream.WriteIntLE(m_nDBVer);
    m_Stream.WriteIntLE(m_nNewTeamUnlock);
    m_Stream.Write(&m_Setting, sizeof m_Setting);
}

void CTournament::WriteSavedFlags()
{
    m_Stream.SetPosition(kSavedFlagOffset);
    m_Stream.WriteInt(int32_t(m_SavedFlags.size()));
    m_Stream.Write(m_SavedFlags.data(), int32_t(m_SavedFlags.size()));
}

// --- Competitions ------------------------------------------------------------------------------

void CTournament::EnterTournament(CL_TYPE type)
{
    m_nCurTourType = type;
    m_bInTournament = 1;
}

bool CTournament::HasSaved(CL_TYPE type) const
{
    return ValidKind(type) && m_SavedFlags[size_t(type)] != 0;
}

void CTournament::DeleteRuler()
{
    delete m_pRuler;
    m_pRuler = nullptr;
}

void CTournament::CreateTypeTournament(CL_TYPE type)
{
    if (!ValidKind(type)) return;
    switch (type) {
    case CL_CHAMPIONS_CUP:
        m_pRuler = new CChampionRuler;
        break;
    case CL_GV_LEAGUE:
        m_pRuler = new CGVLeagueRuler;
        break;
    case CL_MANAGER_CAREER:
        m_pRuler = new CMasterLeague;
        break;
    case CL_PLAYER_CAREER:
        m_pRuler = new CBecomeLegend;
        break;
    default:
        if (type <= CL_AFRICA_CUP)
            m_pRuler = new CCupRuler;
        else
            m_pRuler = new CLeagueRuler;
        break;
    }
}

void CTournament::NewTournament()
{
    DeleteRuler();
    CreateTypeTournament(CL_TYPE(m_nCurTourType));
    // Interim: a new competition starts from the edited database as it is in memory until the
    // save image holds the edited database to reload.
}

void CTournament::InitTournament(uint16_t team)
{
    if (!m_pRuler) return;
    if (m_nCurTourType >= CL_LEAGUE_ENGLAND && m_nCurTourType <= CL_LEAGUE_BRAZIL) {
        if (CLeagueRuler* league = dynamic_cast<CLeagueRuler*>(m_pRuler))
            league->InitWithTrue(team, CL_TYPE(m_nCurTourType));
        return;
    }
    m_pRuler->InitTeams(team, CL_TYPE(m_nCurTourType));
}

void CTournament::InitTournament(const std::vector<uint16_t>& teams, uint16_t team)
{
    if (m_pRuler) m_pRuler->InitTeams(teams, team, CL_TYPE(m_nCurTourType));
}

int CTournament::GetMatcherBegin() const
{
    return ValidKind(m_nCurTourType) ? kMatcherBegin[m_nCurTourType] : 0;
}

int CTournament::GetMatcherRoom(CL_TYPE type)
{
    if (!ValidKind(type)) return 0;
    return (type + 1 < CL_TYPE_COUNT ? kMatcherBegin[type + 1] : kRegionsEnd) - kMatcherBegin[type];
}

int CTournament::SaveMatchRuler(CStream& stream)
{
    const int begin = GetMatcherBegin();
    if (!m_pRuler || begin == 0) return 0;
    // Written aside first: a state that outgrows its room must not spill into the next kind's.
    CMemoryStream state(1);
    if (!m_pRuler->Save(state)) return 0;
    const int room = GetMatcherRoom(CL_TYPE(m_nCurTourType));
    if (state.GetLength() > room) {
        GV_LOG_ERROR("[CTournament] the state of competition kind %d takes %d bytes, its save region holds %d; not saved",
                     m_nCurTourType, int(state.GetLength()), room);
        return 0;
    }
    stream.SetPosition(begin);
    return stream.Write(state.GetBuffer(), state.GetLength()) == state.GetLength() ? 1 : 0;
}

int CTournament::LoadMatchRuler(CStream& stream)
{
    const int begin = GetMatcherBegin();
    if (!m_pRuler || begin == 0) return 0;
    stream.SetPosition(begin);
    return m_pRuler->Load(stream);
}

int CTournament::SaveTournament()
{
    if (!ValidKind(m_nCurTourType) || !m_pRuler) return 0;
    const size_t kind = size_t(m_nCurTourType);
    // A cup or league keeps the database as it was when first saved; the careers change it and
    // keep it current; the GV league plays on the edited database.
    const bool snapshot = m_nCurTourType != CL_GV_LEAGUE &&
                          (m_SavedFlags[kind] == 0 || m_nCurTourType == CL_MANAGER_CAREER ||
                           m_nCurTourType == CL_PLAYER_CAREER);
    if (snapshot) {
        m_Stream.SetPosition(kSnapshotOffset + int32_t(kind) * kDataBaseBlockSize);
        SaveDataBase(m_Stream);
    }
    if (m_SavedFlags[kind] == 0) {
        m_SavedFlags[kind] = 1;
        WriteSavedFlags();
    }
    return SaveMatchRuler(m_Stream);
}

int CTournament::AutoSaveTournament()
{
    return m_pRuler && m_pRuler->GetAutoSave() ? SaveTournament() : 0;
}

int CTournament::LoadTournament()
{
    DeleteRuler();
    CreateTypeTournament(CL_TYPE(m_nCurTourType));
    if (!m_pRuler) return 0;
    // The state first: a damaged one leaves the edited database alone.
    if (!LoadMatchRuler(m_Stream)) {
        if (HasSaved())
            GV_LOG_ERROR("[CTournament] the saved competition of kind %d is damaged; it cannot be resumed", m_nCurTourType);
        else
            GV_LOG_INFO("[CTournament] no competition of kind %d is saved", m_nCurTourType);
        DeleteRuler();
        return 0;
    }
    if (m_nCurTourType != CL_GV_LEAGUE && HasSaved()) {
        m_Stream.SetPosition(kSnapshotOffset + m_nCurTourType * kDataBaseBlockSize);
        LoadDataBase(m_Stream);
    }
    return 1;
}

void CTournament::ClearSaved(CL_TYPE type)
{
    if (!ValidKind(type)) return;
    m_SavedFlags[size_t(type)] = 0;
    WriteSavedFlags();
}

void CTournament::ExitTournament()
{
    m_nCurTourType = CL_NONE;
    m_bInTournament = 0;
    DeleteRuler();
    // Interim: the edited database stays as it is in memory until the save image holds the
    // edited database to restore.
}

int CTournament::GetBallType() const
{
    if (m_pRuler && m_pRuler->GetBallType() != -1) return m_pRuler->GetBallType();
    return ValidKind(m_nCurTourType) ? kDefaultBall[m_nCurTourType] : 0;
}

// --- Trophies ----------------------------------------------------------------------------------

void CTournament::SetTrophy(int id, STrophyInfo info)
{
    if (id < 0 || id >= kTrophyCount) return;
    info.won = 1;
    m_Trophies[size_t(id)] = info;
}

bool CTournament::HasTrophy(int id) const
{
    return id >= 0 && id < kTrophyCount && m_Trophies[size_t(id)].won != 0;
}

STrophyInfo CTournament::GetTrophyInfo(int id) const
{
    return id >= 0 && id < kTrophyCount ? m_Trophies[size_t(id)] : STrophyInfo{0, 0, 0, 0};
}
