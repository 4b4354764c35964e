#pragma once
// The news-feed fetcher. Interim: fetches nothing until the online client issue replaces it.

class CRSSUtility {
public:
    // Starts fetching the feed of a language (type 0 the news).
    static void GetRSS(int, int) {}
    // Polls the fetch; once per frame.
    static void UpdateNet() {}
    static void Destory() {}
    // Interim, as with no feed downloaded: what the menus' news ticker reads of the feed (the
    // items of its first channel, each with a publication date and a title).
    static int GetCount() { return 0; }
    static bool IsBusy() { return false; }
    static const char* GetItemDate(int) { return ""; }
    static const char* GetItemTitle(int) { return ""; }
};
