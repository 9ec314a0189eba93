/*
 * Fills a temporary folder with the pieces of a test bundle: a probe module copied from PROBE_DIR,
 * an archive written through minizip and raw files. Archives can hold any entry names and
 * contents, so tests can build malformed bundles too. Failures to create or write throw, which
 * ends the test.
 */
#include "BundleFolder.h"

#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

void BundleFolder::copyProbe(const std::string& variant, const std::string& base) const {
    fs::copy_file(fs::path(PROBE_DIR) / (variant + ".so"), file(base + ".so"),
                  fs::copy_options::overwrite_existing);
}

void BundleFolder::writeArchive(const std::string& base, const std::vector<ArchiveEntry>& entries) const {
    const std::string archive = file(base + ".resources.zip");
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        throw std::runtime_error("cannot create " + archive);
    for (const ArchiveEntry& entry : entries) {
        zip_fileinfo info{};
        // The trailing zeros choose method 0, plain storage, at level 0 and without zip64.
        if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) !=
                ZIP_OK ||
            zipWriteInFileInZip(zip, entry.contents.data(), static_cast<unsigned>(entry.contents.size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write " + entry.name + " into " + archive);
        }
    }
    // Writes the zip's central directory, without which the archive cannot be opened.
    zipClose(zip, nullptr);
}

void BundleFolder::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

// A file that cannot be opened reads as an empty string.
std::string BundleFolder::readFile(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
