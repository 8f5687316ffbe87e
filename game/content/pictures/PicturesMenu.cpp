// Menu pictures: the backdrop, the focus ring and the lock marker.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/paint/Bitmap.h"
#include "engine/paint/Shape.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/pictures/PictureFactory.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/pictures/Pictures.h"

namespace kitefight::Pictures {

using engine::Bitmap;
using engine::Color;
using engine::Paint;
using engine::Rect;
using engine::Shape;
using engine::Vector2;
using PictureFactory::Darker;
using PictureFactory::Lighter;
using PictureFactory::Rgb;

engine::Sprite* MenuBackground(engine::AssetRegistry& registry, std::string_view name, Scenery scenery,
                               SkyKind light, Color groundColor, uint32_t seed) {
    return PictureFactory::MakeLazy(
        registry, name, kMenuBackgroundWidth, kMenuBackgroundHeight,
        PictureName("MenuBackground", scenery, light, groundColor, seed),
        [scenery, light, groundColor, seed](Bitmap& canvas) {
            const float w = float(canvas.width());
            const float h = float(canvas.height());
            const float horizon = h * 0.80f;
            PaintSky(canvas, 0.f, 0.f, w, horizon + 2.f, light, seed);

            // Kites along the top corners and the sides: the middle stays calm for the panels.
            const auto schemes = StockKiteSchemes();
            struct Flyer {
                float x, y, size;
            };
            constexpr Flyer kFlyers[] = {{0.05f, 0.06f, 0.24f},
                                         {0.80f, 0.04f, 0.20f},
                                         {0.20f, 0.40f, 0.12f},
                                         {0.88f, 0.42f, 0.13f},
                                         {0.66f, 0.18f, 0.08f}};
            const Vector2 anchors[] = {
                {w * 0.10f, h}, {w * 0.92f, h}, {w * 0.30f, h}, {w * 0.80f, h}, {w * 0.60f, h}};
            for (size_t i = 0; i < std::size(kFlyers); ++i) {
                const Flyer& f = kFlyers[i];
                const float size = h * f.size;
                const Vector2 tie{w * f.x + size * 0.5f, h * f.y + size * 0.62f};
                canvas.Fill(Shape::Capsule(tie, anchors[i], 0.7f), Color::Black().WithAlpha(0.35f));
                PaintKite(canvas, w * f.x, h * f.y, size, schemes[(seed + i * 3) % schemes.size()]);
            }

            const Color ground = groundColor.WithAlpha(1.f);
            canvas.Fill(Shape::Box(Rect::MinMax(0.f, horizon, w, h)),
                        Paint::Vertical(horizon, Lighter(ground, 0.12f), h, Darker(ground, 0.25f)));
            // One strip across the whole width, at its own proportions: two copies side by side would show
            // where their translucent haze overlaps.
            const float stripW = w * 1.1f;
            const float stripH = stripW * float(kSurroundingsHeight) / float(kSurroundingsWidth);
            PaintSurroundings(canvas, -w * 0.05f, horizon - stripH * 0.8f, stripW, stripH, scenery, light,
                              seed);
            // A soft vignette toward the edges keeps the eye on the middle.
            canvas.Fill(
                Shape::Box(canvas.Area()) - Shape::Ellipse({w * 0.5f, h * 0.5f}, {w * 0.62f, h * 0.66f}),
                Color::Black().WithAlpha(0.18f), h * 0.2f);
        });
}

engine::Sprite* FocusRing(engine::AssetRegistry& registry, std::string_view name, int width, int height,
                          float radius, float margin, Color color) {
    // A nine-slice picture: the outline is the same all along each straight side, so the corners
    // (the glow, the margin and the rounding) are painted at their size and a few pixels between
    // them stretch to the button's length.
    const int fullW = std::clamp(width, 1, PictureFactory::kMaxSide);
    const int fullH = std::clamp(height, 1, PictureFactory::kMaxSide);
    const Rect fullButton = Rect::MinMax(margin, margin, float(fullW) - margin, float(fullH) - margin);
    const float r = std::max(0.f, std::min(radius, std::min(fullButton.width, fullButton.height) * 0.5f));
    const int corner = int(std::ceil(std::max(margin, 0.f) + r + 2.f));
    constexpr int kMiddle = 4;
    const bool acrossSliced = 2 * corner + kMiddle < fullW;
    const bool downSliced = 2 * corner + kMiddle < fullH;
    const int w = acrossSliced ? 2 * corner + kMiddle : fullW;
    const int h = downSliced ? 2 * corner + kMiddle : fullH;

    const std::string inputs = PictureName("FocusRing", fullW, fullH, radius, margin, color) +
                               (acrossSliced || downSliced ? "/sliced" : "");
    engine::Sprite* sprite =
        PictureFactory::MakeLazy(registry, name, w, h, inputs, [r, margin, color](Bitmap& canvas) {
            const Rect area = canvas.Area();
            const Rect button = Rect::MinMax(margin, margin, area.width - margin, area.height - margin);
            const Shape face = Shape::Box(button, r);
            const float band = std::max(4.f, margin * 0.6f);
            // The glow, soft on its outer side, then a dark line and the bright ring over it: it reads
            // on light and on dark buttons alike.
            canvas.Fill(face.Offset(margin * 0.95f) - face, color.WithAlpha(0.45f), margin * 0.6f);
            canvas.Fill(face.Offset(band + 2.f) - face.Offset(-1.f), Rgb(0x10131F, 0.85f));
            canvas.Fill(face.Offset(band) - face.Offset(1.f), color);
        });
    if (sprite != nullptr && sprite->texture != nullptr && sprite->texture->width() == w &&
        sprite->texture->height() == h) {
        const float across = acrossSliced ? float(corner) : 0.f;
        const float down = downSliced ? float(corner) : 0.f;
        sprite->border = {across, down, across, down};
    }
    return sprite;
}

engine::Sprite* LockBadge(engine::AssetRegistry& registry, std::string_view name, int size) {
    return PictureFactory::MakeLazy(
        registry, name, size, size, PictureName("LockBadge", size), [](Bitmap& canvas) {
            const float s = float(canvas.width());
            const Vector2 c{s * 0.5f, s * 0.5f};
            canvas.Fill(Shape::Circle(c, s * 0.47f), Rgb(0x1B1F33, 0.88f));
            canvas.Fill(Shape::Ring(c, s * 0.45f, s * 0.035f), Rgb(0xFFD166));
            const Color metal = Rgb(0xFFD166);
            // The shackle, then the body with its keyhole.
            canvas.Fill(Shape::Arc({c.x, s * 0.42f}, s * 0.14f, s * 0.06f, 180.f, 180.f), metal);
            canvas.Fill(Shape::Capsule({c.x - s * 0.14f, s * 0.42f}, {c.x - s * 0.14f, s * 0.48f}, s * 0.03f),
                        metal);
            canvas.Fill(Shape::Capsule({c.x + s * 0.14f, s * 0.42f}, {c.x + s * 0.14f, s * 0.48f}, s * 0.03f),
                        metal);
            const Rect body = Rect::MinMax(c.x - s * 0.21f, s * 0.46f, c.x + s * 0.21f, s * 0.74f);
            canvas.Fill(Shape::Box(body, s * 0.04f), Paint::Vertical(body.yMin(), Lighter(metal, 0.2f),
                                                                     body.yMax(), Darker(metal, 0.25f)));
            canvas.Fill(Shape::Circle({c.x, s * 0.57f}, s * 0.04f) |
                            Shape::Capsule({c.x, s * 0.58f}, {c.x, s * 0.67f}, s * 0.018f),
                        Rgb(0x1B1F33));
        });
}

}  // namespace kitefight::Pictures
