#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Material;
}  // namespace engine

namespace kitefight {

class PlayerKiteString;

// Marks every enemy string that the player's string can reach at its current length: the marked
// strings glow and widen, the others keep their plain look. A string counts as reachable when some
// point of it lies within the string's length of the hand, in a direction the pivot can point the
// string (its pitch and yaw limits). Strings whose box is off (a fight is on) or that are hidden
// (cut) keep their plain look.
class ReachableStringHighlight : public engine::Component {
public:
    static constexpr int kSamples = 64;  // points tried along each enemy string

    PlayerKiteString* playerString = nullptr;       // the hand and the kite end (scene)
    engine::Material* plainMaterial = nullptr;      // the enemy strings' own look (scene)
    engine::Material* reachableMaterial = nullptr;  // the glow of a reachable string (scene)
    float reachableWidth = 1.8f;                    // width multiplier of a reachable string

    // Whether a string of `length` from `hand` can be swung onto a point of the segment from `a` to `b`.
    static bool CanReach(engine::Vector3 hand, float length, engine::Vector3 a, engine::Vector3 b);

protected:
    void Update() override;

private:
    bool _searching = true;  // the last frame marked strings (so a frame out of the search resets them)
};

}  // namespace kitefight
