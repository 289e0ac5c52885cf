#pragma once

#include <map>
#include <string>

// The editor's page: plain HTML, CSS and JavaScript files installed with the
// tool, read once at start and served from memory by their names alone, so
// that no request names a path.
class PageFiles {
  public:
    struct File {
        std::string content;
        std::string type; // its media type
    };

    // Reads every file of the folder; false with error when it cannot be
    // read or lacks index.html.
    bool Read(const std::string& folder, std::string& error);
    // The file of that name; null for any other name.
    const File* Find(const std::string& name) const;

    // Where the build puts the page beside the tool, or the install puts it.
    static std::string Folder();

  private:
    std::map<std::string, File> files;
};
