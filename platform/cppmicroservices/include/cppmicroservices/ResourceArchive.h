#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Visibility.h"

namespace cppmicroservices {

// A bundle's resources: a zip archive read in place.
class VYR_VISIBLE ResourceArchive {
  public:
    ResourceArchive() = default;
    ~ResourceArchive();
    ResourceArchive(ResourceArchive&& other) noexcept;
    ResourceArchive& operator=(ResourceArchive&& other) noexcept;
    ResourceArchive(const ResourceArchive&) = delete;
    ResourceArchive& operator=(const ResourceArchive&) = delete;

    // Check isOpen(): a missing or unreadable file, or one that is no zip archive, gives error().
    static ResourceArchive open(const std::string& path);

    bool isOpen() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }
    // Entry names as stored, folders with their trailing slash, in archive order.
    const std::vector<std::string>& entryNames() const { return entries_; }

    // Reads one entry whole. False, with the reason in `error`, when the entry is missing, larger than
    // `maxSize` or damaged (checksum mismatch).
    bool read(const std::string& name, std::size_t maxSize, std::string& contents, std::string& error) const;

  private:
    void* handle_ = nullptr;
    std::string path_;
    std::string error_;
    std::vector<std::string> entries_;
};

}  // namespace cppmicroservices
