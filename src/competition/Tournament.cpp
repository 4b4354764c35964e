#include "competition/Tournament.h"

#include "competition/BecomeLegend.h"
#include "competition/ChampionRuler.h"
#include "competition/ComposeMatchRuler.h"
#include "competition/CupRuler.h"
#include "competition/GVLeagueRuler.h"
#include "competition/LeagueRuler.h"
#include "competition/MasterLeague.h"
#include "competition/SaveVector.h"
#include "engine/MemoryStream.h"
#include "engine/RawFile.h"
#include "platform/Log.h"

#include <cstring>

static_assert(sizeof(CTournament::MainSetting) == 13, "the settings block is 13 bytes");
static_assert(CTournament::kUnlockOffset == 377801 && CTournament::kSnapshotOffset == 382213);
static_assert(CTournament::kRegionsBegin == 7174981);
static_assert(CTournament::kLayoutEnd <= CTournament::kImageSize, "the layout fits the image");

const int32_t CTournament::kMatcherBegin[CL_TYPE_COUNT] = {
    7174981, 7187252, 7200043, 7206326, 7209541, 7212756, 7215971, 7226606, 7237241,
    7247876, 7258511, 7267822, 7275873, 7286508, 7297143, 7307778, 7310273,
    7310273 + CTournament::kManagerCareerRoom,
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
      m_nNewTeamUnlock(0), m_SavedFlags(size_t(CL_TYPE_COUNT), 0), m_AchiveRecord{}, m_bSaveOnDisk(false)
{
    s_pTournament = this;
    DefaultSetting();
}

CTournament::~CTournament()
{
    DeleteRuler();
    // Closing writes the save image back whole (the stream reports a failed write).
    if (!m_Stream.Close())
        GV_LOG_ERROR("[CTournament] the progress of this session could not be written to %s", m_strPath.c_str());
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

void CTournament::DefaultRecords()
{
    DefaultSetting();
    m_Trophies.assign(size_t(kTrophyCount), STrophyInfo{0, 0, 0, 0});
    m_SavedFlags.assign(size_t(CL_TYPE_COUNT), 0);
    m_nDBVer = 127;
    m_nNewTeamUnlock = 0;
    m_AchiveRecord = AchievementRecord{};
}

int CTournament::SaveStartUpCheck()
{
    // The database of a new save comes from the database pack.
    LoadDBFromPak();
    m_Stream.RequestMemory(kImageSize);
    m_bSaveOnDisk = false;
    m_strSetAside.clear();
    const char* path = m_strPath.c_str();

    const int64_t size = CRawFile::FileSize(path);
    if (size == 0) {
        // The save is written whole at once: an empty one is damaged like any other, and kept.
        SetAside("it is empty");
    } else if (size > 0) {
        // A file of another size is not read at all: the image keeps its own size.
        std::string why = size != kImageSize                     ? CheckImage(size)
                          : m_Stream.Open(path, FILE_OPEN_READ) ? CheckImage(size)
                                                                 : "it cannot be read";
        if (why.empty()) {
            m_bSaveOnDisk = true;
            return 0;
        }
        SetAside(why);
    }

    if (!m_Stream.Open(path, FILE_OPEN_CREATE)) {
        GV_LOG_ERROR("[CTournament] the save %s cannot be created; the game runs on its defaults and its "
                     "progress is not kept",
                     path);
        // The image still works in memory, and each save point tries the disk again.
        m_Stream.isSaveFile(path);
        DefaultRecords();
        InitSave(m_Stream);
        return 2;
    }
    DefaultRecords();
    InitSave(m_Stream);
    // Written at once, so that no run leaves an empty or partial save behind.
    FlushSave();
    return 0;
}

std::string CTournament::CheckImage(int64_t fileSize)
{
    char why[160];
    if (fileSize != kImageSize) {
        std::snprintf(why, sizeof why, "it is %lld bytes long, not %d", static_cast<long long>(fileSize), kImageSize);
        return why;
    }
    m_Stream.SetPosition(0);
    const int32_t marker = m_Stream.ReadInt();
    if (marker != kSizeMarker) {
        std::snprintf(why, sizeof why, "its size marker is %d, not %d", marker, kSizeMarker);
        return why;
    }
    if (!Load()) return "its settings, trophies or database are damaged";
    return std::string();
}

void CTournament::SetAside(const std::string& why)
{
    // Kept under a name of its own, never over an earlier damaged save.
    const std::string aside = CRawFile::KeepAside(m_strPath);
    if (!aside.empty()) {
        m_strSetAside = aside;
        GV_LOG_ERROR("[CTournament] the save %s is damaged (%s): it is kept as %s and a new save is made",
                     m_strPath.c_str(), why.c_str(), aside.c_str());
    } else {
        GV_LOG_ERROR("[CTournament] the save %s is damaged (%s) and cannot be kept aside; a new save replaces it",
                     m_strPath.c_str(), why.c_str());
    }
    // The image held the damaged file: nothing of it may survive into the new save.
    DefaultRecords();
    LoadDBFromPak();
}

void CTournament::InitSave(CStream& stream)
{
    stream.SetPosition(0);
    WriteHead(stream);
    SaveDataBase(stream);
    SaveUnlockDataBase(stream);
    InitContextSave(stream);
}

void CTournament::InitContextSave(CStream& stream)
{
    // The snapshots, the ruler regions and the rest of the image are all zero in a new save.
    static const char zeros[65536] = {};
    stream.SetPosition(kSnapshotOffset);
    for (int32_t left = kImageSize - kSnapshotOffset; left > 0;) {
        const int32_t n = left < int32_t(sizeof zeros) ? left : int32_t(sizeof zeros);
        stream.Write(zeros, n);
        left -= n;
    }
}

int CTournament::Load()
{
    m_Stream.SetPosition(4);
    const int32_t version = m_Stream.ReadIntLE();
    const int32_t unlock = m_Stream.ReadIntLE();
    MainSetting setting;
    AchievementRecord record{};
    std::vector<STrophyInfo> trophies;
    std::vector<TournamentSaveInfo> flags;
    bool ok = m_Stream.Read(&setting, int32_t(sizeof setting)) == int32_t(sizeof setting) &&
              m_Stream.Read(&record, AchievementRecord::kSavedSize) == AchievementRecord::kSavedSize &&
              LoadVector(m_Stream, trophies, int(sizeof(STrophyInfo)), kTrophyCount) &&
              trophies.size() == size_t(kTrophyCount) &&
              LoadVector(m_Stream, flags, int(sizeof(TournamentSaveInfo)), CL_TYPE_COUNT) &&
              flags.size() == size_t(CL_TYPE_COUNT);
    for (TournamentSaveInfo f : flags) ok = ok && (f == 0 || f == 1);
    // The database blocks check their own counts and ids, and change nothing when damaged.
    ok = ok && m_Stream.GetPosition() == kEditedDataBaseOffset && LoadDataBase(m_Stream) &&
         LoadUnlockDataBase(m_Stream);
    if (!ok) {
        DefaultRecords();
        return 0;
    }
    m_nDBVer = version;
    m_nNewTeamUnlock = unlock;
    m_Setting = setting;
    m_AchiveRecord = record;
    m_Trophies.swap(trophies);
    m_SavedFlags.swap(flags);
    return 1;
}

int CTournament::Save()
{
    m_Stream.SetPosition(0);
    WriteHead(m_Stream);
    SaveDataBase(m_Stream);
    SaveUnlockDataBase(m_Stream);
    return 1;
}

void CTournament::SaveSetting()
{
    m_Stream.SetPosition(0);
    WriteHead(m_Stream);
}

int CTournament::FlushSave()
{
    m_bSaveOnDisk = m_Stream.FlushBuffer() != 0;
    if (!m_bSaveOnDisk)
        GV_LOG_ERROR("[CTournament] the save %s could not be written; the progress since the last save is not kept",
                     m_strPath.c_str());
    return m_bSaveOnDisk ? 1 : 0;
}

void CTournament::WriteHead(CStream& stream)
{
    stream.WriteInt(kSizeMarker);
    stream.WriteIntLE(m_nDBVer);
    stream.WriteIntLE(m_nNewTeamUnlock);
    stream.Write(&m_Setting, int32_t(sizeof m_Setting));
    stream.Write(&m_AchiveRecord, AchievementRecord::kSavedSize);
    SaveVector(stream, m_Trophies, int(sizeof(STrophyInfo)));
    SaveVector(stream, m_SavedFlags, int(sizeof(TournamentSaveInfo)));
}

void CTournament::WriteSavedFlags()
{
    m_Stream.SetPosition(kSavedFlagOffset);
    SaveVector(m_Stream, m_SavedFlags, int(sizeof(TournamentSaveInfo)));
}

void CTournament::ReloadEditedDataBase()
{
    m_Stream.SetPosition(kEditedDataBaseOffset);
    // An image that holds no database yet (no save opened) leaves the database as it is.
    LoadDataBase(m_Stream);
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
    // A new competition starts from the edited database, not from another competition's copy.
    ReloadEditedDataBase();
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
    return (type + 1 < CL_TYPE_COUNT ? kMatcherBegin[type + 1] : kLayoutEnd) - kMatcherBegin[type];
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
    // On disk, whole, before anyone says it is saved: a crash or a killed game keeps it.
    return SaveMatchRuler(m_Stream) && FlushSave() ? 1 : 0;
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
        if (HasSaved()) {
            GV_LOG_ERROR("[CTournament] the saved competition of kind %d is damaged; it cannot be resumed", m_nCurTourType);
            KeepDamagedCopy();
        } else
            GV_LOG_INFO("[CTournament] no competition of kind %d is saved", m_nCurTourType);
        DeleteRuler();
        return 0;
    }
    if (m_nCurTourType != CL_GV_LEAGUE && HasSaved()) {
        m_Stream.SetPosition(kSnapshotOffset + m_nCurTourType * kDataBaseBlockSize);
        // A competition never runs on a database that is not its own.
        if (!LoadDataBase(m_Stream)) {
            GV_LOG_ERROR("[CTournament] the database of the saved competition of kind %d is damaged; it cannot be "
                         "resumed",
                         m_nCurTourType);
            KeepDamagedCopy();
            DeleteRuler();
            ReloadEditedDataBase();
            return 0;
        }
    }
    return 1;
}

const std::string& CTournament::GetDamagedCopyPath(CL_TYPE type) const
{
    static const std::string kNone;
    return ValidKind(type) ? m_DamagedCopies[size_t(type)] : kNone;
}

void CTournament::KeepDamagedCopy()
{
    // The other kinds in the image are sound, so the file stays; a copy of the image as it was
    // read keeps the damaged competition before a new one can be saved over it.
    if (!ValidKind(m_nCurTourType) || !m_DamagedCopies[size_t(m_nCurTourType)].empty()) return;
    const std::string aside = CRawFile::AsideName(m_strPath);
    if (!CRawFile::ReplaceFile(aside.c_str(), m_Stream.GetImage(), m_Stream.GetLength(),
                               &m_Stream.GetWrittenBlocks())) {
        GV_LOG_ERROR("[CTournament] a copy of the damaged save could not be kept as %s", aside.c_str());
        return;
    }
    m_DamagedCopies[size_t(m_nCurTourType)] = aside;
    GV_LOG_ERROR("[CTournament] the save with the damaged competition of kind %d is kept as %s", m_nCurTourType,
                 aside.c_str());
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
    ReloadEditedDataBase();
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
