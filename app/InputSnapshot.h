#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <vector>

// Everything the player's devices hold in one frame, as the game read it: keys, mouse
// buttons and pointer, fingers, and the gamepad's buttons and left stick. A recording is
// a list of these; a replay reports the changes between them through the devices' path.
struct InputSnapshot {
    struct Finger {
        long long id = 0;
        glm::vec2 position{0};
        bool operator==(const Finger&) const = default;
    };

    std::vector<int> keys; // held, in key order
    std::array<bool, 3> mouse{};
    glm::vec2 pointer{0};
    std::vector<Finger> touches;
    bool padConnected = false;
    std::vector<int> padButtons; // held, in button order
    glm::vec2 stick{0};

    bool operator==(const InputSnapshot&) const = default;

    static InputSnapshot Take();
    // The fields that differ from `before`, or every field when `all`.
    nlohmann::json Changes(const InputSnapshot& before, bool all = false) const;
    // `before` with the fields of a line of Changes; false when a field is malformed.
    static bool Apply(const nlohmann::json& changes, InputSnapshot& snapshot);
    // Queues the device reports that turn `before` into this at the next frame's start.
    void ReportFrom(const InputSnapshot& before) const;
};
