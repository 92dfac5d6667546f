// The preferences file as the store finds it on disk: loading any bytes must give a
// usable store (a damaged file set aside), and what the store then saves must load
// back to the same values.
#include "fuzz/FuzzEnvironment.h"

#include "platform/services/Preferences.h"
#include "platform/services/PreferencesFile.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FuzzEnvironment::Prepare();
    std::filesystem::path folder = Fuzz::FuzzEnvironment::Scratch() / "preferences";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::path file =
        Fuzz::FuzzEnvironment::WriteInput("preferences/preferences.json", data, size);

    if (file.empty()) {
        return 0;
    }
    using Platform::Preferences;
    Preferences::UseFile(file);
    if (!Preferences::Save()) {
        return 0; // the disk refused the write, which the store reports itself
    }
    Platform::PreferencesFile::Contents saved = Platform::PreferencesFile::Read(file);
    if (!saved.exists || !saved.problem.empty()) {
        std::abort(); // the store wrote a file it cannot read back
    }
    Preferences::Reload();
    Platform::PreferencesFile::Contents again = Platform::PreferencesFile::Read(file);
    if (again.doc != saved.doc ||
        (Preferences::Save() && Platform::PreferencesFile::Read(file).doc != again.doc)) {
        std::abort(); // a value changed on its way through the file
    }
    for (auto it = saved.doc.begin(); it != saved.doc.end(); ++it) {
        if (!Preferences::HasKey(it.key())) {
            std::abort();
        }
    }
    return 0;
}
