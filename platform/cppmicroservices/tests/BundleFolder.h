#pragma once

#include <string>
#include <vector>

#include "testsupport/TempFolder.h"

// One file of a test resource archive; a name ending in "/" is a folder entry.
struct ArchiveEntry {
    std::string name;
    std::string contents;
};

// A fresh temporary folder that tests fill with bundles: a copied probe module and a resource
// archive written here entry by entry (stored, so that tests can damage the bytes of an entry).
class BundleFolder {
  public:
    const std::string& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }

    // Copies the built probe module `variant` as "<base>.so".
    void copyProbe(const std::string& variant, const std::string& base) const;
    // Writes "<base>.resources.zip".
    void writeArchive(const std::string& base, const std::vector<ArchiveEntry>& entries) const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    std::string readFile(const std::string& name) const;

  private:
    testsupport::TempFolder folder_;
};
