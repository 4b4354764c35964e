#pragma once
// CRSSUtility: the news feed. It downloads the maker's RSS 2.0 feed in the game's language and
// keeps it parsed for the news ticker at the bottom of the menus and the news screen. The session
// owns the one feed for the run; the game starts a download, the menus pump it and read it. The
// fetcher exists only while a download runs (it is its own observer, so time-outs and network
// errors come back to it) and is deleted by UpdateNet once its download has ended, never from
// inside its own calls. The feed is read without DTDs or entity expansion and with a size cap;
// descriptions lose their HTML.
#include "link/service/VXPlayerWebComponent.h"

#include <string>
#include <vector>

struct item {
    std::string title, description, link, attachment_id, fileType, fileSize, width, height, pubDate;
};

struct channel {
    std::string title, link, description;
    std::vector<item> items;
};

struct rss {
    std::vector<channel> channels;
};

enum eRSSType { RSS_TYPE_NEWS = 0 };

class CRSSUtility {
public:
    // A feed larger than this is refused.
    static constexpr int kMaxFeed = 512 * 1024;
    static constexpr int kLanguages = 4;

    // The download of one feed, into the feed that started it.
    class Fetcher : public CVXPlayerWebComponent, public CVXPlayerObserver {
    public:
        Fetcher(CVXPlayerSocketFactory& layer, CRSSUtility& feed);
        ~Fetcher() override;

        int SendByGet(const char* url) override;
        void Update() override;
        void OnUpdateParse() override;
        void OnNetworkError() override;
        void OnRequestTimeout(int function) override;

        bool IsFinished() const { return m_bFinished; }

        int m_nBusy = 0;
        bool m_bFinished = false;

    private:
        CRSSUtility& m_feed;
    };

    // layer: the socket layer the downloads go through.
    explicit CRSSUtility(CVXPlayerSocketFactory& layer);
    ~CRSSUtility();
    CRSSUtility(const CRSSUtility&) = delete;
    CRSSUtility& operator=(const CRSSUtility&) = delete;

    // Starts a download of the feed of a language (0 English, 1 French, 2 Spanish, 3 Japanese).
    void GetRSS(int language, int type);
    bool IsBusy() const;
    // Pumps the download; once per frame.
    void UpdateNet();
    // Items of the first channel; 0 without a feed.
    int GetCount() const;
    // Stops the download and forgets the feed.
    void Destory();
    // HTML description to plain text: the five entities, then every tag removed.
    static std::string trimHTMLstr(const std::string& text);
    // Reads a feed document into m_rss; false (and an empty feed) when it is not one.
    bool ParseFeed(const char* text, std::size_t length);

    // The download running (null: none), the feed last read and the kind asked for.
    Fetcher* m_pRSS = nullptr;
    rss m_rss;
    int m_nRSSType = 0;

private:
    CVXPlayerSocketFactory& m_layer;
};
