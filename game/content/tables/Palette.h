#pragma once

#include "engine/math/Color.h"

// The colours the game's screens share, so a dialog in the menu and one in a level match.
namespace kitefight::palette {

inline constexpr engine::Color kPanelBorder{1.f, 0.78f, 0.25f, 1.f};
inline constexpr engine::Color kGold{1.f, 0.82f, 0.30f, 1.f};
inline constexpr engine::Color kButtonGreen{0.20f, 0.62f, 0.32f, 1.f};
inline constexpr engine::Color kButtonBlue{0.20f, 0.42f, 0.80f, 1.f};
inline constexpr engine::Color kButtonOrange{0.92f, 0.50f, 0.12f, 1.f};
// The ring around the button that the arrow keys or the d-pad have focused.
inline constexpr engine::Color kFocusRing{1.f, 0.93f, 0.35f, 1.f};
// The night-blue fill of a dialog panel; a little more solid for the ones that stop the game (the
// privacy question, the sound settings).
inline constexpr engine::Color kPanelFill{0.10f, 0.13f, 0.25f, 0.94f};
inline constexpr engine::Color kModalPanelFill{0.10f, 0.13f, 0.25f, 0.96f};

}  // namespace kitefight::palette
