#pragma once

#include "creo_toolkit/Toolkit.h"

namespace proe2mb {

// Creo's working directory as it was when the guard was made, restored when the guard goes.
class DirectoryGuard {
  public:
    DirectoryGuard() : saved_(ProDirectoryCurrentGet(path_) == PRO_TK_NO_ERROR) {}
    ~DirectoryGuard() {
        if (saved_)
            ProDirectoryChange(path_);
    }
    DirectoryGuard(const DirectoryGuard&) = delete;
    DirectoryGuard& operator=(const DirectoryGuard&) = delete;

    // False when the directory could not be read, so nothing will be restored.
    bool saved() const { return saved_; }

  private:
    ProPath path_{};
    bool saved_;
};

}  // namespace proe2mb
