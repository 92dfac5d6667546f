/*
 * Sets up the process once for harnesses and hands their inputs to loaders as files on disk.
 * Prepare must come first: until then the shared scratch path is empty, and both Scratch and
 * WriteInput build on it. The folder is removed again through an exit handler.
 */
#include "fuzz/FuzzEnvironment.h"

#include "GameRegistration.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace Fuzz {

namespace {
std::filesystem::path& ScratchPath() {
    static std::filesystem::path path;
    return path;
}

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchPath(), ec);
}
} // namespace

// Later calls return at once, so each input may call it. Naming the path constructs its static
// before atexit registers RemoveScratch; the path is therefore destroyed after that handler has
// used it.
void FuzzEnvironment::Prepare() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    Platform::Log::SetConsoleEnabled(false);
    Platform::AssetLibrary::AddRoot(PATCHWORK_SOURCE_ASSETS_DIR);
    Platform::AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
    Platform::Program::RegisterEngineTypes();
    GameRegistration::Register();
    // Parallel fuzzing jobs each get a folder of their own.
    ScratchPath() = std::filesystem::temp_directory_path() / ("patchwork-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(ScratchPath());
    std::atexit(&RemoveScratch);
}

const std::filesystem::path& FuzzEnvironment::Scratch() {
    return ScratchPath();
}

// `relative` must not be absolute, since operator/ would then drop the scratch folder. Truncation
// keeps bytes of a longer earlier input out of a shorter one.
std::filesystem::path FuzzEnvironment::WriteInput(const std::string& relative, const uint8_t* data,
                                                  size_t size) {
    std::filesystem::path file = ScratchPath() / relative;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes, so a write that fails this late still shows in the check below.
    out.close();
    if (ec || !out) {
        // A full disk is the machine's fault, not the loader's: the input is skipped.
        std::fprintf(stderr, "fuzz: %s could not be written; input skipped\n", file.c_str());
        return {};
    }
    return file;
}

} // namespace Fuzz
