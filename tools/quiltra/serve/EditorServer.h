#pragma once

#include "tools/quiltra/serve/ServeLimits.h"
#include "tools/quiltra/settings/PictureSettings.h"

#include <memory>
#include <string>
#include <vector>

class MapParameters;
class PluginSession;

struct ServeOptions {
    // The folders whose images the page offers, and where uploads go.
    std::vector<std::string> imageFolders;
    std::string uploads;
    // What the server listens on; port 0 for any free one.
    std::string host = "127.0.0.1";
    int port = 0;
    // The page's settings at its first opening, with the table's images.
    PictureSettings initial;
    ServeLimits limits;
    int threads = 1;
    std::string pageFolder;
};

// The live editor's web server: the page, and the requests its controls
// make. Every request must name the server as its host and carry the access
// token; bodies and uploads are bounded (ServeLimits); a request the server
// cannot take gets a 4xx answer and the server goes on.
class EditorServer {
  public:
    EditorServer(const PluginSession& plugin, const MapParameters& parameters,
                 ServeOptions options);
    ~EditorServer();
    EditorServer(const EditorServer&) = delete;
    EditorServer& operator=(const EditorServer&) = delete;

    enum class BindResult {
        bound,
        // The address is not this machine's, or the port is taken.
        notBound,
        // The page or the folder of uploads is missing: no port would do.
        failed,
    };
    // Reads the page, makes the folder of uploads and takes the port; what
    // went wrong in error.
    BindResult Bind(std::string& error);
    int Port() const;
    // The address to open, with the token.
    std::string Address() const;
    // Serves until Stop; requests in progress are finished first.
    void Run();
    // Safe from any thread.
    void Stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
