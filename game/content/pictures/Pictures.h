#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {
class Bitmap;
class Sprite;
class Texture;
}  // namespace engine

namespace kitefight {}

// The game's pictures, painted by code. Each factory makes one picture's texture, wraps it in a
// sprite covering the whole texture with its pivot at the centre, and keeps both in the asset
// registry: the sprite under `name`, its texture under `name` + ".texture". The texture's size is
// known at once; its pixels are painted the first time they are read (or come from the picture
// cache in the data folder). Panels and focus rings are nine-slice pictures: a small texture with
// the sprite's border set, which a UI image stretches to the size asked for.
// Calling a factory again with a name already in the registry returns the existing sprite
// without painting anything (the first call's arguments win). If the name is taken by an asset
// that is not a sprite, the factory logs an error and returns null.
namespace kitefight::Pictures {

// ---------------------------------------------------------------------------------------------
// Kites: diamond fighter kites with a spine, a bow and a small paper tail with a tassel,
// 256 x 256 on a transparent background.

enum class KiteLook {
    Diagonal,      // two-tone, split corner to corner
    CentreCircle,  // a disc in the middle with a ring round it
    Crescent,      // a crescent moon and a small star
    Stripes,       // three horizontal bands
    Star,          // a five-pointed star in the middle
    Quarters,      // four triangles of alternating colour
    Cap,           // a top cap of another colour with a border line
    Border,        // a contrasting band along the edges and a centre diamond
};

struct KiteScheme {
    KiteLook look = KiteLook::Diagonal;
    engine::Color paper;   // the kite's main colour
    engine::Color second;  // the pattern
    engine::Color accent;  // details: rings, tassel, small motifs
};

inline constexpr int kKiteSize = 256;

// The stock looks of the kite shop: at least one of every KiteLook, distinct at a glance.
std::span<const KiteScheme> StockKiteSchemes();

engine::Sprite* Kite(engine::AssetRegistry& registry, std::string_view name, const KiteScheme& scheme);

// ---------------------------------------------------------------------------------------------
// Reels: a wooden spool wound with string of the given colour, 256 x 256, transparent background.

inline constexpr int kReelSize = 256;

engine::Sprite* Reel(engine::AssetRegistry& registry, std::string_view name, engine::Color stringColor);

// ---------------------------------------------------------------------------------------------
// Scenery.

enum class SkyKind { Day, Dusk, Night };
enum class Scenery { Rooftops, Hills, Village, Seaside };

inline constexpr int kSkyWidth = 512;
inline constexpr int kSkyHeight = 256;
inline constexpr int kSurroundingsWidth = 1024;
inline constexpr int kSurroundingsHeight = 256;
inline constexpr int kCoverWidth = 320;
inline constexpr int kCoverHeight = 200;

// The sky behind everything, 512 x 256, opaque: a vertical gradient with soft clouds (day), a low
// sun glow and lit clouds (dusk), or stars, a moon and faint clouds (night).
engine::Sprite* Sky(engine::AssetRegistry& registry, std::string_view name, SkyKind kind, uint32_t seed);

// A silhouette strip of the surroundings along the horizon, 1024 x 256: the scenery in the lower
// part, transparent above. Its left and right edges meet, so strips may stand side by side.
engine::Sprite* Surroundings(engine::AssetRegistry& registry, std::string_view name, Scenery scenery,
                             SkyKind light, uint32_t seed);

// A small landscape for the environment's button, 320 x 200 with rounded corners: the sky, the
// surroundings and the ground as the level will show them, and a kite or two in the air.
engine::Sprite* EnvironmentCover(engine::AssetRegistry& registry, std::string_view name, Scenery scenery,
                                 SkyKind light, engine::Color groundColor, uint32_t seed);

// The ground colour that suits a scenery under a light, for environments that want a default.
engine::Color SuggestedGroundColor(Scenery scenery, SkyKind light);

// ---------------------------------------------------------------------------------------------
// User interface. Sizes are the pixel sizes the pictures are drawn at.

// A rounded panel with a border, with a gentle top-to-bottom shading of the fill colour; nine-slice
// (width x height is the size it is drawn at).
engine::Sprite* Panel(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                      float radius, engine::Color fill, engine::Color border, float borderWidth = 4.f);

// A round button face with a border and a soft drop shadow; its icon is a separate picture. In
// fractions of the picture's side: the face's centre lies kRoundFaceCentreY from the top, and what
// lies within kRoundFaceInnerRadius of it is inside the border (where a caption may go).
inline constexpr float kRoundFaceCentreY = 0.48f;
inline constexpr float kRoundFaceRadius = 0.44f;
inline constexpr float kRoundFaceBorder = 0.05f;
inline constexpr float kRoundFaceInnerRadius = kRoundFaceRadius - kRoundFaceBorder;
engine::Sprite* RoundButton(engine::AssetRegistry& registry, std::string_view name, int diameter,
                            engine::Color fill, engine::Color border);

enum class Icon { Pause, Play, Home, Restart, Next, Pull, Release, Scissor, Hand };

// A square icon in one colour (white by default, so a widget may tint it), on transparency. The
// hand, a hint drawn over the sky, gets a dark outline so it reads on any background.
engine::Sprite* IconPicture(engine::AssetRegistry& registry, std::string_view name, Icon icon, int size,
                            engine::Color color = engine::Color::White());

// The on-screen stick: a translucent base with a ring, and the knob that moves over it.
engine::Sprite* JoystickBase(engine::AssetRegistry& registry, std::string_view name, int diameter);
engine::Sprite* JoystickKnob(engine::AssetRegistry& registry, std::string_view name, int diameter);

// The kite-fight announcement: a jagged star burst with a calm middle for the text drawn over it.
engine::Sprite* PeechaBurst(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                            uint32_t seed);

// A progress bar: the frame (a dark, translucent rounded trough) and the fill drawn inside it, the
// fill being width x height and shaded from `left` to `right` so a part-filled bar shows its colour.
engine::Sprite* ProgressBarFrame(engine::AssetRegistry& registry, std::string_view name, int width,
                                 int height);
engine::Sprite* ProgressBarFill(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                                engine::Color left, engine::Color right);

// A title ribbon: a band with folded, notched tails at both ends; the title is drawn over it.
engine::Sprite* TitleBanner(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                            engine::Color color);
// The width of a title ribbon's band between its tails, centred on the picture: where its title fits.
float TitleBannerBandWidth(float width, float height);

// ---------------------------------------------------------------------------------------------
// Menus.

inline constexpr int kMenuBackgroundWidth = 960;
inline constexpr int kMenuBackgroundHeight = 540;

// The menu's backdrop, 960 x 540 (drawn stretched over the frame), opaque: the sky, the surroundings
// along a low horizon, the ground, and kites flying over it, left clear in the middle for the panels.
engine::Sprite* MenuBackground(engine::AssetRegistry& registry, std::string_view name, Scenery scenery,
                               SkyKind light, engine::Color groundColor, uint32_t seed);

// The focus ring drawn around a button a keyboard or controller points at: a bright rounded outline
// with a soft glow outside it, on transparency. `margin` pixels of the picture lie outside the button.
// Nine-slice: width x height is the size it is drawn at.
engine::Sprite* FocusRing(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                          float radius, float margin, engine::Color color);

// A padlock on a dark round badge: the lock marker of a level that is not open yet.
engine::Sprite* LockBadge(engine::AssetRegistry& registry, std::string_view name, int size);

// ---------------------------------------------------------------------------------------------
// The painters behind the factories, for pictures that combine them (covers, menus, previews).
// Each paints into `canvas` over the rectangle (x, y, width, height), scaling to fit.

void PaintKite(engine::Bitmap& canvas, float x, float y, float size, const KiteScheme& scheme);
void PaintSky(engine::Bitmap& canvas, float x, float y, float width, float height, SkyKind kind,
              uint32_t seed);
void PaintSurroundings(engine::Bitmap& canvas, float x, float y, float width, float height, Scenery scenery,
                       SkyKind light, uint32_t seed);

}  // namespace kitefight::Pictures
