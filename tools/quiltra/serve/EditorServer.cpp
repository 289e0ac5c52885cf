/*
 * Serves the map editor over HTTP. Bind reads the page's files, makes the uploads folder, binds
 * the port and only then builds the request guard and the routes, so Bind must succeed before Run.
 * Every request first passes Admit, which checks credentials, method and declared body length
 * before any body is read. Picture, sheet and tile requests read the page's settings and then
 * share one PreviewSession under sessionLock. A counter lets a newer picture or sheet request make
 * older ones give up. Thumbnails are kept per image path under their own lock and remade when the
 * file's write time changes.
 */
#include "tools/quiltra/serve/EditorServer.h"

#include "editor/HomePage.h"
#include "plugapi.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/preview/PreviewSession.h"
#include "tools/quiltra/reports/PicksReport.h"
#include "tools/quiltra/scene/SampleKeys.h"
#include "tools/quiltra/serve/AccessToken.h"
#include "tools/quiltra/serve/EditorState.h"
#include "tools/quiltra/serve/ImageUpload.h"
#include "tools/quiltra/serve/PageFiles.h"
#include "tools/quiltra/serve/ParameterCatalog.h"
#include "tools/quiltra/serve/PictureBytes.h"
#include "tools/quiltra/serve/RequestGuard.h"
#include "tools/quiltra/serve/ServedFolders.h"
#include "tools/quiltra/settings/ImageSettings.h"
#include "tools/quiltra/settings/KeyList.h"
#include "tools/quiltra/settings/MapParameters.h"
#include "tools/quiltra/settings/SceneSettings.h"
#include "tools/quiltra/settings/SettingsFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include <arpa/inet.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <unistd.h>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Side length in pixels passed to thumbnailBytes for each image of the served folders.
constexpr int kThumbnailSide = 96;
// Each picture of a sheet of seeds is this wide, and of the preview's shape.
constexpr int kSheetCellWidth = 240;
constexpr const char* kJson = "application/json";
// Used both for the route and by Admit, which holds bodies sent to this path to the upload limit
// instead of the general body limit.
constexpr const char* kUploadPath = "/api/upload";

// Every error answer has the form {"error": message}. The dump replaces invalid UTF-8 instead of
// throwing, because messages may carry file names and request parameters.
void answer(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(json{{"error", message}}.dump(-1, ' ', false, json::error_handler_t::replace),
                    kJson);
}

// The request's body as JSON; false with an answer given.
bool bodyJson(const httplib::Request& req, httplib::Response& res, json& doc) {
    // With exceptions off, bad input yields a discarded value instead of a throw, which is tested
    // next.
    doc = json::parse(req.body, nullptr, false);
    if (doc.is_discarded()) {
        answer(res, 400, "the request's body is not valid JSON");
        return false;
    }
    return true;
}

// The request's body as an object of these entries and no others, with
// its settings read; false with an answer given.
bool bodyWith(const httplib::Request& req, httplib::Response& res,
              std::initializer_list<const char*> entries, json& doc) {
    if (!bodyJson(req, res, doc)) {
        return false;
    }
    std::string names;
    for (const char* entry : entries) {
        names += (names.empty() ? "" : ", ") + std::string(entry);
    }
    // Only settings is required. Every other entry present must be one of those listed, so an
    // entry such as name, seeds or x may be missing and each caller checks it itself.
    bool known = doc.is_object() && doc.contains("settings");
    if (known) {
        for (const auto& item : doc.items()) {
            known = known && std::any_of(entries.begin(), entries.end(),
                                         [&](const char* e) { return item.key() == e; });
        }
    }
    if (!known) {
        answer(res, 400, "expects an object of " + names);
        return false;
    }
    return true;
}

// A tile as picks --json reports it.
json tileJson(const TileReport& report) {
    // picksJson writes a list, so the tile goes in as a one-row list and the first element of the
    // parsed array is returned.
    const json rows = json::parse(picksJson({PicksRow{&report.tile, report.choice}}, true));
    return rows.at(0);
}

// What a request may name this machine by when the server listens on all
// its addresses: each address of its interfaces, and its host name.
std::vector<std::string> ownAddresses() {
    std::vector<std::string> names;
    // One byte is kept back and zeroed, so the name stays terminated even if gethostname truncates
    // it.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) == 0) {
        names.push_back(name);
    }
    ifaddrs* interfaces = nullptr;
    // Without the interface list, only the host name is offered.
    if (getifaddrs(&interfaces) != 0) {
        return names;
    }
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        char text[INET6_ADDRSTRLEN] = {};
        // Some interfaces have no address. Families other than IPv4 and IPv6 leave text empty and
        // are skipped below.
        if (!i->ifa_addr) {
            continue;
        }
        if (i->ifa_addr->sa_family == AF_INET) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            const auto* address = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text);
        }
        if (text[0]) {
            names.push_back(text);
        }
    }
    // The list from getifaddrs must be released here, once the addresses have been copied into
    // names as strings.
    freeifaddrs(interfaces);
    return names;
}

json imageJson(const ServedImage& image) {
    return json{{"id", image.id}, {"name", image.name}, {"uploaded", image.uploaded}};
}

} // namespace

// Holds all of the server's state behind EditorServer's pointer. Members are initialized in
// declaration order, so folders is built from the options member after it has taken the moved
// argument.
struct EditorServer::Impl {
    Impl(const PluginSession& p, const MapParameters& m, ServeOptions o)
        : plugin(p), parameters(m), options(std::move(o)),
          folders(options.imageFolders, options.uploads), token(newAccessToken()),
          session(p, m, options.threads) {
        // The order is scene settings, then image settings, then the map's own parameters. The
        // same list reads the page's state and both reads and writes settings files.
        fileSettings = sceneSettings();
        fileSettings.insert(fileSettings.end(), imageSettings().begin(), imageSettings().end());
        fileSettings.insert(fileSettings.end(), m.Settings().begin(), m.Settings().end());
    }

    const PluginSession& plugin;
    const MapParameters& parameters;
    ServeOptions options;
    ServedFolders folders;
    // Everything a settings file, and so the page, holds.
    std::vector<Setting> fileSettings;
    std::string token;
    // Made in Bind once the port is known. Admit uses it, so no request can be handled before Bind
    // has succeeded.
    std::unique_ptr<RequestGuard> guard;
    PageFiles page;
    httplib::Server server;
    // Stays 0 until Bind; after a failed bind it is 0 or -1.
    int port = 0;

    // One map, one render at a time; a newer picture request overtakes the
    // ones still waiting or rendering.
    std::mutex sessionLock;
    PreviewSession session;
    // Each picture or sheet request increments this on arrival. A request whose number is no
    // longer the latest counts as overtaken.
    std::atomic<unsigned long long> latestPicture{0};

    std::mutex thumbnailLock;
    // PNG bytes per image path, with the write time they were made from. /api/reload clears the
    // map.
    std::map<std::string, std::pair<fs::file_time_type, std::string>> thumbnails;

    void Routes();
    httplib::Server::HandlerResponse Admit(const httplib::Request& req, httplib::Response& res);
    bool Settings(const json& doc, httplib::Response& res, PictureSettings& settings);
    void Picture(const httplib::Request& req, httplib::Response& res);
    void Sheet(const httplib::Request& req, httplib::Response& res);
    void Tile(const httplib::Request& req, httplib::Response& res);
    void Thumbnail(const httplib::Request& req, httplib::Response& res);
    void Upload(const httplib::Request& req, httplib::Response& res,
                const httplib::ContentReader& reader);
    void SaveFile(const httplib::Request& req, httplib::Response& res, bool write);
    void ReadFile(const httplib::Request& req, httplib::Response& res);
    json Images() const;
};

// Runs before routing on every request. Unhandled lets the request reach its route, and Handled
// ends it with the answer set here.
httplib::Server::HandlerResponse EditorServer::Impl::Admit(const httplib::Request& req,
                                                           httplib::Response& res) {
    using Handled = httplib::Server::HandlerResponse;
    // Whatever is refused here is refused before its body is read; the
    // connection is closed after the answer, so that the unread body is
    // never taken for a request.
    const auto refuse = [&](int status, const std::string& message) {
        answer(res, status, message);
        res.set_header("Connection", "close");
        return Handled::Handled;
    };
    // The Host and Origin headers, the cookie and both places a token may come in go to the guard,
    // which gives a nonzero status to refuse.
    RequestCredentials credentials;
    credentials.host = req.get_header_value("Host");
    credentials.origin = req.get_header_value("Origin");
    credentials.cookie = req.get_header_value("Cookie");
    credentials.queryToken = req.get_param_value("token");
    credentials.headerToken = req.get_header_value("X-Quiltra-Token");
    const GuardVerdict verdict = guard->Check(credentials);
    if (verdict.status != 0) {
        return refuse(verdict.status, verdict.reason);
    }
    if (req.method != "GET" && req.method != "HEAD" && req.method != "POST") {
        return refuse(405, "the editor takes GET and POST requests only");
    }
    if (req.method == "POST") {
        // A chunked body has no declared length to check against the limit, so it is refused.
        if (req.has_header("Transfer-Encoding")) {
            return refuse(411, "a request's body must come with its length (Content-Length)");
        }
        const std::string declared = req.get_header_value("Content-Length");
        char* end = nullptr;
        // strtoull accepts a leading minus and negates the value, so a sign is refused by hand. An
        // empty header or trailing characters, as in "12x" where end stops at x, also give 411.
        const unsigned long long length = std::strtoull(declared.c_str(), &end, 10);
        if (declared.empty() || !end || *end != '\0' || declared.front() == '-') {
            return refuse(411, "a request's body must come with its length (Content-Length)");
        }
        // The limit depends only on the path, so the same length may pass for an upload and be
        // refused with 413 anywhere else.
        const std::size_t limit =
            req.path == kUploadPath ? options.limits.uploadBytes : options.limits.bodyBytes;
        if (length > limit) {
            return refuse(413, "the request's body has " + declared + " bytes, more than the " +
                                   std::to_string(limit) + " it may have");
        }
    }
    // Only the page itself is redirected. Other GETs and POSTs that carry the token in their query
    // go on to their routes.
    if (verdict.tokenInAddress && req.method == "GET" && req.path == "/") {
        // The token moves into the cookie and out of the address bar.
        res.status = 303;
        res.set_header("Set-Cookie", guard->CookieHeader());
        res.set_header("Location", "/");
        return Handled::Handled;
    }
    return Handled::Unhandled;
}

// Reads the page's editor state against the file settings, the served folders and the limits. On
// failure it answers 400 with the reader's own message.
bool EditorServer::Impl::Settings(const json& doc, httplib::Response& res,
                                  PictureSettings& settings) {
    std::string error;
    if (!readEditorState(doc, fileSettings, folders, options.limits, settings, error)) {
        answer(res, 400, error);
        return false;
    }
    return true;
}

json EditorServer::Impl::Images() const {
    json images = json::array();
    for (const ServedImage& image : folders.Images()) {
        images.push_back(imageJson(image));
    }
    return images;
}

// The number is taken before anything is checked, so even a malformed request overtakes older ones
// still waiting for the lock.
void EditorServer::Impl::Picture(const httplib::Request& req, httplib::Response& res) {
    const unsigned long long mine = ++latestPicture;
    const std::string kind = req.get_param_value("picture");
    if (kind != "coarse" && kind != "full") {
        answer(res, 400, "picture: expects coarse or full");
        return;
    }
    json doc;
    PictureSettings settings;
    if (!bodyJson(req, res, doc) || !Settings(doc, res, settings)) {
        return;
    }
    // The check is made once under the lock before rendering and handed to Render. A request that
    // waited for the lock while a newer one arrived renders nothing and answers 409.
    const auto overtaken = [&] { return latestPicture.load() != mine; };
    std::optional<PreviewPicture> picture;
    {
        std::lock_guard<std::mutex> lock(sessionLock);
        if (!overtaken()) {
            picture = session.Render(settings, kind == "coarse", overtaken);
        }
    }
    // An empty result is answered as overtaken, whether the check stopped it before the render or
    // during it.
    if (!picture) {
        answer(res, 409, "overtaken by a newer change");
        return;
    }
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Quiltra-Picture", kind);
    res.set_content(pngBytes(picture->width, picture->height, picture->pixels), "image/png");
}

// Counts in latestPicture like Picture, so pictures and sheets overtake one another.
void EditorServer::Impl::Sheet(const httplib::Request& req, httplib::Response& res) {
    const unsigned long long mine = ++latestPicture;
    json doc;
    PictureSettings settings;
    if (!bodyWith(req, res, {"settings", "seeds"}, doc) ||
        !Settings(doc["settings"], res, settings)) {
        return;
    }
    // The seeds come as text such as 1,2,3 or 1-9, read by parseKeyList up to the sheet limit. A
    // missing or non-string entry yields nullopt and the same 400.
    const json& seedText = doc["seeds"];
    const auto seeds = seedText.is_string()
                           ? parseKeyList(seedText.get<std::string>(), options.limits.sheetSeeds)
                           : std::nullopt;
    // Each seed must also pass the map's own seed parameter rule, tried on its decimal text, so a
    // sheet never holds a seed the map would refuse.
    const ValueRule& seedRule = findSetting(parameters.Settings(), kSeedParameter)->rule;
    if (!seeds || seeds->empty() ||
        std::any_of(seeds->begin(), seeds->end(),
                    [&](std::uint32_t seed) { return !seedRule.Read(std::to_string(seed)); })) {
        answer(res, 400,
               "seeds: expects up to " + std::to_string(options.limits.sheetSeeds) +
                   " seeds, each " + seedRule.Takes() + ", as a list 1,2,3 or a range 1-9");
        return;
    }
    const auto overtaken = [&] { return latestPicture.load() != mine; };
    std::optional<SeedSheet> sheet;
    {
        std::lock_guard<std::mutex> lock(sessionLock);
        if (!overtaken()) {
            sheet = session.Sheet(settings, *seeds, kSheetCellWidth, overtaken);
        }
    }
    if (!sheet) {
        answer(res, 409, "overtaken by a newer change");
        return;
    }
    res.set_header("Cache-Control", "no-store");
    // The cell layout travels as JSON in a header beside the PNG body: columns, cell width and
    // height, gap, and the seeds in order.
    res.set_header("X-Quiltra-Sheet", json{{"columns", sheet->columns},
                                           {"cellWidth", sheet->cellWidth},
                                           {"cellHeight", sheet->cellHeight},
                                           {"gap", sheet->gap},
                                           {"seeds", sheet->seeds}}
                                          .dump());
    res.set_content(pngBytes(sheet->picture.width, sheet->picture.height, sheet->picture.pixels),
                    "image/png");
}

// Takes no number from latestPicture, so it neither overtakes nor is overtaken. It only waits for
// sessionLock.
void EditorServer::Impl::Tile(const httplib::Request& req, httplib::Response& res) {
    json doc;
    PictureSettings settings;
    if (!bodyWith(req, res, {"settings", "x", "y"}, doc) ||
        !Settings(doc["settings"], res, settings)) {
        return;
    }
    // x and y must be JSON integers, so 3.0 or "3" is refused.
    if (!doc["x"].is_number_integer() || !doc["y"].is_number_integer()) {
        answer(res, 400, "x, y: expect the pixel's column and row, from 0");
        return;
    }
    std::optional<TileReport> report;
    {
        std::lock_guard<std::mutex> lock(sessionLock);
        report = session.TileAt(settings, doc["x"].get<int>(), doc["y"].get<int>());
    }
    // A point on no tile still answers 200, with "tile" set to null.
    res.set_content(json{{"tile", report ? tileJson(*report) : json()}}.dump(
                        -1, ' ', false, json::error_handler_t::replace),
                    kJson);
}

void EditorServer::Impl::Thumbnail(const httplib::Request& req, httplib::Response& res) {
    const auto path = folders.PathOf(req.get_param_value("id"));
    if (!path) {
        answer(res, 404, "no image of the served folders has that id");
        return;
    }
    std::error_code failed;
    // With an error code the call does not throw; on failure it yields file_time_type::min(),
    // which the cache then compares like any other time.
    const fs::file_time_type changed = fs::last_write_time(*path, failed);
    std::string bytes;
    {
        std::lock_guard<std::mutex> lock(thumbnailLock);
        const auto kept = thumbnails.find(*path);
        // The cache answers only when the stored write time equals the current one, so an edited
        // file is thumbnailed again.
        if (kept != thumbnails.end() && kept->second.first == changed) {
            bytes = kept->second.second;
        }
    }
    // The thumbnail is made outside the lock, so two requests for the same image may both make it;
    // the later store wins.
    if (bytes.empty()) {
        bytes = thumbnailBytes(*path, kThumbnailSide);
        if (bytes.empty()) {
            answer(res, 415, fs::path(*path).filename().string() + " cannot be read as an image");
            return;
        }
        std::lock_guard<std::mutex> lock(thumbnailLock);
        thumbnails[*path] = {changed, bytes};
    }
    res.set_header("Cache-Control", "no-store");
    res.set_content(bytes, "image/png");
}

// Runs as a content-reader route, so the body streams into ImageUpload chunk by chunk. Admit has
// already checked that Content-Length is present and within the upload limit.
void EditorServer::Impl::Upload(const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& reader) {
    const std::size_t declared = static_cast<std::size_t>(
        std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10));
    ImageUpload upload(folders.Uploads(), req.get_param_value("name"), declared, options.limits);
    if (!upload.Failed()) {
        // Write's result is returned to the reader, so a false return stops reading the rest of
        // the body.
        reader([&](const char* data, std::size_t size) { return upload.Write(data, size); });
        upload.Finish();
    }
    if (upload.Failed()) {
        // Part of the body may be left unread, so the connection is closed after the answer.
        res.set_header("Connection", "close");
        answer(res, upload.Status(), upload.Error());
        return;
    }
    // If the stored file is not among the served images, the answer's image is null, but the
    // refreshed list is still sent.
    const auto id = folders.IdOf(upload.StoredPath());
    res.set_content(
        json{{"image", id ? json{{"id", *id},
                                 {"name", fs::path(upload.StoredPath()).filename().string()},
                                 {"uploaded", true}}
                          : json()},
             {"images", Images()}}
            .dump(-1, ' ', false, json::error_handler_t::replace),
        kJson);
}

// With write false, the settings come back as a download. With write true, they are written into
// the settings folder and the answer gives the file's path.
void EditorServer::Impl::SaveFile(const httplib::Request& req, httplib::Response& res, bool write) {
    json doc;
    PictureSettings settings;
    if (!bodyWith(req, res, {"settings", "name"}, doc) ||
        !Settings(doc["settings"], res, settings)) {
        return;
    }
    std::string name = "quiltra-settings.json";
    if (doc.contains("name")) {
        // A name that is not a string becomes empty text and faces the same check.
        name = doc["name"].is_string() ? doc["name"].get<std::string>() : std::string();
        if (!ServedFolders::IsPlainName(name) || fs::path(name).extension() != ".json") {
            answer(res, 400, "name: expects a file name ending in .json, without a folder");
            return;
        }
    }
    const std::string path = (fs::path(folders.SettingsFolder()) / name).string();
    if (!write) {
        res.set_header("Content-Disposition", "attachment; filename=\"" + name + "\"");
        // The text is made relative to the settings folder, the folder ReadFile treats an uploaded
        // file as lying in.
        res.set_content(settingsText(fileSettings, settings, folders.SettingsFolder()), kJson);
        return;
    }
    std::string error;
    if (!writeSettingsFile(path, fileSettings, settings, error)) {
        answer(res, 409, error);
        return;
    }
    res.set_content(json{{"path", path}}.dump(-1, ' ', false, json::error_handler_t::replace),
                    kJson);
}

// The request body is the settings file's own text, not a JSON object of entries.
void EditorServer::Impl::ReadFile(const httplib::Request& req, httplib::Response& res) {
    // The file's images are named relative to its folder: it is read as if
    // it lay in the folder the page saves into.
    PictureSettings loaded;
    std::vector<std::string> warnings;
    std::string error;
    // This name only labels the messages; nothing is read from a file of that name.
    const std::string name =
        req.get_param_value("name").empty() ? "the settings file" : req.get_param_value("name");
    if (readSettingsText(req.body, folders.SettingsFolder(), fileSettings, loaded, warnings,
                         error) != SettingsReadResult::read) {
        answer(res, 400, name + ": " + error);
        return;
    }
    // Every image the file names must be a served image, or the whole file is refused. A file that
    // names no images passes.
    for (const std::string& image : loaded.images.value_or(std::vector<std::string>())) {
        if (!folders.IdOf(image)) {
            answer(res, 400,
                   name + ": images: " + image +
                       " is in none of the folders this editor serves; start quiltra "
                       "serve with --dir naming its folder");
            return;
        }
    }
    // The picture size the file asks for must be within the editor's limit on a side, or the file
    // is refused.
    const PictureSize size = loaded.Size();
    if (size.width > options.limits.pictureSide || size.height > options.limits.pictureSide) {
        answer(res, 400,
               name + ": size: the editor shows pictures up to " +
                   std::to_string(options.limits.pictureSide) + " pixels a side");
        return;
    }
    json answered;
    answered["settings"] = editorState(loaded, fileSettings, folders);
    answered["warnings"] = warnings;
    res.set_content(answered.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

// Called once, from Bind, after the guard exists, because Admit uses it.
void EditorServer::Impl::Routes() {
    server.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return Admit(req, res); });
    // Writes a JSON error only when no handler gave a body, so a message set by answer is kept.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            answer(res, res.status,
                   res.status == 404 ? "no such page or request" : "the request was refused");
        }
    });
    // Any exception a handler throws becomes a plain 500. The exception itself is not reported.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            answer(res, 500, "the editor failed on this request");
        });
    // The library's own cap on any body is the upload limit, the most Admit can let through.
    server.set_payload_max_length(options.limits.uploadBytes);
    // Each connection serves at most 100 requests, and each socket read or write waits at most
    // five seconds.
    server.set_keep_alive_max_count(100);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);

    server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
        const PageFiles::File* index = page.Find("index.html");
        res.set_header("Cache-Control", "no-store");
        res.set_content(index->content, index->type);
    });
    // The pattern takes one name with a single dot and a lowercase extension, so no slash or ".."
    // reaches page.Find.
    server.Get(R"(/page/([A-Za-z0-9_-]+\.[a-z]+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   const PageFiles::File* file = page.Find(req.matches[1]);
                   if (!file) {
                       answer(res, 404, "no such file of the page");
                       return;
                   }
                   res.set_header("Cache-Control", "no-store");
                   res.set_content(file->content, file->type);
               });
    // Everything the page needs at start: the parameter catalog, the starting state, defaults,
    // images, folders, key names per scene and the limits it must respect.
    server.Get("/api/session", [this](const httplib::Request&, httplib::Response& res) {
        json doc;
        doc["parameters"] = parameterCatalog(plugin.MapClass(), parameters);
        doc["settings"] = editorState(options.initial, fileSettings, folders);
        // What a picture's own settings are when not set.
        doc["defaults"] = json::object();
        // Only scene settings that have a default text appear, each converted to JSON by its own
        // rule.
        for (const Setting& setting : sceneSettings()) {
            if (!setting.defaultText.empty()) {
                doc["defaults"][setting.name] = setting.rule.ToJson(setting.defaultText);
            }
        }
        doc["images"] = Images();
        doc["folders"] = folders.Folders();
        doc["settingsFolder"] = folders.SettingsFolder();
        doc["className"] = plugin.MapClass().ClassName();
        doc["homePage"] = kHomePage;
        // The key each scene picks by unless told.
        for (const SceneEntry& scene : scenes()) {
            doc["sceneKeys"][scene.name] = keyName(scene.key);
        }
        doc["limits"] = {{"pictureSide", options.limits.pictureSide},
                         {"uploadBytes", options.limits.uploadBytes},
                         {"tableEntries", options.limits.tableEntries},
                         {"sheetSeeds", options.limits.sheetSeeds}};
        res.set_content(doc.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
    });
    server.Get("/api/images", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            json{{"images", Images()}}.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
    });
    server.Get("/api/thumbnail", [this](const httplib::Request& req, httplib::Response& res) {
        Thumbnail(req, res);
    });
    server.Post("/api/picture",
                [this](const httplib::Request& req, httplib::Response& res) { Picture(req, res); });
    server.Post("/api/sheet",
                [this](const httplib::Request& req, httplib::Response& res) { Sheet(req, res); });
    server.Post("/api/tile",
                [this](const httplib::Request& req, httplib::Response& res) { Tile(req, res); });
    // The two locks are taken one after the other, never together.
    server.Post("/api/reload", [this](const httplib::Request&, httplib::Response& res) {
        {
            std::lock_guard<std::mutex> lock(sessionLock);
            session.ReloadFiles();
        }
        {
            std::lock_guard<std::mutex> lock(thumbnailLock);
            thumbnails.clear();
        }
        res.set_content(
            json{{"images", Images()}}.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
    });
    // Registered with a content reader, so the body reaches Upload as a stream instead of being
    // read whole first.
    server.Post(kUploadPath,
                [this](const httplib::Request& req, httplib::Response& res,
                       const httplib::ContentReader& reader) { Upload(req, res, reader); });
    server.Post("/api/settings-file", [this](const httplib::Request& req, httplib::Response& res) {
        SaveFile(req, res, false);
    });
    server.Post(
        "/api/settings-file/write",
        [this](const httplib::Request& req, httplib::Response& res) { SaveFile(req, res, true); });
    server.Post("/api/settings-file/read", [this](const httplib::Request& req,
                                                  httplib::Response& res) { ReadFile(req, res); });
}

EditorServer::EditorServer(const PluginSession& plugin, const MapParameters& parameters,
                           ServeOptions options)
    : impl(std::make_unique<Impl>(plugin, parameters, std::move(options))) {}

EditorServer::~EditorServer() = default;

// Returns failed for the page's files or the uploads folder, and notBound when the address or port
// cannot be taken. Either way the error text is filled in.
EditorServer::BindResult EditorServer::Bind(std::string& error) {
    if (!impl->page.Read(impl->options.pageFolder, error)) {
        return BindResult::failed;
    }
    std::error_code failed;
    fs::create_directories(impl->folders.Uploads(), failed);
    if (failed) {
        error = "--uploads: cannot make " + impl->folders.Uploads() + ": " + failed.message();
        return BindResult::failed;
    }
    const std::string& host = impl->options.host;
    // Port 0 asks the system for a free port, and the call returns the port it got.
    if (impl->options.port == 0) {
        impl->port = impl->server.bind_to_any_port(host);
    } else if (impl->server.bind_to_port(host, impl->options.port)) {
        impl->port = impl->options.port;
    } else {
        impl->port = -1;
    }
    if (impl->port <= 0) {
        error = "cannot listen on " + host +
                (impl->options.port ? ":" + std::to_string(impl->options.port) : std::string()) +
                ": the address is not this machine's or the port is taken";
        return BindResult::notBound;
    }
    std::vector<std::string> names;
    // On a wildcard address, the guard is given every address of this machine and its host name. A
    // loopback host adds no names, and any other host adds just itself.
    if (host == "0.0.0.0" || host == "::") {
        names = ownAddresses();
    } else if (host != "127.0.0.1" && host != "localhost" && host != "::1") {
        names.push_back(host);
    }
    impl->guard = std::make_unique<RequestGuard>(impl->token, names, impl->port);
    impl->Routes();
    return BindResult::bound;
}

int EditorServer::Port() const {
    return impl->port;
}

std::string EditorServer::Address() const {
    const std::string& host = impl->options.host;
    // Listening on every address, the machine's own reaches it.
    const std::string shown = host == "0.0.0.0" || host == "::"     ? "127.0.0.1"
                              : host.find(':') != std::string::npos ? "[" + host + "]"
                                                                    : host;
    return "http://" + shown + ":" + std::to_string(impl->port) + "/?token=" + impl->token;
}

// Blocks, serving requests on the bound port until Stop. Bind must have returned bound first.
void EditorServer::Run() {
    impl->server.listen_after_bind();
}

// Can be called from another thread to make Run return.
void EditorServer::Stop() {
    impl->server.stop();
}
