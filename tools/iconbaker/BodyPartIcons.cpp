#include "tools/iconbaker/BodyPartIcons.h"

#include "tools/iconbaker/Pictogram.h"

namespace {

Pictogram Head() {
    // A face: eyes and a smile cut from a disc, so it reads as a head, not a dot.
    return Pictogram()
        .Circle({0.5f, 0.5f}, 0.42f)
        .Circle({0.35f, 0.42f}, 0.075f, true)
        .Circle({0.65f, 0.42f}, 0.075f, true)
        .Capsule({0.33f, 0.64f}, {0.5f, 0.72f}, 0.045f, true)
        .Capsule({0.5f, 0.72f}, {0.67f, 0.64f}, 0.045f, true);
}

Pictogram Torso() {
    // A shirt: the body, two short sleeves and a round neck.
    return Pictogram()
        .Box({0.5f, 0.56f}, {0.24f, 0.34f}, 0.05f)
        .Box({0.24f, 0.34f}, {0.17f, 0.1f}, 0.04f, 35)
        .Box({0.76f, 0.34f}, {0.17f, 0.1f}, 0.04f, -35)
        .Circle({0.5f, 0.2f}, 0.11f, true);
}

Pictogram RightHand() {
    // An open hand seen from its back, thumb to the left, with an R cut into the palm.
    return Pictogram()
        .Box({0.54f, 0.66f}, {0.22f, 0.22f}, 0.1f)
        .Capsule({0.38f, 0.5f}, {0.38f, 0.2f}, 0.065f)
        .Capsule({0.5f, 0.5f}, {0.5f, 0.1f}, 0.065f)
        .Capsule({0.62f, 0.5f}, {0.62f, 0.13f}, 0.065f)
        .Capsule({0.73f, 0.55f}, {0.75f, 0.27f}, 0.06f)
        .Capsule({0.36f, 0.76f}, {0.13f, 0.5f}, 0.07f)
        .Capsule({0.49f, 0.56f}, {0.49f, 0.8f}, 0.03f, true)
        .Capsule({0.49f, 0.56f}, {0.57f, 0.56f}, 0.03f, true)
        .Capsule({0.49f, 0.68f}, {0.57f, 0.68f}, 0.03f, true)
        .Circle({0.575f, 0.62f}, 0.09f, true)
        .Circle({0.575f, 0.62f}, 0.03f)
        .Box({0.535f, 0.62f}, {0.04f, 0.03f})
        .Capsule({0.55f, 0.69f}, {0.62f, 0.8f}, 0.03f, true);
}

Pictogram LeftHand() {
    // The right hand mirrored, with an L in place of the R.
    Pictogram hand = Pictogram()
                         .Box({0.54f, 0.66f}, {0.22f, 0.22f}, 0.1f)
                         .Capsule({0.38f, 0.5f}, {0.38f, 0.2f}, 0.065f)
                         .Capsule({0.5f, 0.5f}, {0.5f, 0.1f}, 0.065f)
                         .Capsule({0.62f, 0.5f}, {0.62f, 0.13f}, 0.065f)
                         .Capsule({0.73f, 0.55f}, {0.75f, 0.27f}, 0.06f)
                         .Capsule({0.36f, 0.76f}, {0.13f, 0.5f}, 0.07f)
                         .Mirrored();
    return hand.Capsule({0.49f, 0.56f}, {0.49f, 0.8f}, 0.03f, true)
        .Capsule({0.49f, 0.8f}, {0.6f, 0.8f}, 0.03f, true);
}

Pictogram Legs() {
    // Hips, two legs a little apart and the feet pointing forward.
    return Pictogram()
        .Box({0.5f, 0.16f}, {0.24f, 0.08f}, 0.04f)
        .Capsule({0.36f, 0.2f}, {0.36f, 0.8f}, 0.1f)
        .Capsule({0.64f, 0.2f}, {0.64f, 0.8f}, 0.1f)
        .Capsule({0.34f, 0.86f}, {0.2f, 0.88f}, 0.06f)
        .Capsule({0.66f, 0.86f}, {0.8f, 0.88f}, 0.06f)
        .Box({0.5f, 0.55f}, {0.04f, 0.3f}, 0.0f, 0, true);
}

} // namespace

bool BodyPartIcons::Write(const std::filesystem::path& folder) {
    bool ok = Head().Write(folder / "part_head.png", Size);
    ok = Torso().Write(folder / "part_torso.png", Size) && ok;
    ok = RightHand().Write(folder / "part_right_hand.png", Size) && ok;
    ok = LeftHand().Write(folder / "part_left_hand.png", Size) && ok;
    ok = Legs().Write(folder / "part_legs.png", Size) && ok;
    return ok;
}
