// Bakes the game's characters: the rig with its primitive parts as prefabs, the enemy's
// reduced detail, their materials, the animation clips and sets, and a still scene of the
// whole cast, so no generated file is committed and each character stays exactly what
// its recipe says.
#include "tools/characterbaker/AnimationSets.h"
#include "tools/characterbaker/HeroClips.h"
#include "tools/characterbaker/Models.h"
#include "tools/characterbaker/PartPrefabs.h"
#include "tools/characterbaker/ReducedDetail.h"
#include "tools/characterbaker/Showcase.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

namespace {
// Creates any missing parent folders, then writes the JSON with one-space indents and a final
// newline. The error code from the folder step goes unread because a missing folder makes the open
// fail, and the stream test below reports that.
bool Write(const std::filesystem::path& file, const nlohmann::json& j) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << j.dump(1) << '\n';
    // Closing flushes what is still buffered, so a late failure such as a full disk sets the
    // stream state before it is tested.
    out.close();
    if (!out) {
        std::fprintf(stderr, "characterbaker: cannot write %s\n", file.string().c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    using namespace CharacterBaker;
    ModelOptions options;
    const char* outArg = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bare") == 0) {
            options.animator = false;
        } else if (outArg == nullptr && argv[i][0] != '-') {
            outArg = argv[i];
        } else {
            // An unknown option or a second folder discards the folder already found, so `out --x`
            // ends in the usage message and exit code 2.
            outArg = nullptr;
            break;
        }
    }
    if (outArg == nullptr) {
        std::fprintf(stderr, "usage: characterbaker [--bare] GENERATED_ASSETS_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = outArg;
    try {
        Palette palette;
        bool ok = true;
        // Write stands left of `&&`, so a failed file turns the exit code to 1 but the remaining
        // files are still attempted.
        ok = Write(out / "prefabs/hero_model.prefab.json", Models::Hero(palette, options).Json()) && ok;
        const Node enemy = Models::Enemy(palette, options);
        ok = Write(out / "prefabs/enemy_model.prefab.json", enemy.Json()) && ok;
        const ReducedDetail enemyReduced(enemy, "enemy");
        for (const auto& [path, mesh] : enemyReduced.Files()) {
            ok = Write(out / path, mesh) && ok;
        }
        ok = Write(out / "scenes/Showcase.scene.json", Showcase::Scene(palette)) && ok;
        for (const auto& [path, part] : PartPrefabs::All(palette)) {
            ok = Write(out / path, part.Json()) && ok;
        }
        for (const auto& [path, clip] : HeroClips::All()) {
            ok = Write(out / path, clip.Json()) && ok;
        }
        for (const auto& [path, clip] : EnemyClips::All()) {
            ok = Write(out / path, clip.Json()) && ok;
        }
        for (const auto& [path, set] : AnimationSets::All()) {
            ok = Write(out / path, set) && ok;
        }
        // Comes after every call that is handed the palette, so whatever those calls add to it is
        // written too.
        for (const auto& [path, material] : palette.Files()) {
            ok = Write(out / path, material) && ok;
        }
        // Records which mode was baked: `--bare` gives `{"animator": false}`. It is written even
        // when an earlier Write returned false.
        ok = Write(out / "characters.stamp.json", {{"animator", options.animator}}) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        // An exception ends the bake at once, leaving the files written before it in place.
        std::fprintf(stderr, "characterbaker: %s\n", e.what());
        return 1;
    }
}
