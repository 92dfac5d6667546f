#pragma once

#include <filesystem>

// The five body-part pictograms the skills show beside their pictures: a face, a
// shirt, a right and a left hand, and a pair of legs.
class BodyPartIcons {
public:
    // Pixels per side: sharp on the upgrade panel and still plain at 48 pixels.
    static constexpr int Size = 128;

    static bool Write(const std::filesystem::path& folder);
};
