#pragma once

namespace engine {

// Everything is laid out and drawn in reference pixels of this frame (origin top-left, y down);
// backends scale and letterbox it to the window.
inline constexpr int kReferenceWidth = 1920;
inline constexpr int kReferenceHeight = 1080;
inline constexpr float kReferenceAspect =
    static_cast<float>(kReferenceWidth) / static_cast<float>(kReferenceHeight);

}  // namespace engine
