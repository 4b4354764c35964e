/*
 * Downloads a news feed and turns it into plain channel and item records. GetRSS clears the old
 * feed, looks up the address and starts a Fetcher; UpdateNet pumps it, and the reply passes
 * through OnUpdateParse into ParseFeed, which fills m_rss. However a download ends, the Fetcher
 * only sets m_bFinished, and UpdateNet deletes it after Update has returned. A failed download
 * leaves the feed empty rather than showing the earlier one.
 */
#include "link/service/RSSUtility.h"

#include "link/service/OnlineConfig.h"
#include "link/service/VXPlayerHttp.h"
#include "link/service/XPApi.h"
#include "platform/Log.h"

#include <pugixml.hpp>

namespace {

// The feed address of each language, from oconf.bar.
const char* const kFeedKeys[CRSSUtility::kLanguages] = {"RSSFeedEN", "RSSFeedFR", "RSSFeedSP", "RSSFeedJP"};

std::string ChildText(const pugi::xml_node& node, const char* name)
{
    const pugi::xml_node child = node.child(name);
    return child ? std::string(child.text().get()) : std::string();
}

// Replaces every entity as if searching again from the start after each replacement (so a
// doubly escaped one comes out single), in one pass: the output's tail is checked after every
// character, which finds exactly the matches a new search would.
std::string ReplaceAll(const std::string& text, const std::string& from, char to)
{
    std::string out;
    out.reserve(text.size());
    // With from as &amp; and the text &amp;amp; the first five characters shrink to &, the
    // following amp; completes a second match, and a single & remains. from must not be empty.
    for (char c : text) {
        out += c;
        if (out.size() >= from.size() && out.compare(out.size() - from.size(), from.size(), from) == 0) {
            out.resize(out.size() - from.size());
            out += to;
        }
    }
    return out;
}

} // namespace

CRSSUtility::CRSSUtility(CVXPlayerSocketFactory& layer)
    : m_layer(layer)
{
}

CRSSUtility::~CRSSUtility()
{
    Destory();
}

void CRSSUtility::GetRSS(int language, int type)
{
    m_nRSSType = type;
    if (!m_pRSS)
        m_pRSS = new Fetcher(m_layer, *this);
    m_rss = rss {};
    if (m_pRSS->m_nBusy)
        m_pRSS->Cancel();
    // A reused fetcher may still carry the finished flag of its last download; left set, it would
    // make the next UpdateNet delete the fetcher in mid-download.
    m_pRSS->m_bFinished = false;
    m_pRSS->m_nBusy = 1;
    std::string url;
    // A language outside 0 to 3 falls back to entry 0, so 7 reads RSSFeedEN.
    const int index = language >= 0 && language < kLanguages ? language : 0;
    if (!GetOnlineConfigValue(kFeedKeys[index], url) || url.empty()) {
        GV_LOG_INFO("[CRSSUtility] oconf.bar names no news feed for language %d", index);
        m_pRSS->m_nBusy = 0;
        m_pRSS->m_bFinished = true;
        return;
    }
    m_pRSS->SendByGet(url.c_str());
}

bool CRSSUtility::IsBusy() const
{
    return m_pRSS && m_pRSS->m_nBusy == 1;
}

void CRSSUtility::UpdateNet()
{
    if (!m_pRSS)
        return;
    m_pRSS->Update();
    // The fetcher is let go here, after its own calls have returned.
    if (m_pRSS->m_bFinished) {
        delete m_pRSS;
        m_pRSS = nullptr;
    }
}

int CRSSUtility::GetCount() const
{
    // Further channels are parsed and kept but not counted here.
    return m_rss.channels.empty() ? 0 : static_cast<int>(m_rss.channels.front().items.size());
}

void CRSSUtility::Destory()
{
    // Deletes the fetcher at once, unlike UpdateNet, so this must not be called from one of the
    // fetcher's own callbacks.
    if (m_pRSS) {
        m_pRSS->Cancel();
        delete m_pRSS;
        m_pRSS = nullptr;
    }
    m_rss = rss {};
}

// ---- the fetcher ---------------------------------------------------------------------------------

CRSSUtility::Fetcher::Fetcher(CVXPlayerSocketFactory& layer, CRSSUtility& feed)
    : CVXPlayerWebComponent(layer)
    , m_feed(feed)
{
    RegisterObserver(this);
    if (m_pHttp)
        m_pHttp->SetMaxResponseLength(kMaxFeed);
}

CRSSUtility::Fetcher::~Fetcher()
{
    RegisterObserver(nullptr);
}

int CRSSUtility::Fetcher::SendByGet(const char* url)
{
    // A failed start ends in OnNetworkError before this returns, so the caller finds the fetcher
    // already finished but not yet deleted.
    if (!url || !m_pHttp->sendByGet(url)) {
        OnNetworkError();
        return 0;
    }
    RememberSender();
    m_bEnabled = true;
    m_nFunction = -1;
    m_nStartTime = m_layer.GetTime();
    return 1;
}

void CRSSUtility::Fetcher::Update()
{
    CVXPlayerWebComponent::Update();
}

void CRSSUtility::Fetcher::OnUpdateParse()
{
    const char* body = m_pHttp->GetResponse();
    const int length = m_pHttp->GetResponseLen();
    if (!body || length <= 0) {
        OnNetworkError();
        return;
    }
    // The body comes from m_pHttp, so it is parsed before Cancel. A document that is refused still
    // ends the download normally, with an empty feed.
    if (!m_feed.ParseFeed(body, std::size_t(length)))
        GV_LOG_INFO("[CRSSUtility] the news feed is not an RSS document");
    m_nBusy = 0;
    Cancel();
    m_bFinished = true;
}

bool CRSSUtility::ParseFeed(const char* text, std::size_t length)
{
    m_rss = rss {};
    if (!text || length == 0 || length > std::size_t(kMaxFeed))
        return false;
    pugi::xml_document document;
    // No document type declarations and no entities beyond the five built in: the feed cannot
    // make the reader fetch or expand anything.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    if (!document.load_buffer(text, length, options))
        return false;
    // The root element must be named rss. One without channels is accepted and gives a count of 0.
    const pugi::xml_node root = document.child("rss");
    if (!root)
        return false;
    for (const pugi::xml_node c : root.children("channel")) {
        channel ch;
        ch.title = ChildText(c, "title");
        ch.link = ChildText(c, "link");
        ch.description = ChildText(c, "description");
        for (const pugi::xml_node i : c.children("item")) {
            item it;
            it.title = ChildText(i, "title");
            // The parser has already resolved one level of entities, so &amp;lt;b&amp;gt; in the
            // document arrives here as &lt;b&gt;, becomes <b> and is then removed as a tag.
            it.description = trimHTMLstr(ChildText(i, "description"));
            it.link = ChildText(i, "link");
            it.attachment_id = ChildText(i, "attachment_id");
            it.fileType = ChildText(i, "fileType");
            it.fileSize = ChildText(i, "fileSize");
            it.width = ChildText(i, "width");
            it.height = ChildText(i, "height");
            it.pubDate = ChildText(i, "pubDate");
            ch.items.push_back(std::move(it));
        }
        m_rss.channels.push_back(std::move(ch));
    }
    return true;
}

std::string CRSSUtility::trimHTMLstr(const std::string& source)
{
    // The order matters: &amp; comes after &lt; and &gt;, so &amp;lt; ends as the visible text
    // &lt; and does not open a tag. The quotes come later, so &amp;quot; ends as a plain quote
    // mark.
    std::string text = ReplaceAll(source, "&lt;", '<');
    text = ReplaceAll(text, "&gt;", '>');
    text = ReplaceAll(text, "&amp;", '&');
    text = ReplaceAll(text, "&quot;", '"');
    text = ReplaceAll(text, "&apos;", '\'');
    // Every tag goes, from its "<" to the next ">" (or to the end when none follows).
    std::string plain;
    plain.reserve(text.size());
    bool inTag = false;
    for (char c : text) {
        if (inTag) {
            inTag = c != '>';
            continue;
        }
        if (c == '<')
            inTag = true;
        else
            plain += c;
    }
    return plain;
}

void CRSSUtility::Fetcher::OnNetworkError()
{
    Cancel();
    m_feed.m_rss = rss {};
    m_nBusy = 0;
    m_bFinished = true;
}

// Clears the feed and marks the download ended; deletion is left to UpdateNet, as this object is
// still in use.
void CRSSUtility::Fetcher::OnRequestTimeout(int)
{
    m_feed.m_rss = rss {};
    m_nBusy = 0;
    m_bFinished = true;
}
