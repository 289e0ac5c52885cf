/*
 * Implements the serve command, which runs the editor's web server until SIGINT or SIGTERM. Run
 * blocks both signals in the calling thread, reads the picture flags, and limits --size to what
 * the editor shows. It then collects the image folders without duplicates and fills ServeOptions.
 * serve binds an EditorServer, trying ports from kFirstPort upward unless --port was given. It
 * then prints the address and runs the server until a stopper thread, waiting on those signals,
 * calls Stop.
 */
#include "tools/quiltra/commands/ServeCommand.h"

#include "host/windows/HostThreads.h"
#include "tools/quiltra/commands/PictureFlags.h"
#include "tools/quiltra/reports/Messages.h"
#include "tools/quiltra/serve/EditorServer.h"
#include "tools/quiltra/serve/PageFiles.h"
#include "tools/quiltra/settings/SceneSettings.h"
#include "tools/quiltra/settings/SettingFlags.h"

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
// With kFirstPort, the ports tried run from 8600 to 8649.
constexpr int kPortsTried = 50;
// Upper bound of the range --threads is checked against.
constexpr int kMaxThreads = 256;

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" ||
           host.compare(0, 4, "127.") == 0;
}

// Where uploads are kept unless told: the user's data folder.
std::string defaultUploads() {
    // Uses XDG_DATA_HOME when it is set and not empty. Otherwise it uses HOME under .local/share,
    // so a HOME of /home/u gives /home/u/.local/share/quiltra/uploads. Without HOME, it falls back
    // to the current folder.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return (fs::path(data) / "quiltra" / "uploads").string();
    }
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "quiltra" / "uploads")
        .string();
}

class ServeCommand : public Command {
  public:
    ServeCommand(const PluginSession& p, const MapParameters& m)
        : plugin(p), map(m),
          flags(m, {kSceneSetting, kViewSetting, kSizeSetting, kImageSizeSetting, kBumpSetting}) {}

    const char* Name() const override { return "serve"; }
    void AddTo(CLI::App& tool) override;
    ExitStatus Run() override;

  private:
    ExitStatus serve(ServeOptions options);

    const PluginSession& plugin;
    const MapParameters& map;
    PictureFlags flags;
    // Listening on the loopback address by default.
    std::string host = "127.0.0.1";
    // 0 means any free port, but only when given explicitly; otherwise serve tries its own range.
    int port = 0;
    // Kept so that a --port 0 that was given can be told apart from the default.
    CLI::Option* portOption = nullptr;
    std::string uploads;
    int threads = 0;
};

void ServeCommand::AddTo(CLI::App& tool) {
    CLI::App* command = tool.add_subcommand(
        "serve", "The map's rollout in a browser, with a live preview of the images: a web\n"
                 "server on this machine's loopback address; open the address it prints.\n"
                 "Takes images, settings files and flags as render does.");
    flags.AddTo(*command);
    command
        ->add_option("--host", host,
                     "The address to listen on; on another than the loopback address, anyone "
                     "who reaches it with the printed address may edit and upload")
        ->capture_default_str();
    portOption = command
                     ->add_option("--port", port,
                                  "The port to listen on; 0 for any free one (default: the first "
                                  "free of " +
                                      std::to_string(kFirstPort) + " to " +
                                      std::to_string(kFirstPort + kPortsTried - 1) + ")")
                     ->type_name("INTEGER")
                     ->check(ruleValidator(ValueRule::Integer(0, 65535)));
    command
        ->add_option("--uploads", uploads,
                     "Folder of the images dropped on the page (default: " + defaultUploads() + ")")
        ->type_name("DIR");
    command->add_option("--threads", threads, "Threads to render with; 0 for all cores")
        ->type_name("INTEGER")
        ->check(ruleValidator(ValueRule::Integer(0, kMaxThreads)))
        ->capture_default_str();
}

ExitStatus ServeCommand::Run() {
    // Ctrl-C and SIGTERM are taken by one thread, which stops the server:
    // every other thread, the server's and the renders' among them, starts
    // with them blocked.
    sigset_t stopSignals;
    // The mask is set before any thread exists, so the server's and the renders' threads inherit
    // it. sigwait in the stopper needs the signals blocked in order to receive them.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ServeOptions options;
    ImageList images;
    const ExitStatus status = flags.Read(options.initial, images);
    if (status != ExitStatus::done) {
        return status;
    }
    const ServeLimits limits;
    const PictureSize size = options.initial.Size();
    // Checked before any server is built, against the limits the editor uses.
    if (size.width > limits.pictureSide || size.height > limits.pictureSide) {
        return failWith(ExitStatus::badUsage, "--size: the editor shows pictures up to " +
                                                  std::to_string(limits.pictureSide) +
                                                  " pixels a side, got " + pictureSizeText(size));
    }
    options.initial.images = images.images;
    std::vector<std::string> folders = flags.Folders();
    // Each image's folder, taken from its absolute path, is added after the folders given.
    for (const std::string& image : images.images) {
        folders.push_back(fs::absolute(image).parent_path().string());
    }
    for (const std::string& folder : folders) {
        // A linear search drops repeats and keeps the first order.
        if (std::find(options.imageFolders.begin(), options.imageFolders.end(), folder) ==
            options.imageFolders.end()) {
            options.imageFolders.push_back(folder);
        }
    }
    options.uploads = uploads.empty() ? defaultUploads() : uploads;
    options.host = host;
    // 0 means one thread per processor the host reports.
    options.threads = threads > 0 ? threads : HostProcessorCount();
    options.pageFolder = PageFiles::Folder();
    return serve(std::move(options));
}

ExitStatus ServeCommand::serve(ServeOptions options) {
    const bool portGiven = portOption->count() > 0;
    std::unique_ptr<EditorServer> server;
    std::string error;
    // Tries once at the given port, or up to kPortsTried times from kFirstPort, building a new
    // server for each attempt.
    for (int attempt = 0; attempt < (portGiven ? 1 : kPortsTried); ++attempt) {
        options.port = portGiven ? port : kFirstPort + attempt;
        server = std::make_unique<EditorServer>(plugin, map, options);
        const EditorServer::BindResult bound = server->Bind(error);
        if (bound == EditorServer::BindResult::bound) {
            break;
        }
        // A failed result stops at once with its error. Any other unbound result goes on to the
        // next port, and server stays null after the last attempt.
        server.reset();
        if (bound == EditorServer::BindResult::failed) {
            return failWith(ExitStatus::failed, error);
        }
    }
    // The last bind error is reported; when ports were tried in turn, the range is added along
    // with a hint to use --port.
    if (!server) {
        return failWith(ExitStatus::badUsage,
                        portGiven ? error
                                  : error + " (ports " + std::to_string(kFirstPort) + " to " +
                                        std::to_string(kFirstPort + kPortsTried - 1) +
                                        " tried; give a free one with --port)");
    }
    if (!isLoopback(host)) {
        TellWarning("listening on " + host +
                    ": anyone who can reach this machine there and has the address below can "
                    "use the editor and upload files");
    }
    // Counts the images given on the command line, for the printed line.
    const std::size_t count = options.initial.images->size();
    std::printf("quiltra serve: the editor of %zu image%s is at\n    %s\n"
                "Uploads go to %s. Ctrl-C stops it.\n",
                count, count == 1 ? "" : "s", server->Address().c_str(), options.uploads.c_str());
    std::fflush(stdout);

    // The same signal set as in Run, built again here for sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The stopper waits for either signal and then calls Stop. It captures server by reference,
    // which stays valid until the join below.
    std::thread stopper([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server->Stop();
    });
    // Blocks until Stop is called.
    server->Run();
    // Only a signal stops the server: the stopper has ended, or ends now.
    stopper.join();
    std::printf("quiltra serve: stopped\n");
    return std::fflush(stdout) == 0 ? ExitStatus::done : ExitStatus::failed;
}

} // namespace

// The only way code outside this file can get the command.
std::unique_ptr<Command> serveCommand(const PluginSession& plugin, const MapParameters& map) {
    return std::make_unique<ServeCommand>(plugin, map);
}
