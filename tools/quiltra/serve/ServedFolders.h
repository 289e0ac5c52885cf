#pragma once

#include <optional>
#include <string>
#include <vector>

// An image file the editor offers: the id the page names it by ("2/oak.png":
// the folder's number and the file's name) and its path.
struct ServedImage {
    std::string id;
    std::string name;
    std::string path;
    bool uploaded = false;
};

// The folders whose images the editor serves: the image folders the user
// named, then the folder of uploads. A file is reached only by the number of
// its folder and its plain name, and only when its real path, links
// followed, lies in that folder: no name the page sends leads anywhere else.
class ServedFolders {
  public:
    ServedFolders(const std::vector<std::string>& imageFolders, const std::string& uploads);

    // The path of the image the id names; none when the id names no image
    // file of a served folder.
    std::optional<std::string> PathOf(const std::string& id) const;
    // The id of a path in a served folder; none for any other path.
    std::optional<std::string> IdOf(const std::string& path) const;
    // Every image file of every folder, the uploads last.
    std::vector<ServedImage> Images() const;

    const std::vector<std::string>& Folders() const { return folders; }
    const std::string& Uploads() const { return folders.back(); }
    // Where the page writes the settings file: the first image folder.
    const std::string& SettingsFolder() const { return folders.front(); }

    // Whether the name is a plain file name that a served folder may hold:
    // no folder part, not hidden, no control character.
    static bool IsPlainName(const std::string& name);

  private:
    std::vector<std::string> folders; // absolute and without links
};
