#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Game {
class EnemiesController;
class Enemy;
} // namespace Game

// The living enemies of the waves within a radius of the hero, found without a pass over
// the whole horde every frame. A pass now and then keeps the clones within the radius and
// a margin; the frames between look only at those. Nothing outside the margin can have
// come within the radius before the next pass: the pass comes again once the hero has
// walked half the margin or a fixed time has gone by, and at once after any spawn, the
// one way an enemy appears without walking. What is seen, and its order, is what a pass
// over the whole horde would see.
class HordeSight {
public:
    // Units beyond the radius a pass keeps.
    static constexpr float Margin = 6.0f;
    // Seconds of play after which a pass comes again. Enemies would need to run at
    // Margin / 2 / PassSeconds (15 units a second) to slip in unseen.
    static constexpr double PassSeconds = 0.2;

    HordeSight() = default;
    HordeSight(const HordeSight&) = delete;
    HordeSight& operator=(const HordeSight&) = delete;
    ~HordeSight();

    // The flat positions of the living enemies out in the level within `radius` of
    // `hero`, in the waves' pool order, into `out`.
    void Look(Game::EnemiesController& waves, glm::vec2 hero, float radius, std::vector<glm::vec2>& out);

private:
    void Follow(Game::EnemiesController& waves);
    void Pass(const Game::EnemiesController& waves, glm::vec2 hero, float radius);
    bool PassDue(glm::vec2 hero, float radius) const;

    Platform::Ref<Game::EnemiesController> _waves;
    Platform::EventToken _spawned{};
    std::vector<Platform::Ref<Game::Enemy>> _near;
    bool _passDue = true;
    glm::vec2 _passHero{0};
    float _passRadius = 0;
    double _passTime = 0;
};
