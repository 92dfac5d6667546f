// Bakes the interface's simple shapes as PNG sprites, so no image file is committed
// and each shape stays exactly what its recipe says.
#include "tools/iconbaker/BodyPartIcons.h"
#include "tools/iconbaker/Disc.h"
#include "tools/iconbaker/Vignette.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconbaker OUTPUT_FOLDER\n");
        return 2;
    }
    std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    bool ok = true;
    // A soft ring for the joystick's base and a filled disc for its knob.
    ok = Disc{256, 0.47f, 0.40f, 0.35f}.Write(out / "joystick_base.png") && ok;
    ok = Disc{128, 0.46f, 0.0f, 1.0f}.Write(out / "joystick_knob.png") && ok;
    ok = Disc{64, 0.48f, 0.0f, 1.0f}.Write(out / "disc.png") && ok;
    ok = Vignette{256, 0.55f, 1.6f}.Write(out / "vignette.png") && ok;
    ok = BodyPartIcons::Write(out) && ok;
    return ok ? 0 : 1;
}
