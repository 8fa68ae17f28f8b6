/*
 * Fetches a JSON feed of cross-promotion ads, banners, icons and a popup from a configured server,
 * keeps their images in a disk cache and hands out a random choice of them. A feed passes from
 * requestInfo through onInfoResponse to readFeed, which fills the lists; the caching passes then
 * queue missing images, and startDownloads, onImageResponse and onImageStored work the queue off
 * between them. Those three share the queue, the count of running transfers, the bytes being
 * stored and the set of pending URLs. The matching check method has to run before a getter: it
 * shuffles the list and tests the files, and the getter takes from the front.
 */
#include "DorvAdManager.h"

#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "DataManager.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/ImageFileWriter.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StringFormat.h"

namespace {

// Name of the environment variable that holds the server's base URL; serverUrl reads it anew on
// every call.
const char* const kServerSetting = "SORVEL_PROMO_URL";
const char* const kInfoPath = "/vandrel/info.php";
const char* const kContentType = "Content-Type: application/json; charset=utf-8";
// The trailing slash matters, because file names are appended to this path directly.
const char* const kCacheFolder = "dorvad/";

// Everything here comes from the network, so every size is bounded.
constexpr size_t kMaxFeedBytes = 1 << 20;
// Used twice: as the size limit of one image response, and as the room startDownloads reserves for
// a transfer whose size is not known yet.
constexpr size_t kMaxImageBytes = 4 << 20;
// A small compressed file can unpack to a huge picture, so pixels are limited apart from bytes.
constexpr size_t kMaxImagePixels = 4096 * 4096;
constexpr size_t kMaxParseDepth = 32;  // the feed itself nests three deep
constexpr size_t kMaxNameBytes = 255;

// picojson's own context counts only arrays toward its depth limit, so deep objects would
// recurse without bound, and a number beyond a double's range throws. This one counts both and
// keeps such a number as null, which the feed reader then skips.
class BoundedContext {
public:
    // Writes the parsed value straight into `out`, which must outlive the context. `depth` is how
    // many more containers may open from here down.
    BoundedContext(picojson::value* out, size_t depth) : out_(out), depth_(depth) {}

    bool set_null() {
        *out_ = picojson::value();
        return true;
    }
    bool set_bool(bool b) {
        *out_ = picojson::value(b);
        return true;
    }
    bool set_number(double f) {
        *out_ = std::isfinite(f) ? picojson::value(f) : picojson::value();
        return true;
    }
    // Puts an empty string in place first and lets picojson fill it there, so the text is not
    // copied afterwards.
    template <typename Iter>
    bool parse_string(picojson::input<Iter>& in) {
        *out_ = picojson::value(picojson::string_type, false);
        return picojson::_parse_string(out_->get<std::string>(), in);
    }
    // Returning false fails the whole parse. The zero test also protects the `depth_ - 1` in
    // parse_array_item, which would wrap round to a huge unsigned number.
    bool parse_array_start() {
        if (depth_ == 0)
            return false;
        *out_ = picojson::value(picojson::array_type, false);
        return true;
    }
    template <typename Iter>
    bool parse_array_item(picojson::input<Iter>& in, size_t) {
        picojson::array& a = out_->get<picojson::array>();
        a.push_back(picojson::value());
        // The element is parsed inside the array. The pointer to it stays good because the nested
        // parse can grow only containers below this element, not `a` itself.
        BoundedContext inner(&a.back(), depth_ - 1);
        return picojson::_parse(inner, in);
    }
    bool parse_array_stop(size_t) { return true; }
    bool parse_object_start() {
        if (depth_ == 0)
            return false;
        *out_ = picojson::value(picojson::object_type, false);
        return true;
    }
    template <typename Iter>
    bool parse_object_item(picojson::input<Iter>& in, const std::string& key) {
        // A key that occurs twice lands in the same slot, so the later value wins: {"a":1,"a":2}
        // gives 2.
        BoundedContext inner(&out_->get<picojson::object>()[key], depth_ - 1);
        return picojson::_parse(inner, in);
    }
    bool parse_object_stop() { return true; }

private:
    picojson::value* out_;
    size_t depth_;  // containers that may still open below this value
};

// --- Reading the feed -------------------------------------------------------------------------

const picojson::value* member(const picojson::object& object, const char* key) {
    auto it = object.find(key);
    // The pointer leads into the parsed document and is valid only as long as that document lives.
    return it == object.end() ? nullptr : &it->second;
}

// A string member, or nothing when it is absent or of another type.
std::optional<std::string> stringMember(const picojson::object& object, const char* key) {
    const picojson::value* v = member(object, key);
    if (!v || !v->is<std::string>())
        return std::nullopt;
    return v->get<std::string>();
}

// A number member truncated to an integer; nothing unless it is a number whose integer part
// fits a signed 32-bit integer.
std::optional<int> intMember(const picojson::object& object, const char* key) {
    const picojson::value* v = member(object, key);
    if (!v || !v->is<double>())
        return std::nullopt;
    // Truncation comes before the range test, so 2147483647.9 is accepted as 2147483647 while
    // 2147483648 is refused. The test has to precede the cast, since converting a double that does
    // not fit an int is undefined.
    const double d = std::trunc(v->get<double>());
    if (!(d >= -2147483648.0 && d <= 2147483647.0))
        return std::nullopt;
    return static_cast<int>(d);
}

// Calls `read` for each object element of the array member `key`, up to the cap of entries.
template <typename Read>
void forEachObject(const picojson::object& feed, const char* key, Read read) {
    const picojson::value* v = member(feed, key);
    if (!v || !v->is<picojson::array>())
        return;
    size_t taken = 0;
    for (const picojson::value& element : v->get<picojson::array>()) {
        // Elements of other types are passed over without counting toward the cap.
        if (!element.is<picojson::object>())
            continue;
        // Tested before reading, so a list of exactly kMaxEntries objects gives no warning; it
        // takes one object more. The count starts afresh for each array member.
        if (taken == DorvAdManager::kMaxEntries) {
            ENG_LOG_WARN(
                "cross-promotion: \"%s\" lists more than %zu entries; the rest are left out", key,
                DorvAdManager::kMaxEntries);
            return;
        }
        read(element.get<picojson::object>());
        ++taken;
    }
}

// Appends the ad or banner elements of the array member `key`; their image is under `imageKey`.
template <typename Record>
void readRecords(const picojson::object& feed, const char* key, const char* imageKey,
                 std::vector<Record>& records) {
    forEachObject(feed, key, [&](const picojson::object& element) {
        Record record;
        // An element is kept whatever it lacks: without a string image member imageUrls stays
        // empty, and a missing address or scheme becomes an empty string.
        if (auto image = stringMember(element, imageKey))
            record.imageUrls.push_back(*image);
        record.url = stringMember(element, "iosurl").value_or("");
        record.urlSchemes = stringMember(element, "iosurlschemes").value_or("");
        records.push_back(std::move(record));
    });
}

// --- The image cache --------------------------------------------------------------------------

bool endsWith(const std::string& text, const std::string& tail) {
    // The length test comes first because the subtraction below would wrap for a text shorter than
    // the tail.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The image extension of a cache name, judged without its query string; "" when it has none.
std::string imageExtension(const std::string& name) {
    // "Icon.PNG?v=2" becomes "Icon.PNG", then "icon.png", and yields ".png". Without a question
    // mark find returns npos and the whole name is kept.
    std::string bare = name.substr(0, name.find('?'));
    std::transform(bare.begin(), bare.end(), bare.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        if (endsWith(bare, ext))
            return ext;
    }
    return "";
}

// Why `name` may not be a cache file name; null when it may.
const char* rejection(const std::string& name) {
    // "." and ".." would name directories. A slash needs no test here, because getFileName has
    // already cut everything up to the last one.
    if (name.empty() || name == "." || name == "..")
        return "no file name";
    if (name.size() > kMaxNameBytes)
        return "the name is too long";
    for (char c : name) {
        // Compared as unsigned, since where char is signed the bytes from 0x80 up are negative and
        // would count as control bytes; UTF-8 names therefore pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\')
            return "the name holds a control byte or a backslash";
    }
    if (imageExtension(name).empty())
        return "not a .png, .jpg or .jpeg name";
    return nullptr;
}

// The cache path of an image URL; "" (never a file) when its name is refused.
std::string cachePath(const DorvAdManager& manager, const std::string& url) {
    const std::string name = manager.getFileName(url);
    if (const char* why = rejection(name)) {
        ENG_LOG_WARN("cross-promotion: image %s not cached: %s", eng::loggable(url).c_str(), why);
        return "";
    }
    return DorvAdManager::cacheDirectory() + name;
}

// An empty path is what cachePath returns for a refused name, so it counts as absent without a
// look at the disk.
bool fileExists(const std::string& path) {
    return !path.empty() && eng::FileUtils::getInstance().isFileExist(path);
}

// The caching pass of ads and banners; `cache` gives the path of one image.
template <typename Record, typename Cache>
void cacheAll(std::vector<Record>& records, Cache cache) {
    for (Record& record : records) {
        // Refused images add an empty path too, which keeps localPaths[i] in step with
        // imageUrls[i]; shuffleAndCheck depends on that.
        for (const std::string& url : record.imageUrls)
            record.localPaths.push_back(cache(url));
    }
}

// The C library's shuffle: the same permutation for the same srand seed.
template <typename Record>
void shuffleC(std::vector<Record>& records) {
    // Swaps each record with one at or before its own place. With A, B, C and draws of 5 and 7, 5
    // % 2 = 1 leaves B where it is and 7 % 3 = 1 swaps C with B, giving A, C, B. Changing the
    // order or number of draws changes the result for a given seed.
    for (size_t i = 1; i < records.size(); ++i) {
        const size_t j = static_cast<size_t>(eng::Random::randC()) % (i + 1);
        if (i != j)
            std::swap(records[i], records[j]);
    }
}

// The check of ads and banners.
template <typename Record>
bool shuffleAndCheck(std::vector<Record>& records) {
    if (records.empty())
        return false;
    // The list keeps its new order even when the answer is false, so another call may bring a
    // different record to the front and succeed.
    shuffleC(records);
    const Record& first = records.front();
    for (size_t i = 0; i < first.imageUrls.size(); ++i) {
        // Fewer paths than URLs means the caching pass has not reached this record, which counts
        // the same as a missing file. Images still downloading also give false.
        if (i >= first.localPaths.size() || !fileExists(first.localPaths[i]))
            return false;
    }
    return true;
}

DorvAdManager* instance = nullptr;

}  // namespace

// Creation is not locked, so calls have to come from one thread.
DorvAdManager* DorvAdManager::getInstance() {
    if (!instance)
        instance = new DorvAdManager();
    return instance;
}

// Clearing the pointer lets the next getInstance build a fresh object. Pointers obtained earlier
// dangle after this call.
void DorvAdManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

DorvAdManager::DorvAdManager() {
    ENG_LOG_DEBUG("DorvAdManager constractor");
}

DorvAdManager::~DorvAdManager() = default;

// --- The feed ---------------------------------------------------------------------------------

bool DorvAdManager::isServerUrl(const std::string& url) {
    // rfind with position 0 matches only at the start, so this is a prefix test. It yields the
    // index where the host begins, 7 or 8, or 0 for any other scheme; the comparison is
    // case-sensitive.
    const size_t scheme = url.rfind("http://", 0) == 0 ? 7 : url.rfind("https://", 0) == 0 ? 8 : 0;
    // A host comes first: "http://", "http:///x" and "http://:80" name none.
    const bool host =
        scheme != 0 && scheme < url.size() && url[scheme] != '/' && url[scheme] != ':';
    // The base URL gets a path appended, so a '?' or '#' in it would turn that path into part of
    // the query or fragment. Spaces and control bytes are refused as well.
    return host && std::none_of(url.begin(), url.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte <= 0x20 || byte == 0x7F || c == '?' || c == '#';
           });
}

std::string DorvAdManager::serverUrl() {
    const char* setting = std::getenv(kServerSetting);
    std::string url = setting ? setting : "";
    if (!isServerUrl(url)) {
        // The reason is logged once in the object's life, however often the feed is requested.
        if (!serverReported_) {
            serverReported_ = true;
            if (url.empty()) {
                ENG_LOG_INFO("cross-promotion: %s is not set; the feed is not requested",
                             kServerSetting);
            } else {
                ENG_LOG_WARN("cross-promotion: %s is not an http or https base URL: %s",
                             kServerSetting, eng::loggable(url).c_str());
            }
        }
        return "";
    }
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

// Without a usable base URL this does nothing, and the lists stay as they are.
void DorvAdManager::requestInfo() {
    const std::string server = serverUrl();
    if (server.empty())
        return;
    eng::HttpClient::getInstance().get(
        eng::HttpRequest{server + kInfoPath, {kContentType}, kMaxFeedBytes},
        [this](const eng::HttpResponse& response) { onInfoResponse(response); }, lifeline_.watch());
}

void DorvAdManager::onInfoResponse(const eng::HttpResponse& response) {
    if (!response.succeeded)
        return;
    const auto& body = response.body;
    ENG_LOG_DEBUG("cross-promotion: feed of %zu bytes received", body.size());
    // The text ends at the first zero byte, or at the end of the body when there is none. readFeed
    // has to come first, since the steps after it work on the lists it fills; if it rejects the
    // text, they run over the entries already held.
    readFeed(std::string(body.begin(), std::find(body.begin(), body.end(), '\0')));
    removeInstalled();
    removeInstalledIcon();
    cachingDorvAdImg();
    cachingDorvAdBannerImg();
    cachingDorvAdIcon();
}

void DorvAdManager::readFeed(const std::string& text) {
    picojson::value root;
    std::string error;
    BoundedContext context(&root, kMaxParseDepth);
    // The document is built in `root`, apart from the members, so a syntax error halfway through
    // changes nothing. A container refused for its depth also shows up here as a parse error.
    picojson::_parse(context, text.begin(), text.end(), &error);
    if (!error.empty()) {
        // Reported under the name of the response callback the feed arrives in.
        eng::failedCheck(eng::loggable(error).c_str(), __FILE__, "operator()", __LINE__);
        return;
    }
    if (!root.is<picojson::object>()) {
        ENG_LOG_DEBUG("cross-promotion: the feed is not a JSON object; nothing taken");
        return;
    }
    const picojson::object& feed = root.get<picojson::object>();
    DataManager* data = DataManager::getInstance();

    // This number can only rise: with 5 held, a feed saying 4 is ignored. ad_visible below follows
    // the feed in both directions. Both are set in memory here, without a save.
    if (std::optional<int> n = intMember(feed, "review_version")) {
        if (*n > data->getReviewVersion())
            data->setReviewVersion(*n);
    }
    if (std::optional<int> n = intMember(feed, "ad_visible")) {
        if (*n != data->getAdVisible())
            data->setAdVisible(*n);
    }
    readRecords(feed, "dorvad", "imageurl1", ads);
    readRecords(feed, "dorvadbanner", "imageurl", banners);
    forEachObject(feed, "dorvadicon", [this](const picojson::object& element) {
        DorvAdIcon icon;
        icon.urlSchemes = stringMember(element, "iosurlschemes").value_or("");
        icon.imageUrl = stringMember(element, "imageurl").value_or("");
        icon.url = stringMember(element, "iosurl").value_or("");
        icons.push_back(std::move(icon));
    });

    const picojson::value* popup = member(feed, "popup");
    // A feed without a popup object leaves an earlier popup in force.
    if (!popup || !popup->is<picojson::object>()) {
        ENG_LOG_DEBUG("false!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
        return;
    }
    const picojson::object& p = popup->get<picojson::object>();
    // A later popup replaces only the members it carries.
    const std::pair<const char*, std::string*> texts[] = {
        {"urlschemes", &popUp.urlSchemes},
        {"iosurl", &popUp.url},
        {"text", &popUp.text},
        {"yes", &popUp.yes},
        {"no", &popUp.no},
    };
    for (const auto& [key, field] : texts) {
        if (auto value = stringMember(p, key))
            *field = *value;
    }
    if (std::optional<int> version = intMember(p, "version"))
        popUp.version = *version;
    // Set once a popup object has been read, even if it lacked a version; checkDorvAdPopUp refuses
    // everything until then.
    popUp.valid = true;
}

// --- The image cache --------------------------------------------------------------------------

std::string DorvAdManager::getFileName(const std::string& url) const {
    // A URL that ends in a slash gives an empty name, which rejection then refuses; one without a
    // slash is returned whole.
    const size_t slash = url.find_last_of('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

std::string DorvAdManager::cacheDirectory() {
    // A folder of its own: no feed can name the save file, the settings or the screenshot.
    return eng::FileUtils::getInstance().getWritablePath() + kCacheFolder;
}

void DorvAdManager::cachingDorvAdImg() {
    // The whole list is queued before the first transfer starts, and the limits in startDownloads
    // then set the pace.
    cacheAll(ads, [this](const std::string& url) { return cacheImage(url); });
    startDownloads();
}

void DorvAdManager::cachingDorvAdBannerImg() {
    cacheAll(banners, [this](const std::string& url) { return cacheImage(url); });
    startDownloads();
}

void DorvAdManager::cachingDorvAdIcon() {
    // The path is assigned, not appended, so a repeated pass replaces it. An icon without an image
    // URL gets an empty path and so never passes checkDorvAdIcon while it is in front.
    for (DorvAdIcon& icon : icons)
        icon.localPath = cacheImage(icon.imageUrl);
    startDownloads();
}

// Returns the path at once, usually before the file exists. Callers store it, and the check
// methods look later whether the image has arrived.
std::string DorvAdManager::cacheImage(const std::string& url) {
    const std::string path = cachePath(*this, url);
    if (path.empty())
        return path;
    if (fileExists(path)) {
        ENG_LOG_DEBUG("fileあり");
    } else if (pendingUrls_.insert(url).second) {
        queued_.push_back(Download{url, path});
    }
    return path;
}

// Starts queued downloads while both the transfer limit and the memory budget allow. With two
// transfers running and 3 MiB being stored, a third needs 3 + 3 * 4 = 15 MiB to fit the budget.
// Whatever frees a slot or bytes has to call this again, or the queue stands still.
void DorvAdManager::startDownloads() {
    // Each download under way counts at its cap until its body is known.
    while (!queued_.empty() && transfers_ < kMaxTransfers &&
           storingBytes_ + (transfers_ + 1) * kMaxImageBytes <= kImageBudgetBytes) {
        Download next = std::move(queued_.front());
        queued_.pop_front();
        // Counted before the request goes out, so the loop's next test already includes it;
        // onImageResponse takes it off again.
        ++transfers_;
        eng::HttpRequest request{
            next.url, {kContentType}, kMaxImageBytes, kImageConnectSeconds, kImageTransferSeconds};
        eng::HttpClient::getInstance().get(
            std::move(request),
            [this, next](const eng::HttpResponse& response) { onImageResponse(next, response); },
            lifeline_.watch());
    }
}

void DorvAdManager::onImageResponse(const Download& download, const eng::HttpResponse& response) {
    // The slot is given back on success and failure alike; otherwise failed downloads would use up
    // the limit and stop the queue.
    --transfers_;
    if (!response.succeeded) {
        // There is no automatic retry, but dropping the URL lets a later caching pass queue it
        // again.
        pendingUrls_.erase(download.url);
        startDownloads();
        return;
    }
    std::error_code ec;
    // The error_code form does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(cacheDirectory(), ec);
    // The format comes from the name without its query string, which hides the extension.
    const std::string name = download.path.substr(download.path.find_last_of('/') + 1);
    // rejection let through only .png, .jpg and .jpeg, so whatever is not PNG here is JPEG.
    const eng::ImageFormat format =
        imageExtension(name) == ".png" ? eng::ImageFormat::Png : eng::ImageFormat::Jpeg;
    const size_t bytes = response.body.size();
    // From here the real size replaces the 4 MiB reserved for the transfer. A 1 MiB image thus
    // frees 3 MiB of the budget, which the startDownloads call below can use at once.
    storingBytes_ += bytes;
    eng::ImageFileWriter::getInstance().write(
        eng::ImageFileWriter::Job{response.body, download.path, format, kMaxImagePixels},
        [this, watch = lifeline_.watch(), download, bytes](const std::string& error) {
            // The write may finish after destroyInstance. The watch tells whether the manager
            // still exists; without this test the call would go to a deleted object.
            if (!watch.expired())
                onImageStored(download, bytes, error);
        });
    startDownloads();
}

// Ends the life of one download: `bytes` must be the amount onImageResponse added, or the budget
// drifts. The URL stops being pending after a failed write too, so a later caching pass can try it
// again.
void DorvAdManager::onImageStored(const Download& download, size_t bytes,
                                  const std::string& error) {
    storingBytes_ -= bytes;
    pendingUrls_.erase(download.url);
    if (!error.empty()) {
        ENG_LOG_DEBUG("cross-promotion: %s not cached: %s", eng::loggable(download.path).c_str(),
                      eng::loggable(error).c_str());
    }
    startDownloads();
}

// --- Installed apps ---------------------------------------------------------------------------

void DorvAdManager::removeInstalled() {
    ads.erase(std::remove_if(ads.begin(), ads.end(),
                             [this](const DorvAd& ad) { return isInstalled(ad); }),
              ads.end());
}

void DorvAdManager::removeInstalledIcon() {
    icons.erase(std::remove_if(icons.begin(), icons.end(),
                               [this](const DorvAdIcon& icon) { return isInstalledIcon(icon); }),
                icons.end());
}

bool DorvAdManager::isInstalled(const DorvAd&) const {
    return false;
}

bool DorvAdManager::isInstalledIcon(const DorvAdIcon&) const {
    return false;
}

// --- The choice -------------------------------------------------------------------------------

bool DorvAdManager::checkDorvAd() {
    // Decides on the record now in front, so call it before getDorvAd, which reads from the order
    // left here.
    return shuffleAndCheck(ads);
}

bool DorvAdManager::checkDorvAdBanner() {
    return shuffleAndCheck(banners);
}

bool DorvAdManager::checkDorvAdIcon() {
    if (icons.empty())
        return false;
    // Icons draw from the engine's twister generator, not the C generator used for ads and
    // banners, so seeding srand does not fix their order.
    std::shuffle(icons.begin(), icons.end(), eng::Random::twister());
    return fileExists(icons.front().localPath);
}

std::vector<DorvAd> DorvAdManager::getDorvAd() const {
    // Gives three ads or none, never a shorter list, so callers need to handle just the empty
    // case.
    if (ads.size() < 3)
        return {};
    return std::vector<DorvAd>(ads.begin(), ads.begin() + 3);
}

DorvAdBanner DorvAdManager::getDorvAdBanner() const {
    // An empty list gives a default-constructed banner, so call checkDorvAdBanner first to tell it
    // from a real one.
    return banners.empty() ? DorvAdBanner() : banners.front();
}

DorvAdIcon DorvAdManager::getDorvAdIcon() const {
    return icons.empty() ? DorvAdIcon() : icons.front();
}

// Answers true once per version and uses that answer up. With version 2 recorded and a popup of
// version 3, the first call records 3 and returns true; the next finds 3 <= 3 and returns false.
// Call it only when the popup will really be shown.
bool DorvAdManager::checkDorvAdPopUp() {
    if (!popUp.valid)
        return false;
    DataManager* data = DataManager::getInstance();
    if (popUp.version <= data->getPopUpVersion())
        return false;
    data->setPopUpVersion(popUp.version);
    // Saved at once so the popup does not return after a restart; while DataManager's save gate is
    // shut, the version is held in memory only.
    data->save();
    return true;
}

PopUp DorvAdManager::getPopUp() const {
    // Returns a copy, so a feed arriving later does not change the texts of a popup on screen.
    return popUp;
}

bool DorvAdManager::isAdView() const {
    return true;
}
