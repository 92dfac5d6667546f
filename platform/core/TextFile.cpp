#include "platform/core/TextFile.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <memory>
#include <string>

namespace Platform {

std::optional<std::string> TextFile::Read(const std::filesystem::path& file) {
    // Stdio, not a file stream: a stream hides read errors as an early end, so a folder
    // or a failing disk would pass for a short or empty document.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in) {
        return std::nullopt;
    }
    std::string text;
    char chunk[1 << 14];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0) {
        text.append(chunk, got);
        if (text.size() > MaxBytes) {
            Log::Warning("'" + file.string() + "' is larger than " + std::to_string(MaxBytes >> 20) +
                         " MiB; it is not read.");
            return std::nullopt;
        }
    }
    if (std::ferror(in.get()) != 0) {
        return std::nullopt;
    }
    return text;
}

} // namespace Platform
