/*
 * Loads the plug-in module and accepts it only if its first class is a texture map. The session
 * keeps the library loaded while that class descriptor and the maps it creates are used.
 */
#include "tools/quiltra/plugin/PluginSession.h"

#include "imtl.h"
#include "plugapi.h"
#include "tools/quiltra/plugin/ToolFolder.h"

#include <cstdlib>

namespace {

std::string defaultPluginPath() {
    // An empty QUILTRA_PLUGIN counts as unset.
    if (const char* chosen = std::getenv("QUILTRA_PLUGIN"); chosen && *chosen) {
        return chosen;
    }
    return besideOrInstalled("Quiltra.dlt", QUILTRA_INSTALLED_PLUGIN);
}

} // namespace

std::unique_ptr<PluginSession> PluginSession::Open(std::string& error) {
    std::unique_ptr<PluginSession> session(new PluginSession());
    session->path = defaultPluginPath();
    std::string why;
    session->library = PluginLibrary::Load(session->path, why);
    if (!session->library) {
        error = "cannot load the plug-in " + session->path + ": " + why;
        return nullptr;
    }
    // Only class 0 is examined. The short-circuit keeps ClassDescAt from running on a module with
    // no classes, and the assignment inside the condition stores the class.
    if (session->library->NumberClasses() < 1 ||
        !(session->mapClass = session->library->ClassDescAt(0)) ||
        session->mapClass->SuperClassID() != TEXMAP_CLASS_ID) {
        error = "the plug-in " + session->path + " holds no texture map class";
        return nullptr;
    }
    return session;
}

Texmap* PluginSession::NewMap() const {
    // The cast rests on Open having checked TEXMAP_CLASS_ID.
    return static_cast<Texmap*>(mapClass->Create(FALSE));
}
