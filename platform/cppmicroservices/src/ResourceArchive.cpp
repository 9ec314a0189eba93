/*
 * Reads zip archives through minizip. open walks the whole directory once, collects the entry
 * names and only then hands the file handle to the object, which closes it when destroyed. read
 * looks an entry up by name and unpacks it in blocks up to a size limit. Although const, read
 * moves the handle's current-entry position, so two reads of one archive must not overlap.
 */
#include "cppmicroservices/ResourceArchive.h"

#include <unzip.h>

#include <utility>

namespace cppmicroservices {

namespace {

unzFile zip(void* handle) {
    return static_cast<unzFile>(handle);
}

// Asks twice: first for the length of the name alone, then for the name into a string of that
// size. It reads whichever entry the handle currently stands on.
bool currentName(unzFile file, std::string& name) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    name.assign(info.size_filename, '\0');
    return unzGetCurrentFileInfo64(file, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                   nullptr, 0) == UNZ_OK;
}

}  // namespace

ResourceArchive::~ResourceArchive() {
    if (handle_ != nullptr)
        unzClose(zip(handle_));
}

// Leaves `other` with a null handle, so that only one of the two objects closes the file.
ResourceArchive::ResourceArchive(ResourceArchive&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      entries_(std::move(other.entries_)) {}

ResourceArchive& ResourceArchive::operator=(ResourceArchive&& other) noexcept {
    // Without this test, moving an object onto itself would close the handle and then keep it.
    if (this != &other) {
        if (handle_ != nullptr)
            unzClose(zip(handle_));
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
        entries_ = std::move(other.entries_);
    }
    return *this;
}

ResourceArchive ResourceArchive::open(const std::string& path) {
    ResourceArchive archive;
    archive.path_ = path;
    unzFile file = unzOpen64(path.c_str());
    if (file == nullptr) {
        archive.error_ = "resource archive '" + path + "' is missing or is no zip archive";
        return archive;
    }
    std::vector<std::string> entries;
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        std::string name;
        if (!currentName(file, name)) {
            // The handle has not been given to `archive` yet, so it must be closed here; the
            // returned object then counts as not open.
            unzClose(file);
            archive.error_ = "resource archive '" + path + "' has a damaged directory";
            return archive;
        }
        entries.push_back(std::move(name));
    }
    archive.handle_ = file;
    archive.entries_ = std::move(entries);
    return archive;
}

bool ResourceArchive::read(const std::string& name, std::size_t maxSize, std::string& contents,
                           std::string& error) const {
    contents.clear();
    unzFile file = zip(handle_);
    if (file == nullptr) {
        error = error_;
        return false;
    }
    // The last argument 1 asks for a case-sensitive match.
    if (unzLocateFile(file, name.c_str(), 1) != UNZ_OK) {
        error = "'" + name + "' is not in the resource archive";
        return false;
    }
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(file) != UNZ_OK) {
        error = "'" + name + "' cannot be opened in the resource archive";
        return false;
    }
    if (info.uncompressed_size > maxSize) {
        unzCloseCurrentFile(file);
        error = "'" + name + "' is larger than " + std::to_string(maxSize) + " bytes";
        return false;
    }
    // The stored size is only a claim: read no more than the limit whatever it says.
    char buffer[8192];
    int got = 0;
    // unzReadCurrentFile answers the bytes read, 0 at the end and a negative number on failure.
    // The size test follows each block, so at most one 8192-byte block beyond the limit is held
    // before all is dropped.
    while ((got = unzReadCurrentFile(file, buffer, sizeof buffer)) > 0) {
        contents.append(buffer, static_cast<std::size_t>(got));
        if (contents.size() > maxSize) {
            unzCloseCurrentFile(file);
            contents.clear();
            error = "'" + name + "' is larger than " + std::to_string(maxSize) + " bytes";
            return false;
        }
    }
    // minizip reports a checksum mismatch on closing, once the entry has been read to its end. The
    // text read so far therefore counts only if this call succeeds as well.
    const int closed = unzCloseCurrentFile(file);
    if (got < 0 || closed != UNZ_OK) {
        contents.clear();
        error = "'" + name + "' is damaged in the resource archive";
        return false;
    }
    return true;
}

}  // namespace cppmicroservices
