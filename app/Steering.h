#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace kitefight {

// An enemy string as the player sees it: its two ends on screen, in reference pixels of the
// 1920x1080 frame from its top-left corner.
struct ScreenString {
    engine::Vector2 from;
    engine::Vector2 to;
};

// How the autoplayer flies its kite: toward the nearest enemy string, and on through it, since a
// fight starts when the player's string sweeps across an enemy's.
struct Steering {
    // Within this many pixels of a string the kite keeps its heading and sweeps across it.
    static constexpr float kSweepPixels = 60.f;
    // From this far away the stick is pushed all the way.
    static constexpr float kFullPushPixels = 300.f;
    // The least push, so the kite never crawls.
    static constexpr float kMinPush = 0.45f;
    // The most the stick leans up or down to keep the kite level with the string.
    static constexpr float kMaxLean = 0.35f;

    // The string's x on screen at height y (its nearer end's when y is beyond both ends).
    static float XAtHeight(const ScreenString& string, float y);
    // The index of the string nearest to the kite across the screen, or none when there is none.
    static std::optional<size_t> Nearest(engine::Vector2 kite, std::span<const ScreenString> strings);
    // The stick for the kite at `kite` flying at `target` (the screen point where its string can meet
    // the enemy's). `heading` (-1 left, +1 right, 0 none yet) is the way it went last; close to the
    // target it is kept, so the kite sweeps across the enemy string instead of hovering at it.
    static engine::Vector2 Stick(engine::Vector2 kite, engine::Vector2 target, int& heading);

    // The string only meets an enemy's where that one passes at the string's length from the hand.
    // The nearest and farthest any point of the enemy string (from `a` to `b`) is from the hand.
    struct Reach {
        float nearest = 0.f;
        float farthest = 0.f;
    };
    static Reach ReachOf(engine::Vector3 hand, engine::Vector3 a, engine::Vector3 b);
    // Within this share of the way into that band the string is long enough.
    static constexpr float kReachMargin = 0.2f;
    // +1: let string out (too short to reach), -1: reel in (longer than the enemy string is far), 0: keep it.
    static int LengthChange(float stringLength, Reach reach);
    // The point of the enemy string (from `a` to `b`) that a string of `length` from the hand meets, the
    // one farther along when there are two; the point nearest to that length when there is none.
    static engine::Vector3 MeetingPoint(engine::Vector3 hand, engine::Vector3 a, engine::Vector3 b,
                                        float length);
};

}  // namespace kitefight
