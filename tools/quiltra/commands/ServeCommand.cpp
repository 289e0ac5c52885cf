#include "tools/quiltra/commands/ServeCommand.h"

#include "host/IParamBlock2.h"
#include "host/Texmap.h"
#include "tools/quiltra/images/ImageFolder.h"
#include "tools/quiltra/images/UnreadableImages.h"
#include "tools/quiltra/plugin/PluginSession.h"
#include "tools/quiltra/render/WorkerThreads.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/serve/EditorServer.h"
#include "tools/quiltra/serve/PageFiles.h"
#include "tools/quiltra/settings/MapSetup.h"
#include "tools/quiltra/settings/PictureSize.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include <pthread.h>

namespace fs = std::filesystem;

namespace {

// Tried in turn when no port is given, so that the address stays the same
// from one run to the next while it is free.
constexpr int kFirstPort = 8600;
constexpr int kPortsTried = 50;

struct ServeFlags {
    explicit ServeFlags(const PluginSession& plugin) : setup(plugin, true) {}

    MapSetup setup;
    std::string size = "640x480";
    std::string view = "perspective";
    CLI::Option* sizeOption = nullptr;
    CLI::Option* viewOption = nullptr;
    std::string host = "127.0.0.1";
    int port = 0;
    CLI::Option* portOption = nullptr;
    std::string uploads;
    int threads = 0;
};

int fail(const std::string& message) {
    std::fprintf(UserErrors(), "quiltra serve: %s\n", message.c_str());
    return 2;
}

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" ||
           host.compare(0, 4, "127.") == 0;
}

// Where uploads are kept unless told: the user's data folder.
std::string defaultUploads() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return (fs::path(data) / "quiltra" / "uploads").string();
    }
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "quiltra" / "uploads")
        .string();
}

// The page's first settings: the scene, view, size and frame, and the map
// parameters that the flags or the settings file set.
bool initialSettings(const ServeFlags& flags, const std::vector<std::string>& images,
                     PreviewSettings& settings, std::string& error) {
    const RenderSettings& loaded = flags.setup.Loaded();
    settings.scene = flags.setup.Scene();
    settings.frame = flags.setup.Frame();
    const std::string view =
        flags.viewOption->count() > 0 || !loaded.view ? flags.view : *loaded.view;
    settings.flat = view == "flat";
    const std::string sizeText =
        flags.sizeOption->count() > 0 || !loaded.size ? flags.size : *loaded.size;
    const auto size = parsePictureSize(sizeText);
    const ServeLimits limits;
    if (!size || size->width > limits.pictureSide || size->height > limits.pictureSide) {
        error = "--size expects WIDTHxHEIGHT, each from 1 to " +
                std::to_string(limits.pictureSide) + ", got \"" + sizeText + "\"";
        return false;
    }
    settings.width = size->width;
    settings.height = size->height;
    settings.bump = loaded.bump;
    settings.imageSize = loaded.imageSize;
    settings.images = images;
    Texmap* map = flags.setup.NewMap();
    if (!map) {
        error = "out of memory creating the map";
        return false;
    }
    const MapParameters& parameters = flags.setup.Options();
    for (const std::string& name : parameters.Names()) {
        const bool inFile = std::any_of(loaded.parameters.begin(), loaded.parameters.end(),
                                        [&](const auto& p) { return p.first == name; });
        if (inFile || parameters.Given(name)) {
            settings.parameters.emplace_back(
                name, parameters.Text(*map->GetParamBlock(0), flags.setup.Time(), name));
        }
    }
    map->DeleteMe();
    return true;
}

int runServe(ServeFlags& flags, const PluginSession& plugin) {
    KeepLibraryMessagesFromUser();
    WatchUnreadableImages();
    // Ctrl-C and SIGTERM are taken by one thread, which stops the server:
    // every other thread, those of the server and the renders among them,
    // starts with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string error;
    if (!flags.setup.Load(error)) {
        return fail("--load: " + error);
    }
    std::vector<std::string> images;
    bool usesSamples = false;
    if (!flags.setup.Images(images, usesSamples, error)) {
        return fail(error);
    }
    ServeOptions options;
    for (const std::string& image : images) {
        const std::string folder = fs::absolute(image).parent_path().string();
        if (std::find(options.imageFolders.begin(), options.imageFolders.end(), folder) ==
            options.imageFolders.end()) {
            options.imageFolders.push_back(folder);
        }
    }
    if (!initialSettings(flags, images, options.initial, error)) {
        return fail(error);
    }
    options.uploads = flags.uploads.empty() ? defaultUploads() : flags.uploads;
    options.host = flags.host;
    options.threads = flags.threads > 0 ? flags.threads : processorCount();
    options.pageFolder = PageFiles::Folder();

    const bool portGiven = flags.portOption->count() > 0;
    std::unique_ptr<EditorServer> server;
    for (int attempt = 0; attempt < (portGiven ? 1 : kPortsTried); ++attempt) {
        options.port = portGiven ? flags.port : kFirstPort + attempt;
        server = std::make_unique<EditorServer>(plugin, flags.setup.Options(), options);
        if (server->Bind(error)) {
            break;
        }
        server.reset();
        if (error.find("editor's page") != std::string::npos ||
            error.find("--uploads") != std::string::npos) {
            std::fprintf(UserErrors(), "quiltra serve: %s\n", error.c_str());
            return 1;
        }
    }
    if (!server) {
        return fail(portGiven ? error
                              : error + " (ports " + std::to_string(kFirstPort) + " to " +
                                    std::to_string(kFirstPort + kPortsTried - 1) +
                                    " tried; give a free one with --port)");
    }
    if (!isLoopback(flags.host)) {
        std::fprintf(UserErrors(),
                     "quiltra serve: warning: listening on %s: anyone who can reach this "
                     "machine there and has the address below can use the editor and upload "
                     "files\n",
                     flags.host.c_str());
    }
    std::printf("quiltra serve: the editor of %zu image%s is at\n    %s\n"
                "Uploads go to %s. Ctrl-C stops it.\n",
                images.size(), images.size() == 1 ? "" : "s", server->Address().c_str(),
                options.uploads.c_str());
    std::fflush(stdout);

    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server->Stop();
    });
    server->Run();
    // Stopped by a signal; the stopper has ended or ends now.
    stopper.join();
    std::printf("quiltra serve: stopped\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

void addServeCommand(CLI::App& app, const PluginSession& plugin) {
    auto flags = std::make_shared<ServeFlags>(plugin);
    CLI::App* command = app.add_subcommand(
        "serve", "The map's rollout in a browser, with a live preview of the images: a web\n"
                 "server on this machine's loopback address; open the address it prints.\n"
                 "Takes images, scenes and map flags as render does.");
    flags->setup.AddTo(*command);
    flags->sizeOption =
        command->add_option("--size", flags->size, "The preview's size, WIDTHxHEIGHT")
            ->capture_default_str();
    flags->viewOption = command->add_option("--view", flags->view, "perspective or flat")
                            ->check(CLI::IsMember({"perspective", "flat"}))
                            ->capture_default_str();
    command
        ->add_option("--host", flags->host,
                     "The address to listen on; other than the loopback address, anyone who "
                     "reaches it with the printed address may edit and upload")
        ->capture_default_str();
    flags->portOption =
        command
            ->add_option("--port", flags->port,
                         "The port to listen on; 0 for any free one (default: the first free "
                         "of " +
                             std::to_string(kFirstPort) + " to " +
                             std::to_string(kFirstPort + kPortsTried - 1) + ")")
            ->check(CLI::Range(0, 65535));
    command
        ->add_option("--uploads", flags->uploads,
                     "Folder of the images dropped on the page (default: " + defaultUploads() + ")")
        ->type_name("DIR");
    command->add_option("--threads", flags->threads, "Threads to render with; 0 for all cores")
        ->check(CLI::Range(0, 256))
        ->capture_default_str();
    command->callback([flags, &plugin] { throw CLI::RuntimeError(runServe(*flags, plugin)); });
}
