// DorvAdManager: the cross-promotion feed of the maker's other apps, and its image cache.
// requestInfo fetches one JSON document from the server that the setting SORVEL_PROMO_URL names
// and keeps its full-size ads, banners, icons and popup message in memory; it raises the save
// data's review version and replaces its ad switch (in memory; the game's next save writes
// them), then caches every image in the folder "dorvad/" of the writable directory. The checks
// shuffle a list and answer whether the entry now first has all its images cached.
// Nothing in the game calls it: it is ready for a screen to use. Main thread only (the web
// client and the engine's image writer answer there); the manager has no lock.
//
// No feed can starve the game: each list takes at most kMaxEntries entries of one feed; a URL
// is downloaded once while it is queued, under way or being stored; at most kMaxTransfers
// downloads run at once, each with short time-outs, and fewer while the bytes held (downloads
// under way at their cap, bodies waiting to be stored) would pass kImageBudgetBytes; decoding
// and writing run on the engine's image writer, one picture at a time.
#pragma once

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/Lifeline.h"

namespace eng {
struct HttpResponse;
}

// One full-size ad.
struct DorvAd {
    std::string urlSchemes;               // the sibling app's URL scheme
    std::string url;                      // its store or web link
    std::vector<std::string> imageUrls;   // in feed order
    std::vector<std::string> localPaths;  // one cache path per image URL per caching pass
};

// One banner: the same members as an ad.
struct DorvAdBanner {
    std::string urlSchemes;
    std::string url;
    std::vector<std::string> imageUrls;
    std::vector<std::string> localPaths;
};

// One icon.
struct DorvAdIcon {
    std::string urlSchemes;
    std::string url;
    std::string imageUrl;
    std::string localPath;
};

// The popup message.
struct PopUp {
    std::string urlSchemes;
    std::string url;
    std::string text;
    std::string yes;
    std::string no;
    int version = 0;
    bool valid = false;  // true once a feed held a popup object
};

class DorvAdManager {
public:
    // Created on first use. destroyInstance ends it, dropping the answers still on their way, so
    // that the next getInstance starts afresh (tests start each case so).
    static DorvAdManager* getInstance();
    static void destroyInstance();

    static constexpr size_t kMaxEntries = 50;
    static constexpr size_t kMaxTransfers = 4;
    static constexpr size_t kImageBudgetBytes = 24 << 20;
    static constexpr long kImageConnectSeconds = 5;
    static constexpr long kImageTransferSeconds = 15;

    // --- The feed ----------------------------------------------------------------------------
    // Sends the feed request and returns at once; nothing when SORVEL_PROMO_URL is not an http
    // or https URL (said once in the log).
    void requestInfo();
    // Whether `url` can stand in SORVEL_PROMO_URL: http or https with a host, without spaces,
    // control characters, '?' or '#'.
    static bool isServerUrl(const std::string& url);
    // Parses one feed document and applies it: the response handler's work between the fetch
    // and the removal and caching passes. A malformed document is reported and changes nothing.
    void readFeed(const std::string& text);

    // --- The image cache ---------------------------------------------------------------------
    // The text after the last '/' of `url` (the whole URL when it has none), query included.
    std::string getFileName(const std::string& url) const;
    // The folder the images are cached in, ending with '/'.
    static std::string cacheDirectory();
    // Each appends one cache path per image URL (sets an icon's path) and queues the download
    // of every image not cached yet, within the bounds above.
    void cachingDorvAdImg();
    void cachingDorvAdBannerImg();
    void cachingDorvAdIcon();

    // --- Installed apps ----------------------------------------------------------------------
    // Erase the entries whose app is installed; the tests answer false, so nothing goes.
    void removeInstalled();
    void removeInstalledIcon();
    bool isInstalled(const DorvAd& ad) const;
    bool isInstalledIcon(const DorvAdIcon& icon) const;

    // --- The choice --------------------------------------------------------------------------
    // Shuffle the list, then answer whether its new first entry has every image cached; false
    // for an empty list. Ads and banners draw from the C generator, icons from the twister.
    bool checkDorvAd();
    bool checkDorvAdBanner();
    bool checkDorvAdIcon();
    // The first three ads when there are three or more, else none.
    std::vector<DorvAd> getDorvAd() const;
    // The first entry (an empty record when there is none); meant to follow a true check.
    DorvAdBanner getDorvAdBanner() const;
    DorvAdIcon getDorvAdIcon() const;
    // True once per popup version newer than the stored one, which it then stores and saves.
    bool checkDorvAdPopUp();
    PopUp getPopUp() const;
    bool isAdView() const;

    // Appended to by every feed response, in feed order until a check shuffles them.
    std::vector<DorvAd> ads;
    std::vector<DorvAdBanner> banners;
    std::vector<DorvAdIcon> icons;
    PopUp popUp;

private:
    // One image to fetch into its cache file.
    struct Download {
        std::string url;
        std::string path;
    };

    DorvAdManager();
    ~DorvAdManager();
    DorvAdManager(const DorvAdManager&) = delete;
    DorvAdManager& operator=(const DorvAdManager&) = delete;

    void onInfoResponse(const eng::HttpResponse& response);
    // The base URL from SORVEL_PROMO_URL without its trailing '/'; "" when unusable.
    std::string serverUrl();

    // The path of one image for this pass: cached already, or queued for download now.
    std::string cacheImage(const std::string& url);
    // Starts queued downloads while the bounds allow.
    void startDownloads();
    void onImageResponse(const Download& download, const eng::HttpResponse& response);
    void onImageStored(const Download& download, size_t bytes, const std::string& error);

    bool serverReported_ = false;  // the unusable setting has been logged
    std::deque<Download> queued_;
    std::set<std::string> pendingUrls_;  // queued, under way or being stored
    size_t transfers_ = 0;               // downloads under way
    size_t storingBytes_ = 0;            // downloaded bodies not yet stored
    eng::Lifeline lifeline_;             // answers that come after the manager is gone drop
};
