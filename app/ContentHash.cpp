/*
 * Feeds each file's relative path and then its bytes into one running 64-bit hash, folder by
 * folder, and prints it as hex. The order of the folders counts, so the same folders in another
 * order give another hash.
 */
#include "ContentHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
// 64-bit FNV-1a: not for security, only to tell content apart.
class Fnv {
public:
    void Add(const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            // Without the cast a byte of 0x80 or more could be sign-extended and flip the upper
            // bits too.
            _hash ^= static_cast<unsigned char>(data[i]);
            _hash *= 0x100000001b3ULL;
        }
    }
    void Add(const std::string& text) {
        Add(text.data(), text.size() + 1);
    } // with its end, so names do not run together
    uint64_t Value() const { return _hash; }

private:
    uint64_t _hash = 0xcbf29ce484222325ULL;
};
} // namespace

std::string ContentHash::Of(const std::vector<std::string>& folders) {
    Fnv hash;
    for (const std::string& folder : folders) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            if (entry.is_regular_file(error)) {
                files.push_back(entry.path());
            }
        }
        // The folder's listing order is the file system's; sorted, the hash is the content's.
        std::sort(files.begin(), files.end());
        std::vector<char> buffer(1 << 16);
        for (const auto& file : files) {
            // Relative and with forward slashes, the path hashes the same wherever the folder
            // lies.
            hash.Add(std::filesystem::relative(file, folder, error).generic_string());
            std::ifstream in(file, std::ios::binary);
            // The last, short read fails but still delivers bytes, hence gcount: 100000 bytes come
            // as 65536, then 34464, then 0, which ends the loop.
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
                hash.Add(buffer.data(), static_cast<size_t>(in.gcount()));
            }
        }
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value()));
    return text;
}

std::string ContentHash::OfThisBuild() {
    return Of({PATCHWORK_SOURCE_ASSETS_DIR, PATCHWORK_GENERATED_ASSETS_DIR});
}
