#pragma once
// The online multiplayer profiles: the user's own profile, the profile of one other user (the
// opponent looked up by name) and a page of up to ten profiles of the player ranking. It sends
// the profile, ranking and signature requests, the per-match counters (match started, match
// completed) and the match result with the rating change it computes itself. The lobby session
// controller owns the one instance while the online service is open.
#include "link/service/VXPlayerWebComponent.h"

#include <deque>
#include <string>

class COnlineSession;

// One online profile. Ratings are kept as offsets from 1000.
class CPlayerProfile {
public:
    struct Period {
        int wins = 0;
        int losses = 0;
        int draws = 0;
        int started = 0;
        int completed = 0;
        int rating = 0;
        int rank = 0;
    };

    CPlayerProfile() { ResetProfile(); }
    void ResetProfile();

    int GetTotalRating() const { return total.rating + 1000; }
    int GetDayRating() const { return day.rating + 1000; }
    int GetWeekRating() const { return week.rating + 1000; }
    int GetMonthRating() const { return month.rating + 1000; }
    int GetYearRating() const { return year.rating + 1000; }
    // The share of started games of the total block that were not completed, in percent.
    int GetTotalDisconnect() const;

    char name[16] = {};
    char avatar[16] = {};
    char country[32] = {};
    int number = 0;
    char code[2] = {};
    char signature[34] = {};
    int other1 = 0;
    int other2 = 0;
    Period day{}, week{}, month{}, year{}, total{};
};

class CProfileManager : public CVXPlayerWebComponent {
public:
    static constexpr int kRankingSlots = 10;
    // Counters and results waiting for the component to be free; the match does not wait for
    // their replies, so none of them may be lost to another request.
    static constexpr std::size_t kMaxQueued = 8;

    // session: whose status words the requests set; observer: the lobby controller; login: the
    // component whose user id every request sends.
    explicit CProfileManager(COnlineSession& session, CVXPlayerObserver* observer = nullptr,
                             CVXPlayerComponent* login = nullptr);
    ~CProfileManager() override;

    // The component whose user id every request sends (null: none).
    void SetLogin(CVXPlayerComponent* login) { m_pLogin = login; }

    void Initialize();
    void Release();
    // -1: the own profile; 0..9: a ranking slot; null otherwise.
    CPlayerProfile* GetProfile(int index);
    CPlayerProfile* GetOtherProfile() { return m_pOther; }

    int SendGetMyProfile();
    int SendGetProfileByName(const char* name);
    // period 0 day, 1 week, 2 month, 3 year, 4 total; count at most 10.
    int SendGetRankingProfiles(int start, int count, int period);
    int SetSignature(const char* text);
    int AddStart();
    int AddEnd();
    int UploadMatchResult(int rating, int own, int opponent);
    // Computes the rating change, uploads it and returns it.
    int SendSetMatchResult(int ownGoals, int opponentGoals);
    int CalcRatingOffsetByMatchResult(int own, int opponent) const;
    int GetNationalityByShort(const char*) { return 0; }
    void ParseGameInfo() {}

    void Update() override;
    void OnUpdateSuccess(int id) override;
    void OnUpdateFailure(int id) override;

    std::size_t GetQueuedCount() const { return m_Queue.size(); }

private:
    void TakeUID();
    bool RefuseIfBusy(int function);
    // Sends now when the component is free, else queues.
    int SendOrQueue(int function, const std::string& request, bool fits);
    static void ParseProfile(const char* record, CPlayerProfile& profile);


    int m_nSlotIndex = -1;
    int m_nRecordsExpected = 1;
    CPlayerProfile* m_pOwn = nullptr;
    CPlayerProfile* m_pOther = nullptr;
    CPlayerProfile* m_pRanking[kRankingSlots] = {};
    COnlineSession& m_session;
    CVXPlayerComponent* m_pLogin = nullptr;
    bool m_bOwnProfile = true;
    std::deque<std::string> m_Queue;
};
