#pragma once
// CTournament keeps everything the player's progress depends on: the settings, the trophies, the
// database version and new-team unlock, the edited team and player database (it is the current
// IDataBase), the competition save and the ruler of the competition being played. The
// application object creates the one instance at start-up and keeps it to the exit; the instance
// registers itself so that the layers below the application reach it through GetTournament().
//
// A competition runs as: EnterTournament(kind); NewTournament() then InitTournament(...) for a
// new one, or LoadTournament() to resume; rounds through the ruler (GetCurTournament());
// SaveTournament() or AutoSaveTournament() after results; ExitTournament() when the player
// leaves it.
#include "competition/AchievementRecord.h"
#include "competition/CLType.h"
#include "competition/EditedDataBase.h"
#include "engine/FileStream.h"

#include <cstdint>
#include <string>
#include <vector>

class IMatchRuler;
class CComposeMatchRuler;
class CMasterLeague;
class CBecomeLegend;
class CGVLeagueRuler;

// A trophy: won flag (1 once won), the winning team, the match length and difficulty of the run.
struct STrophyInfo {
    uint8_t won = 0;
    uint8_t teamId = 0;
    uint8_t timeType = 0;
    uint8_t difficulty = 0;
};
static_assert(sizeof(STrophyInfo) == 4, "a trophy is 4 bytes");


class CTournament : public CEditedDataBase {
public:
    // The settings block: 13 signed bytes; -1 means nothing chosen yet.
    struct MainSetting {
        signed char timeType = 0;
        signed char difficulty = 0;
        signed char language = 0;
        signed char reserved = 0;
        signed char music = 0;
        signed char voice = 0;
        signed char sfx = 0;
        signed char floatPad = 0;
        signed char orientation = 0;
        signed char rssFeed = 0;
        signed char firstPlay = 0;
        signed char playerSwitch = 0;
        signed char shakeSprint = 0;
    };
    // Per competition kind: whether the save holds a competition of it.
    typedef signed char TournamentSaveInfo;

    // The competition save "gvb_gvbsav.sav": one image of kImageSize bytes, its layout fixed.
    static constexpr int kImageSize = 0x800000;
    // The first four bytes of every save (big-endian).
    static constexpr int kSizeMarker = 7423135;
    static constexpr int kSettingOffset = 12;
    static constexpr int kAchievementOffset = 25;
    static constexpr int kTrophyCount = 23;
    static constexpr int kTrophyOffset = 307;
    static constexpr int kSavedFlagOffset = 403;
    static constexpr int kEditedDataBaseOffset = 425;
    static constexpr int kUnlockOffset = kEditedDataBaseOffset + kDataBaseBlockSize;
    static constexpr int kSnapshotOffset = kUnlockOffset + kUnlockBlockSize;
    static constexpr int kRegionsBegin = kSnapshotOffset + CL_TYPE_COUNT * kDataBaseBlockSize;
    // Where each kind's ruler state lies in the save; its room reaches to the next start. The
    // two careers hold three and five whole competitions with full squads besides twenty
    // seasons of records, so their regions reach past the size marker into the image's tail.
    static const int32_t kMatcherBegin[CL_TYPE_COUNT];
    static constexpr int kManagerCareerRoom = 0x18000;
    static constexpr int kPlayerCareerRoom = 0x20000;
    static constexpr int kLayoutEnd = 7310273 + kManagerCareerRoom + kPlayerCareerRoom;

    CTournament();
    // The tournament of the application folder (path ends in "/"), saving to "gvb_gvbsav.sav".
    explicit CTournament(const char* path);
    ~CTournament() override;

    static CTournament* GetTournament();
    // The current ruler; null when none.
    static IMatchRuler* GetCurTournament();
    // The current ruler as a career or the GV league; null unless the current kind is that one.
    static CComposeMatchRuler* GetComposeRuler();
    static CMasterLeague* GetMasterLeague();
    static CBecomeLegend* GetBecomeLegend();
    static CGVLeagueRuler* GetGVLeague();

    // The competition save's own file operations; the ISerialable pair does nothing here.
    int Save(CStream&) override { return 1; }
    int Load(CStream&) override { return 1; }

    // Loads the save, or creates it with the defaults; 0 on success, 2 when it cannot be
    // created (the game then runs on the defaults, saving into memory only). A save that is
    // damaged is renamed aside (see GetSetAsidePath), reported, and a fresh one made.
    int SaveStartUpCheck();
    // The head of the image (offsets 0 to 424), or everything up to the unlockable players.
    void SaveSetting();
    int Save();
    // Reads what Save writes; 0, with the defaults restored, when the image is damaged.
    int Load();
    // Writes the whole image to disk, replacing the file only once the new one is complete.
    // 0 (and reported) when it could not be written: what changed since is not on disk.
    int FlushSave();
    // Whether the disk holds the image as of the last flush (false after a failed write).
    bool IsSaveOnDisk() const { return m_bSaveOnDisk; }
    // Where a damaged save was kept aside at start-up; empty when none was.
    const std::string& GetSetAsidePath() const { return m_strSetAside; }
    const std::string& GetSavePath() const { return m_strPath; }

    // Competition kind and flags.
    void EnterTournament(CL_TYPE type);
    bool IsInTournament() const { return m_bInTournament != 0; }
    int GetCurTourType() const { return m_nCurTourType; }
    bool IsCup() const { return unsigned(m_nCurTourType) < 6u; }
    bool IsLeague() const { return unsigned(m_nCurTourType - 6) < 9u; }
    bool HasSaved(CL_TYPE type) const;
    bool HasSaved() const { return HasSaved(CL_TYPE(m_nCurTourType)); }
    // Makes a new ruler of the kind's class the current one; nothing for a kind above 17.
    void CreateTypeTournament(CL_TYPE type);
    void NewTournament();
    // 1 when the saved competition of the current kind was read back; 0 (no ruler) when the
    // save holds nothing usable for it.
    int LoadTournament();
    // Where a copy of the save was kept when the competition of the kind would not load (once
    // per kind and run, before anything could overwrite it); empty when none was.
    const std::string& GetDamagedCopyPath(CL_TYPE type) const;
    int SaveTournament();
    int AutoSaveTournament();
    void ClearSaved(CL_TYPE type);
    void ExitTournament();
    void InitTournament(uint16_t team);
    void InitTournament(const std::vector<uint16_t>& teams, uint16_t team);
    // The start of the current kind's ruler region in the save; 0 for no kind.
    int GetMatcherBegin() const;
    static int GetMatcherRoom(CL_TYPE type);
    // The ruler's state at its region: refused (0) when it would not fit the region's room.
    int SaveMatchRuler(CStream& stream);
    int LoadMatchRuler(CStream& stream);

    // Settings: each setter stores one byte in memory; SaveSetting writes them.
    void SetTimeType(char type) { m_Setting.timeType = static_cast<signed char>(type); }
    void SetDifficultType(char type) { m_Setting.difficulty = static_cast<signed char>(type); }
    void SetLanguage(char language) { m_Setting.language = static_cast<signed char>(language); }
    void SetMusic(char level) { m_Setting.music = static_cast<signed char>(level); }
    void SetVoice(char level) { m_Setting.voice = static_cast<signed char>(level); }
    void SetSFX(char level) { m_Setting.sfx = static_cast<signed char>(level); }
    void SetFloatPad(bool on) { m_Setting.floatPad = on ? 1 : 0; }
    void SetRSSFeed(bool on) { m_Setting.rssFeed = on ? 1 : 0; }
    void SetFirstPlay(bool on) { m_Setting.firstPlay = on ? 1 : 0; }
    void SetPlayerSwitch(bool on) { m_Setting.playerSwitch = on ? 1 : 0; }
    void SetShakeSprint(bool on) { m_Setting.shakeSprint = on ? 1 : 0; }
    signed char GetTimeType() const { return m_Setting.timeType; }
    signed char GetDifficultType() const { return m_Setting.difficulty; }
    signed char GetLanguage() const { return m_Setting.language; }
    const MainSetting& GetSetting() const { return m_Setting; }

    // The ruler's ball type when it has one, else the kind's default (0 with no kind).
    int GetBallType() const;

    // Trophies, by trophy id 0..22.
    void SetTrophy(int id, STrophyInfo info);
    bool HasTrophy(int id) const;
    STrophyInfo GetTrophyInfo(int id) const;

    int GetDBVer() const { return m_nDBVer; }
    void SetDBVer(int version) { m_nDBVer = version; }
    bool IsNewTeamUnlock() const { return m_nNewTeamUnlock != 0; }
    // The unlock level of the extra teams, 0 none .. 3.
    int GetNewTeamUnlock() const { return m_nNewTeamUnlock; }
    void UnlockNewTeam(int value) { m_nNewTeamUnlock = value; }

    // The hero of the player career while it is the current competition.
    CBecomeLegendPlayer* GetBaLHero() override;

    AchievementRecord GetAchiveRecord() const { return m_AchiveRecord; }
    void SetAchiveRecord(const AchievementRecord& record) { m_AchiveRecord = record; }

protected:
    // Keeps a copy of the save whose competition of the current kind would not load.
    void KeepDamagedCopy();
    void DefaultSetting();
    // Everything the head holds back to its first-run values (the database is left alone).
    void DefaultRecords();
    void InitSave(CStream& stream);
    void InitContextSave(CStream& stream);
    void WriteHead(CStream& stream);
    void WriteSavedFlags();
    // The reason the opened image cannot be used as a save; empty when it can.
    std::string CheckImage(int64_t fileSize);
    void SetAside(const std::string& why);
    // The edited database as the image holds it (after a competition used its own copy).
    void ReloadEditedDataBase();
    void DeleteRuler();

    static CTournament* s_pTournament;

    std::string m_strPath;
    CFileStream m_Stream;
    int m_nCurTourType;
    uint8_t m_bInTournament;
    IMatchRuler* m_pRuler;
    MainSetting m_Setting;
    std::vector<STrophyInfo> m_Trophies;
    int m_nDBVer;
    int m_nNewTeamUnlock;
    std::vector<TournamentSaveInfo> m_SavedFlags;
    AchievementRecord m_AchiveRecord;
    bool m_bSaveOnDisk;
    std::string m_strSetAside;
    std::vector<std::string> m_DamagedCopies = std::vector<std::string>(size_t(CL_TYPE_COUNT));
};
