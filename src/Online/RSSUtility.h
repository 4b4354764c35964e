#pragma once
// The news-feed fetcher. Interim: fetches nothing until the online client issue replaces it.

class CRSSUtility {
public:
    // Starts fetching the feed of a language (type 0 the news).
    static void GetRSS(int, int) {}
    // Polls the fetch; once per frame.
    static void UpdateNet() {}
    static void Destory() {}
};
