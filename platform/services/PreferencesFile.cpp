#include "platform/services/PreferencesFile.h"

#include "platform/core/TextFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

std::string SystemError() {
    return std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Without this the rename itself may be lost in a power cut, bringing back the old file.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // some file systems refuse to sync folders; the rename is done either way
        ::close(fd);
    }
}

std::filesystem::path BackupName(const std::filesystem::path& file, int n) {
    std::filesystem::path backup = file;
    backup += n == 1 ? std::string(".corrupt") : ".corrupt." + std::to_string(n);
    return backup;
}

} // namespace

PreferencesFile::Contents PreferencesFile::Read(const std::filesystem::path& file) {
    Contents contents;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return contents;
    }
    contents.exists = true;
    std::optional<std::string> text = TextFile::Read(file);
    if (!text) {
        contents.problem = "it could not be read";
        return contents;
    }
    // Text that is not UTF-8 fails the parse too, so such a file is set aside whole.
    contents.doc = nlohmann::json::parse(*text, nullptr, false);
    if (contents.doc.is_discarded() || !contents.doc.is_object()) {
        contents.problem = "it is not a valid preferences file";
    }
    return contents;
}

std::filesystem::path PreferencesFile::SetAside(const std::filesystem::path& file) {
    for (int n = 1; n <= MaxBackups; ++n) {
        std::filesystem::path backup = BackupName(file, n);
        // A hard link claims the name atomically, so two instances never pick the same one.
        if (::link(file.c_str(), backup.c_str()) == 0) {
            ::unlink(file.c_str());
            return backup;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno == ENOENT) {
            return {};
        }
        // No hard links on this file system: fall back to checking the name first.
        std::error_code ec;
        if (std::filesystem::exists(backup, ec)) {
            continue;
        }
        std::filesystem::rename(file, backup, ec);
        return ec ? std::filesystem::path() : backup;
    }
    return {};
}

bool PreferencesFile::Replace(const std::filesystem::path& file, const std::string& text,
                              std::string& error) {
    std::error_code ec;
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
    }
    std::string pattern = file.string() + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "no temporary file could be created next to it (" + SystemError() + ")";
        return false;
    }
    std::filesystem::path temp(name.data());
    bool ok = WriteAll(fd, text);
    if (ok) {
        ok = ::fsync(fd) == 0;
    }
    std::string problem = ok ? "" : SystemError();
    if (::close(fd) != 0 && ok) {
        ok = false;
        problem = SystemError();
    }
    if (!ok) {
        error = "writing " + temp.string() + " failed (" + problem + ")";
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = "it could not be replaced (" + SystemError() + ")";
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

} // namespace Platform
