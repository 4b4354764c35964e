#pragma once
// CTournament keeps everything the player's progress depends on and is the current IDataBase; the
// application object owns the one instance for the whole run.
// Interim: the database side, and of the settings, trophies and competition save only the
// settings block in the head of the save image "gvb_gvbsav.sav" (its layout as the save file has
// it); the trophies, the rest of the save and the rulers come with the tournament object itself.
#include "competition/EditedDataBase.h"
#include "engine/FileStream.h"

#include <string>

class CBecomeLegend;
class IMatchRuler;

class CTournament : public CEditedDataBase {
public:
    // The settings block: 13 signed bytes; -1 means nothing chosen yet.
    struct MainSetting {
        signed char timeType;
        signed char difficulty;
        signed char language;
        signed char reserved;
        signed char music;
        signed char voice;
        signed char sfx;
        signed char floatPad;
        signed char orientation;
        signed char rssFeed;
        signed char firstPlay;
        signed char playerSwitch;
        signed char shakeSprint;
    };

    static constexpr int kImageSize = 0x800000;
    static constexpr int kSettingOffset = 12;

    CTournament();
    // The tournament of the application folder (path ends in "/"), saving to "gvb_gvbsav.sav".
    explicit CTournament(const char* path);
    ~CTournament() override;

    // Interim: the instance registers itself until the application object hands it out.
    static CTournament* GetTournament();

    // Loads the save, or creates it with the defaults; 0 on success, 2 when it cannot be created.
    int SaveStartUpCheck();
    // Rewrites the head of the save image.
    void SaveSetting();

    signed char GetTimeType() const { return m_Setting.timeType; }
    signed char GetDifficultType() const { return m_Setting.difficulty; }
    signed char GetLanguage() const { return m_Setting.language; }
    void SetLanguage(char language) { m_Setting.language = static_cast<signed char>(language); }
    const MainSetting& GetSetting() const { return m_Setting; }
    bool IsNewTeamUnlock() const { return m_nNewTeamUnlock != 0; }
    void SetFirstPlay(bool on) { m_Setting.firstPlay = on ? 1 : 0; }

    // Interim: the current competition as the match core asks about it, set by whoever starts
    // a competition match, until the rulers come with the tournament object.
    bool IsInTournament() const { return m_pCurRuler != nullptr; }
    // CL_TYPE of the current competition (17 = player career).
    int GetCurTourType() const { return m_nCurTourType; }
    IMatchRuler* GetCurTournament() const { return m_pCurRuler; }
    CBecomeLegend* GetBecomeLegend() const { return m_pBecomeLegend; }
    void SetCurrentCompetition(int type, IMatchRuler* ruler, CBecomeLegend* legend)
    {
        m_nCurTourType = type;
        m_pCurRuler = ruler;
        m_pBecomeLegend = legend;
    }

    // Interim: the setters of the settings block and the competition entry points the front-end
    // screens call, until the tournament object itself comes: a kind is entered and left without
    // a ruler, and no competition save exists yet, so "new" starts nothing and "load" finds none.
    void SetTimeType(int v) { m_Setting.timeType = static_cast<signed char>(v); }
    void SetDifficultType(int v) { m_Setting.difficulty = static_cast<signed char>(v); }
    void SetMusic(int v) { m_Setting.music = static_cast<signed char>(v); }
    void SetVoice(int v) { m_Setting.voice = static_cast<signed char>(v); }
    void SetSFX(int v) { m_Setting.sfx = static_cast<signed char>(v); }
    void SetFloatPad(int v) { m_Setting.floatPad = static_cast<signed char>(v); }
    void SetRSSFeed(int v) { m_Setting.rssFeed = static_cast<signed char>(v); }
    void SetPlayerSwitch(int v) { m_Setting.playerSwitch = static_cast<signed char>(v); }
    void SetShakeSprint(int v) { m_Setting.shakeSprint = static_cast<signed char>(v); }
    void UnlockNewTeam(int unlock) { m_nNewTeamUnlock = unlock; }
    void EnterTournament(int type) { m_nCurTourType = type; }
    void ExitTournament() { SetCurrentCompetition(0, nullptr, nullptr); }
    // The kind entered is a league (the cups are 0..5; 14 and 15 are leagues too).
    bool IsLeague() const { return m_nCurTourType >= 6 && m_nCurTourType <= 15; }
    bool HasSaved() const { return false; }
    void ClearSaved(int) {}
    void NewTournament() {}
    bool LoadTournament() { return false; }
    void SaveTournament() {}
    void AutoSaveTournament() {}
    // The save image's stream (written whole to disk by FlushBuffer).
    CFileStream& GetSaveStream() { return m_Stream; }

private:
    void DefaultSetting();
    void WriteHead();

    static CTournament* s_pTournament;

    std::string m_strPath;
    CFileStream m_Stream;
    MainSetting m_Setting;
    int m_nDBVer;
    int m_nNewTeamUnlock;
    int m_nCurTourType = 0;
    IMatchRuler* m_pCurRuler = nullptr;
    CBecomeLegend* m_pBecomeLegend = nullptr;
};
