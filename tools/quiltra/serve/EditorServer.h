#pragma once

#include "tools/quiltra/preview/PreviewSettings.h"
#include "tools/quiltra/serve/ServeLimits.h"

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
    // The page's settings at its first opening.
    PreviewSettings initial;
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

    // Reads the page and takes the port; false with error.
    bool Bind(std::string& error);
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
