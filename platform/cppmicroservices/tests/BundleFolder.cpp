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

BundleFolder::BundleFolder() {
    static std::atomic<int> counter{0};
    fs::path folder = fs::temp_directory_path() /
                      ("bundles-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder);
    fs::create_directories(folder);
    path_ = folder.string();
}

BundleFolder::~BundleFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string BundleFolder::file(const std::string& name) const {
    return (fs::path(path_) / name).string();
}

void BundleFolder::copyProbe(const std::string& variant, const std::string& base) const {
    const char* probeDir = std::getenv("PROBE_DIR");
    if (probeDir == nullptr)
        throw std::runtime_error("PROBE_DIR is not set");
    fs::copy_file(fs::path(probeDir) / (variant + ".so"), file(base + ".so"),
                  fs::copy_options::overwrite_existing);
}

void BundleFolder::writeArchive(const std::string& base, const std::vector<ArchiveEntry>& entries) const {
    const std::string archive = file(base + ".resources.zip");
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        throw std::runtime_error("cannot create " + archive);
    for (const ArchiveEntry& entry : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) !=
                ZIP_OK ||
            zipWriteInFileInZip(zip, entry.contents.data(), static_cast<unsigned>(entry.contents.size())) !=
                ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK) {
            zipClose(zip, nullptr);
            throw std::runtime_error("cannot write " + entry.name + " into " + archive);
        }
    }
    zipClose(zip, nullptr);
}

void BundleFolder::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

std::string BundleFolder::readFile(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
