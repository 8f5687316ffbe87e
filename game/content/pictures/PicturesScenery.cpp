// Skies, surroundings and environment covers.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/paint/Bitmap.h"
#include "engine/paint/PaintNoise.h"
#include "engine/paint/PaintRandom.h"
#include "game/content/pictures/PictureFactory.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/pictures/Pictures.h"

namespace kitefight::Pictures {
using engine::Bitmap;
using engine::Paint;
using engine::PaintNoise;
using engine::PaintRandom;
using engine::Shape;

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Mathf::Clamp01;
using PictureFactory::Darker;
using PictureFactory::Lighter;
using PictureFactory::Rgb;

namespace {

// The result is 0 up to edge0, 1 from edge1 on, and eases between them with no kink at either end.
// The edges must differ, since their difference is the divisor. With edges 0.25 and 0.75, a value
// of 0.4 gives t = 0.3 and a result of 0.216.
float SmoothStep(float edge0, float edge1, float v) {
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.f - 2.f * t);
}

// The sky's colour just above the horizon, which distant scenery fades into.
Color HorizonColor(SkyKind kind) {
    switch (kind) {
        case SkyKind::Day:
            return Rgb(0xCFE6F7);
        case SkyKind::Dusk:
            return Rgb(0xF6A86A);
        case SkyKind::Night:
            return Rgb(0x1E2B4E);
    }
    // Reached only by a value outside the enumeration; it falls back to the day colour.
    return Rgb(0xCFE6F7);
}

// A colour as it looks under the given light.
Color Lit(Color base, SkyKind light) {
    // Dusk and night scale the channels unequally and then add a small tint, so black also takes
    // on the colour of the light: at night it becomes (0.03, 0.04, 0.08). Alpha passes through
    // unchanged.
    switch (light) {
        case SkyKind::Day:
            return base;
        case SkyKind::Dusk:
            return Color{base.r * 0.66f + 0.06f, base.g * 0.44f + 0.02f, base.b * 0.5f + 0.05f, base.a};
        case SkyKind::Night:
            return Color{base.r * 0.2f + 0.03f, base.g * 0.23f + 0.04f, base.b * 0.34f + 0.08f, base.a};
    }
    return base;
}

// Lit, then faded toward the horizon by `haze` (0 near, 1 gone).
Color Far(Color base, SkyKind light, float haze) {
    // The horizon colour is already specific to the light, so it must not go through Lit a second
    // time.
    return Color::Lerp(Lit(base, light), HorizonColor(light), haze);
}

// ---------------------------------------------------------------------------------------------
// Sky

struct SkyLook {
    std::vector<Paint::Stop> gradient;  // t = 0 at the top, 1 at the bottom
    Color cloudLight;
    Color cloudShade;
    float cloudAmount;  // 0: none, 1: overcast
    float cloudAlpha;
};

// In each look the last gradient stop equals HorizonColor for the same kind. The two must change
// together, or distant scenery would fade into a colour the sky behind it does not have.
SkyLook LookOf(SkyKind kind) {
    switch (kind) {
        case SkyKind::Day:
            return {{{0.f, Rgb(0x2F74D0)}, {0.55f, Rgb(0x6FAEEA)}, {1.f, Rgb(0xCFE6F7)}},
                    Rgb(0xFFFFFF),
                    Rgb(0xB9CCE2),
                    0.45f,
                    0.95f};
        case SkyKind::Dusk:
            return {
                {{0.f, Rgb(0x1F2557)}, {0.35f, Rgb(0x5B3A7A)}, {0.7f, Rgb(0xD9667A)}, {1.f, Rgb(0xF6A86A)}},
                Rgb(0xFFC58A),
                Rgb(0x6B3F6E),
                0.38f,
                0.85f};
        case SkyKind::Night:
            return {{{0.f, Rgb(0x050A1C)}, {0.6f, Rgb(0x0E1A3A)}, {1.f, Rgb(0x1E2B4E)}},
                    Rgb(0x4A5A80),
                    Rgb(0x141C36),
                    0.3f,
                    0.45f};
    }
    // A value outside the enumeration is treated as day; the recursion ends at once because Day
    // has its own case.
    return LookOf(SkyKind::Day);
}

}  // namespace

// The gradient covers the rectangle first, then come the sun or the stars and moon, and the clouds
// last so that they drift in front. The rectangle may reach beyond the canvas.
void PaintSky(Bitmap& canvas, float x, float y, float width, float height, SkyKind kind, uint32_t seed) {
    const SkyLook look = LookOf(kind);
    const Rect area{x, y, width, height};
    const Shape box = Shape::Box(area);
    canvas.Fill(box, Paint::Linear({0.f, y}, {0.f, y + height}, look.gradient));

    // All random choices below come from this one sequence, so a seed repeats its sky. An extra
    // draw inserted anywhere shifts every later one and changes the pictures for existing seeds.
    PaintRandom random(seed * 2654435761ull + 11u);
    if (kind == SkyKind::Dusk) {
        // The sun low on the horizon with a wide glow.
        const Vector2 sun{x + width * random.Range(0.55f, 0.8f), y + height * 0.9f};
        // The glow reaches from 0.9 to 1.6 of the height, well below the sky, so it is cut to the
        // rectangle to keep it off whatever else the canvas holds.
        canvas.Fill(Shape::Circle(sun, height * 0.7f) & box, Paint::Radial(sun, height * 0.7f,
                                                                           {{0.f, Rgb(0xFFE0A0, 0.75f)},
                                                                            {0.3f, Rgb(0xFFB070, 0.35f)},
                                                                            {1.f, Rgb(0xFF9060, 0.f)}}));
        canvas.Fill(Shape::Circle(sun, height * 0.07f) & box, Rgb(0xFFF1C8), height * 0.02f);
    }
    if (kind == SkyKind::Night) {
        // Stars, fewer and dimmer toward the hazy horizon.
        const int count = int(width * height / 900.f);
        for (int i = 0; i < count; ++i) {
            // The product of two uniform draws gathers the stars near the top: on average they sit
            // about a quarter of the way down.
            const Vector2 p{x + random.Next01() * width,
                            y + random.Next01() * random.Next01() * height * 0.95f};
            const float depth = (p.y - y) / height;
            const float brightness = random.Range(0.35f, 1.f) * (1.f - depth * 0.8f);
            // The base radius does not drop below 0.6 pixels, so stars remain visible in small
            // pictures. At a height of 256 it is 1 pixel, and the random factor then varies it.
            const float radius = std::max(0.6f, height / 256.f) * random.Range(0.5f, 1.1f);
            canvas.Fill(Shape::Circle(p, radius * 2.2f), Rgb(0xA8C0FF, 0.18f * brightness), radius * 2.f);
            canvas.Fill(Shape::Circle(p, radius), Rgb(0xFFFFFF, brightness));
        }
        // The moon with its halo.
        const Vector2 moon{x + width * random.Range(0.65f, 0.85f), y + height * random.Range(0.16f, 0.26f)};
        const float r = height * 0.065f;
        // The halo is five moon radii wide, about a third of the height, and can rise above the
        // top edge, hence the cut to the rectangle.
        canvas.Fill(Shape::Circle(moon, r * 5.f) & box,
                    Paint::Radial(moon, r * 5.f, {{0.f, Rgb(0xC8D8FF, 0.3f)}, {1.f, Rgb(0xC8D8FF, 0.f)}}));
        // The shading's centre is moved up and to the left of the disc's centre, so the moon looks
        // round, with its darkest rim at the lower right.
        canvas.Fill(Shape::Circle(moon, r),
                    Paint::Radial(moon - Vector2{r, r} * 0.3f, r * 1.3f, Rgb(0xFFFDF0), Rgb(0xE0DCC8)));
        const PaintNoise craters(seed + 5u);
        canvas.Fill(Shape::Circle(moon + Vector2{r * 0.3f, -r * 0.1f}, r * 0.22f), Rgb(0xC8C4B0, 0.5f), 2.f);
        canvas.Fill(Shape::Circle(moon + Vector2{-r * 0.35f, r * 0.35f}, r * 0.16f), Rgb(0xC8C4B0, 0.45f),
                    2.f);
        canvas.Fill(Shape::Circle(moon + Vector2{-r * 0.1f, -r * 0.45f}, r * 0.1f), Rgb(0xC8C4B0, 0.4f),
                    1.5f);
    }

    // Clouds: fractal noise stretched sideways, gathered in bands, lit from above (or, at dusk, from the sun
    // below).
    const PaintNoise noise(seed);
    // The loop is limited to the part of the rectangle on the canvas, while u and v are still
    // measured from the unclipped corner. Clouds thus keep their place when the rectangle begins
    // off the canvas.
    const int x0 = std::max(0, int(std::floor(x)));
    const int y0 = std::max(0, int(std::floor(y)));
    const int x1 = std::min(canvas.width(), int(std::ceil(x + width)));
    const int y1 = std::min(canvas.height(), int(std::ceil(y + height)));
    // Five noise cells across and six down make a cell about 102 x 43 pixels in a 512 x 256 sky,
    // which gives the clouds their flat, wide shape.
    const float cellX = width / 5.f;
    const float cellY = height / 6.f;
    const float lightFromBelow = kind == SkyKind::Dusk ? 1.f : -1.f;
    for (int py = y0; py < y1; ++py) {
        const float v = (float(py) + 0.5f - y) / height;
        // Clouds thin out toward the zenith and just above the horizon.
        const float band = SmoothStep(0.02f, 0.3f, v) * (1.f - SmoothStep(0.75f, 0.98f, v));
        for (int px = x0; px < x1; ++px) {
            const float u = (float(px) + 0.5f - x);
            const float n = noise.Fractal(u / cellX, v * height / cellY, 4, 0.45f);
            // More cloud means a lower threshold: 0.45 by day gives 0.5075. In the full band, a
            // noise value of 0.5875 is halfway up the 0.16 ramp, so the density is 0.5 and the
            // pixel is blended at 0.5 * 0.95 = 0.475.
            const float threshold = 0.62f - look.cloudAmount * 0.25f;
            const float density = SmoothStep(threshold, threshold + 0.16f, n * (0.55f + 0.45f * band)) * band;
            // Clear pixels leave here, before the second noise lookup.
            if (density <= 0.f) continue;
            // Brighter where the noise falls off toward the light.
            const float toward =
                noise.Fractal(u / cellX, (v * height + lightFromBelow * height * 0.03f) / cellY, 4, 0.45f);
            // The second sample lies 3 percent of the height toward the light. If the noise is
            // 0.05 lower there, this pixel is on the bright side of the cloud and lit reaches 1;
            // if it is more than about 0.06 higher, lit is 0.
            const float lit = Clamp01(0.55f + (n - toward) * 9.f);
            const Color c = Color::Lerp(look.cloudShade, look.cloudLight, lit);
            canvas.BlendPixel(px, py, c, density * look.cloudAlpha);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Surroundings

namespace {

// Paints into a strip whose left and right edges meet: every shape is also drawn one strip-width
// to each side, and clipped to the strip.
class Strip {
public:
    // Noise and random numbers get different seeds, so the ridges do not depend on how many random
    // draws the scenery makes.
    Strip(Bitmap& canvas, float x, float y, float width, float height, SkyKind light, uint32_t seed)
        : canvas(canvas),
          x(x),
          y(y),
          w(width),
          h(height),
          light(light),
          random(seed),
          noise(seed + 101u),
          _box(Shape::Box(Rect{x, y, width, height})) {}

    // The strip only refers to the bitmap, which must outlive it.
    Bitmap& canvas;
    float x, y, w, h;
    SkyKind light;
    PaintRandom random;
    PaintNoise noise;

    // A point in strip units: u across in [0, 1), v down from the top in units of the height.
    Vector2 At(float u, float v) const { return {x + u * w, y + v * h}; }
    // Sizes in both directions are given in strip heights so that shapes keep their proportions.
    // On a 1024 x 256 strip H(0.1) is 25.6 pixels, while a step of 0.1 in u is 102.
    float H(float v) const { return v * h; }

    // A shape from u = 0.98 to 1.03 is cut at the right edge, and its copy one width to the left
    // supplies the missing piece at the left edge. The paint does not move with the copies, so a
    // gradient has to be vertical or belong to a shape that stays clear of the edges.
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.f) {
        for (float offset : {-w, 0.f, w}) {
            const Shape copy = shape.Translated({offset, 0.f});
            const Rect& b = copy.bounds();
            if (b.xMax() < x || b.xMin() > x + w) continue;
            canvas.Fill(copy & _box, paint, softness);
        }
    }

    // The height of a ridge line from tileable noise at u, in strip units down from the top.
    float RidgeV(float u, float base, float amplitude, float cells, int octaves, uint32_t salt) const {
        const float n = noise.Fractal(u * cells, float(salt) * 3.7f, octaves, 0.5f, int(cells));
        return base - amplitude * SmoothStep(0.25f, 0.75f, n);
    }

    // The land below a ridge line. The line comes from tileable noise, so it needs no wrapping.
    Shape Ridge(float base, float amplitude, float cells, int octaves, uint32_t salt) const {
        // One sample for every two pixels, but at least 64. The array has one more entry than
        // there are intervals, so the last interval also has a right-hand end.
        const int samples = std::max(64, int(w / 2.f));
        std::vector<float> heights(size_t(samples) + 1);
        for (int i = 0; i <= samples; ++i)
            heights[size_t(i)] =
                At(0.f, RidgeV(float(i) / float(samples), base, amplitude, cells, octaves, salt)).y;
        const float step = w / float(samples);
        const float x0 = x;
        // The smallest y is the line's highest point and becomes the top of the shape's bounds. It
        // has to be found here, before the heights are moved into the lambda.
        float top = heights[0];
        for (float hgt : heights) top = std::min(top, hgt);
        // Distance from the line, measured across the local slope rather than straight down.
        Shape land(
            [heights = std::move(heights), step, x0, samples](Vector2 p) {
                // Clamping just below the sample count keeps index i + 1 inside the array: with
                // 512 samples the largest f is 511.999, which reads entries 511 and 512. Points
                // left of the strip use the first interval.
                const float f = engine::Mathf::Clamp((p.x - x0) / step, 0.f, float(samples) - 1e-3f);
                const int i = int(f);
                const float a = heights[size_t(i)];
                const float b = heights[size_t(i) + 1];
                const float slope = (b - a) / step;
                const float lineY = a + (b - a) * (f - float(i));
                // Negative values are inside, below the line. Dividing by the root turns the
                // vertical gap into the distance across the slope: at a slope of 1, a gap of 10
                // pixels counts as 7.1. Without it the soft edge would grow thinner on steep
                // parts.
                return (lineY - p.y) / std::sqrt(1.f + slope * slope);
            },
            Rect::MinMax(x, top, x + w, y + h), 2.f);
        return land;
    }

    // Fills the land below a ridge line.
    void FillRidge(const Shape& ridge, const Paint& paint) { canvas.Fill(ridge & _box, paint); }

private:
    // Everything painted through Fill or FillRidge is cut to this rectangle, so a strip does not
    // spill over its neighbours on the canvas.
    Shape _box;
};

// By day all windows share one colour and `lit` has no effect. The lit colours are used as they
// are, without passing through Lit, so windows glow against the darkened walls.
Color WindowColor(SkyKind light, bool lit) {
    if (light == SkyKind::Night) return lit ? Rgb(0xFFD27A) : Rgb(0x0A0F1E);
    if (light == SkyKind::Dusk) return lit ? Rgb(0xFFC46A) : Rgb(0x2A1E36);
    return Rgb(0x34465E);
}

// The size is in strip heights, measured from the foot. The trunk reaches 0.5 of it and the crown
// begins at about 0.38, so the crown painted second covers the trunk's top end.
void Tree(Strip& s, float u, float groundV, float size, Color leaf, Color trunk) {
    const Vector2 base = s.At(u, groundV);
    s.Fill(Shape::Capsule(base, base - Vector2{0.f, s.H(size * 0.5f)}, s.H(size * 0.05f)), trunk);
    const Vector2 crown = base - Vector2{0.f, s.H(size * 0.7f)};
    const float r = s.H(size * 0.32f);
    const Shape blob = Shape::Circle(crown, r) |
                       Shape::Circle(crown + Vector2{-r * 0.7f, r * 0.35f}, r * 0.7f) |
                       Shape::Circle(crown + Vector2{r * 0.7f, r * 0.3f}, r * 0.75f);
    s.Fill(blob, Paint::Vertical(crown.y - r, Lighter(leaf, 0.12f), crown.y + r, Darker(leaf, 0.18f)));
}

void Palm(Strip& s, float u, float groundV, float size, Color leaf, Color trunk) {
    const Vector2 base = s.At(u, groundV);
    const float lean = s.random.Range(-0.25f, 0.25f);
    Vector2 previous = base;
    Vector2 top = base;
    for (int i = 1; i <= 8; ++i) {
        const float t = float(i) / 8.f;
        // The sideways shift grows with the square of t, so the trunk leaves the ground upright
        // and bends more toward the top. A size of 0.5 with a lean of 0.2 ends 0.1 strip heights
        // to the side.
        top = base + Vector2{s.H(size * lean * t * t), -s.H(size * t)};
        s.Fill(Shape::Capsule(previous, top, s.H(size * (0.045f - 0.015f * t))), trunk);
        previous = top;
    }
    // Fronds arch out of the crown and droop toward their tips.
    Shape crown = Shape::Circle(top, s.H(size * 0.045f));
    for (int i = 0; i < 9; ++i) {
        const float side = i % 2 == 0 ? -1.f : 1.f;
        // Fronds alternate left and right, and the whole-number division gives both fronds of a
        // pair the same extra lift.
        const float rise = s.random.Range(0.3f, 0.9f) + float(i / 2) * 0.06f;  // initial upward lean
        const float length = s.H(size * s.random.Range(0.36f, 0.5f));
        const float spread = s.random.Range(0.55f, 1.f);
        Vector2 at = top;
        for (int k = 1; k <= 6; ++k) {
            const float t = float(k) / 6.f;
            // The frond's height follows rise * t - 0.75 * t * t. With a rise of 0.6 it peaks at t
            // = 0.4, at 0.12 of its length above the crown, and the tip hangs 0.15 below it.
            const Vector2 p = top + Vector2{side * length * spread * t, -length * (rise * t - 0.75f * t * t)};
            crown = crown | Shape::Capsule(at, p, s.H(size * (0.04f - 0.03f * t)));
            at = p;
        }
    }
    // The fronds have been joined into one shape, so the crown is filled in a single pass and
    // overlapping fronds do not blend over each other.
    s.Fill(crown, leaf);
}

// The layers run from far to near, and the nearer ones hide the feet of those behind. The far
// skyline uses a single hazy colour, so its overlapping boxes and domes merge into one silhouette.
void Rooftops(Strip& s) {
    const SkyKind light = s.light;
    // Far: domes, towers and a haze of buildings.
    const Color far = Far(Rgb(0x8A8FA8), light, 0.55f);
    s.Fill(Shape::Box(Rect::MinMax(s.x - s.w, s.At(0, 0.7f).y, s.x + 2 * s.w, s.y + s.h)), far);
    // Rows of houses start at a random place, so the strip's seam falls inside a house like any other column.
    const float start = s.random.Next01();
    // A column's width is drawn separately from the step to the next one, so columns may overlap
    // or leave a gap. In a gap the skyline drops to the band filled from 0.7 down.
    for (float u = start; u < start + 1.f; u += s.random.Range(0.02f, 0.05f)) {
        const float top = s.random.Range(0.5f, 0.68f);
        s.Fill(Shape::Box(Rect::MinMax(s.At(u, 0).x, s.At(0, top).y,
                                       s.At(u + s.random.Range(0.02f, 0.05f), 0).x, s.y + s.h)),
               far);
    }
    for (int i = 0; i < 3; ++i) {
        // Each hall stays within its own third of the strip and away from that third's ends: the
        // middle one falls between 0.4 and 0.6, so neighbouring centres are at least 0.13 apart.
        const float u = (float(i) + s.random.Range(0.2f, 0.8f)) / 3.f;
        const float base = 0.52f;
        const float r = s.random.Range(0.09f, 0.13f);
        // A domed hall flanked by two slim towers.
        const Vector2 centre = s.At(u, base);
        s.Fill(
            Shape::Box(Rect::MinMax(centre.x - s.H(r * 1.3f), centre.y, centre.x + s.H(r * 1.3f), s.y + s.h)),
            far);
        // Only the upper half of the ellipse is kept, resting on the hall's box as its dome.
        s.Fill(Shape::Ellipse(centre, {s.H(r), s.H(r * 1.1f)}) & Shape::HalfPlane(centre, {0.f, 1.f}), far);
        s.Fill(Shape::Capsule(centre - Vector2{0.f, s.H(r * 1.05f)}, centre - Vector2{0.f, s.H(r * 1.35f)},
                              s.H(0.008f)),
               far);
        for (float side : {-1.f, 1.f}) {
            const Vector2 foot = centre + Vector2{side * s.H(r * 1.7f), 0.f};
            // The towers overtop the dome: for r = 0.1 the dome rises 0.11 strip heights above the
            // hall's roof line, and the towers 0.21 plus a point of 0.06.
            const float towerTop = s.H(r * 2.1f);
            s.Fill(Shape::Box(Rect::MinMax(foot.x - s.H(0.018f), foot.y - towerTop, foot.x + s.H(0.018f),
                                           s.y + s.h)),
                   far);
            s.Fill(Shape::Polygon({foot + Vector2{-s.H(0.026f), -towerTop},
                                   foot + Vector2{s.H(0.026f), -towerTop},
                                   foot + Vector2{0.f, -towerTop - s.H(0.06f)}}),
                   far);
        }
    }

    // Near: flat-roofed houses with parapets, water tanks and stair rooms, in painted walls.
    static const unsigned kWalls[] = {0xE8C07A, 0xE79A8A, 0xF2E4C6, 0x9CC3D9,
                                      0xD98C5F, 0xC9B6D9, 0xEFD9A0, 0xB8D3A8};
    float u = start;
    int index = 0;
    while (u < start + 1.f) {
        const float width = s.random.Range(0.045f, 0.09f);
        // The last house is cut off at start + 1, exactly where the first one begins once the
        // strip wraps, so the row closes without an overlap. That house may therefore be very
        // narrow.
        const float u1 = std::min(u + width, start + 1.f);
        const float top = s.random.Range(0.52f, 0.78f);
        // Steps of 5 through eight colours visit all of them (0, 5, 2, 7, 4, ...) before
        // repeating; the random shift then breaks up the regular sequence.
        const Color wall = Lit(Rgb(kWalls[(index * 5 + s.random.RangeInt(0, 3)) % 8]), light);
        const Color shade = Darker(wall, 0.22f);
        const Rect house = Rect::MinMax(s.At(u, 0).x, s.At(0, top).y, s.At(u1, 0).x, s.y + s.h);
        s.Fill(Shape::Box(house), Paint::Vertical(house.yMin(), wall, house.yMax(), Darker(wall, 0.15f)));
        // Shaded side wall for depth.
        s.Fill(Shape::Box(Rect::MinMax(house.xMax() - s.H(0.02f), house.yMin(), house.xMax(), house.yMax())),
               shade);
        // Parapet.
        s.Fill(Shape::Box(Rect::MinMax(house.xMin() - s.H(0.006f), house.yMin() - s.H(0.025f),
                                       house.xMax() + s.H(0.006f), house.yMin() + s.H(0.008f))),
               Darker(wall, 0.1f));
        // Windows in rows.
        const float cell = s.H(0.085f);
        // A house 0.07 wide on a 1024 x 256 strip is 71.7 pixels across. With cells of 21.8 pixels
        // that gives (71.7 - 7.7) / 21.8 = 2.9, so two columns, and the inset of 14 pixels centres
        // them. The minimum of one keeps a column in the middle of even the narrowest wall.
        const int columns = std::max(1, int((house.width - s.H(0.03f)) / cell));
        const float inset = (house.width - float(columns) * cell) * 0.5f;
        // A row is added only if it ends clear of the strip's bottom: a roof at 0.6 gets windows
        // starting at 0.66, 0.76 and 0.86.
        for (float wy = house.yMin() + s.H(0.06f); wy + s.H(0.06f) < house.yMax() - s.H(0.05f);
             wy += s.H(0.1f)) {
            for (int c = 0; c < columns; ++c) {
                // The draw is made by day too, although it does not show then, so the houses after
                // it come out the same under every light.
                const bool lit = s.random.Next01() < 0.45f;
                const float wx = house.xMin() + inset + (float(c) + 0.5f) * cell;
                const Rect window = Rect::MinMax(wx - cell * 0.22f, wy, wx + cell * 0.22f, wy + s.H(0.05f));
                // Arched at the top, square at the sill.
                s.Fill(Shape::Box(window, cell * 0.22f) |
                           Shape::Box(
                               Rect::MinMax(window.xMin(), wy + cell * 0.2f, window.xMax(), window.yMax())),
                       WindowColor(light, lit));
            }
        }
        // Roof furniture.
        const float pick = s.random.Next01();
        // About 35 percent of the houses get a tank, 25 percent a stair room, and the rest keep a
        // bare roof.
        if (pick < 0.35f) {
            // A round water tank.
            const float tw = s.H(0.06f);
            const float cx = house.xMin() + house.width * s.random.Range(0.3f, 0.7f);
            const Rect tank = Rect::MinMax(cx - tw * 0.5f, house.yMin() - s.H(0.09f), cx + tw * 0.5f,
                                           house.yMin() - s.H(0.02f));
            // The tank's foot is slightly below the top of the parapet and is painted over it, so
            // no sky shows between them.
            s.Fill(Shape::Box(tank, s.H(0.01f)), Lit(Rgb(0x3C3C44), light));
        } else if (pick < 0.6f) {
            // A stair room.
            const Rect room = Rect::MinMax(house.xMin() + house.width * 0.1f, house.yMin() - s.H(0.1f),
                                           house.xMin() + house.width * 0.45f, house.yMin());
            s.Fill(Shape::Box(room), Darker(wall, 0.08f));
            s.Fill(Shape::Box(Rect::MinMax(room.xMin() + room.width * 0.35f, room.yMin() + s.H(0.03f),
                                           room.xMax() - room.width * 0.35f, room.yMax())),
                   WindowColor(light, false));
        }
        u = u1;
        ++index;
    }
}

// Three ridges are painted from far to near with haze falling from 0.5 to 0.25 to none, and
// objects follow the ridge they stand on so that later slopes can cover them.
void Hills(Strip& s) {
    const SkyKind light = s.light;
    s.FillRidge(s.Ridge(0.62f, 0.42f, 3.f, 4, 1), Far(Rgb(0x7C96B8), light, 0.5f));
    s.FillRidge(s.Ridge(0.78f, 0.4f, 5.f, 4, 2), Far(Rgb(0x5E9A5A), light, 0.25f));
    // A small hill temple on the middle ridge.
    const float u = s.random.Range(0.2f, 0.8f);
    const Color stone = Far(Rgb(0xE8DCC0), light, 0.25f);
    // These arguments must match those of the middle ridge above, or the temple would float over
    // the hill or sink into it. The noise is not used up by a lookup, so the same line comes back.
    // The extra 0.02 sets the foot into the ground.
    const float ridgeV = s.RidgeV(u, 0.78f, 0.4f, 5.f, 4, 2);
    const Vector2 foot = s.At(u, ridgeV + 0.02f);
    s.Fill(Shape::Box(Rect::MinMax(foot.x - s.H(0.04f), foot.y - s.H(0.07f), foot.x + s.H(0.04f),
                                   foot.y + s.H(0.02f))),
           stone);
    s.Fill(Shape::Polygon({foot + Vector2{-s.H(0.035f), -s.H(0.07f)},
                           foot + Vector2{s.H(0.035f), -s.H(0.07f)}, foot + Vector2{0.f, -s.H(0.17f)}}),
           stone);
    s.Fill(
        Shape::Capsule(foot + Vector2{0.f, -s.H(0.17f)}, foot + Vector2{s.H(0.03f), -s.H(0.2f)}, s.H(0.006f)),
        Lit(Rgb(0xFF7A1A), light));
    // Near slope with trees along it.
    const Color nearGreen = Lit(Rgb(0x3F7F3A), light);
    // The gradient starts at 0.65, the highest point this ridge can reach, which is its base of
    // 0.95 less the amplitude of 0.3.
    s.FillRidge(s.Ridge(0.95f, 0.3f, 4.f, 3, 3), Paint::Vertical(s.At(0, 0.65f).y, Lighter(nearGreen, 0.08f),
                                                                 s.y + s.h, Darker(nearGreen, 0.2f)));
    for (int i = 0; i < 22; ++i) {
        // One tree stands in each of 22 equal slots, shifted by at most 0.8 of a slot, so the row
        // is uneven but has no large hole.
        const float tu = (float(i) + s.random.Range(0.f, 0.8f)) / 22.f;
        // As with the temple, the values repeat those of the near ridge so that the trunks start
        // on it; 0.03 is added to plant them a little below the line.
        const float tv = s.RidgeV(tu, 0.95f, 0.3f, 4.f, 3, 3);
        Tree(s, tu, tv + 0.03f, s.random.Range(0.14f, 0.24f), Lit(Rgb(0x2F6B33), light),
             Lit(Rgb(0x5A3E2A), light));
    }
}

void Village(Strip& s) {
    const SkyKind light = s.light;
    // A line of distant trees.
    s.FillRidge(s.Ridge(0.74f, 0.16f, 12.f, 3, 4), Far(Rgb(0x5C8C55), light, 0.45f));
    // The field begins at 0.8 and covers the lower part of the distant tree line, whose land
    // reaches down to the strip's bottom.
    s.Fill(Shape::Box(Rect::MinMax(s.x, s.At(0, 0.8f).y, s.x + s.w, s.y + s.h)),
           Far(Rgb(0x9BBF5A), light, 0.2f));
    for (int i = 0; i < 5; ++i)
        Palm(s, s.random.Next01(), 0.82f, s.random.Range(0.25f, 0.34f), Far(Rgb(0x3D7A3A), light, 0.2f),
             Far(Rgb(0x6B4E33), light, 0.2f));
    // Huts with thatched roofs, and haystacks.
    for (int i = 0; i < 7; ++i) {
        const float u = (float(i) + s.random.Range(0.1f, 0.6f)) / 7.f;
        const Vector2 base = s.At(u, 0.97f);
        // Hut sizes are in strip heights although this is a width, which keeps the huts in
        // proportion whatever the strip's width.
        const float w = s.H(s.random.Range(0.15f, 0.24f));
        const float wallH = s.H(s.random.Range(0.1f, 0.16f));
        const Color wall = Lit(Rgb(s.random.Next01() < 0.5f ? 0xE2C9A0 : 0xD9A779), light);
        const Color thatch =
            Lit(Rgb(s.random.Next01() < 0.6f ? 0xB88A3E : 0xA8453A), light);  // straw or tiles
        s.Fill(Shape::Box(Rect::MinMax(base.x - w * 0.5f, base.y - wallH, base.x + w * 0.5f, s.y + s.h)),
               wall);
        // The doorway is lit only at night; at dusk it takes the dark window colour.
        s.Fill(
            Shape::Box(Rect::MinMax(base.x - w * 0.1f, base.y - wallH * 0.65f, base.x + w * 0.1f, s.y + s.h),
                       w * 0.08f),
            WindowColor(light, light == SkyKind::Night));
        // The roof is 0.62 of the hut's width to either side while the wall is 0.5, which gives
        // overhanging eaves. Its lower edge sits 0.01 below the top of the wall, so no gap
        // appears.
        s.Fill(Shape::Polygon({base + Vector2{-w * 0.62f, -wallH + s.H(0.01f)},
                               base + Vector2{w * 0.62f, -wallH + s.H(0.01f)},
                               base + Vector2{0.f, -wallH - w * 0.55f}})
                   .Offset(s.H(0.008f)),
               Paint::Vertical(base.y - wallH - w * 0.55f, Lighter(thatch, 0.15f), base.y - wallH,
                               Darker(thatch, 0.2f)));
        if (s.random.Next01() < 0.6f) {
            const Vector2 hay = base + Vector2{w * s.random.Range(0.8f, 1.1f), 0.f};
            // Half an ellipse is kept, standing flat on the hut's ground line.
            s.Fill(Shape::Ellipse(hay, {s.H(0.06f), s.H(0.09f)}) & Shape::HalfPlane(hay, {0.f, 1.f}),
                   Lit(Rgb(0xD9B45A), light));
        }
    }
    // The nearest palms come last, larger and without haze, and root at the strip's bottom edge in
    // front of the huts.
    for (int i = 0; i < 3; ++i)
        Palm(s, s.random.Next01(), 1.0f, s.random.Range(0.4f, 0.5f), Lit(Rgb(0x2E6B30), light),
             Lit(Rgb(0x5A3E28), light));
}

void Seaside(Strip& s) {
    const SkyKind light = s.light;
    // A far headland, the sea, and a near beach with palms and a lighthouse.
    s.FillRidge(s.Ridge(0.67f, 0.2f, 3.f, 3, 5) & Shape::HalfPlane(s.At(0, 0.66f), {0.f, 1.f}),
                Far(Rgb(0x5F8A9A), light, 0.4f));
    const Color sea = Lit(Rgb(0x2E86B8), light);
    // The sea starts at the same 0.66 at which the headland is cut off, so the two meet in a
    // straight waterline.
    const Rect water = Rect::MinMax(s.x, s.At(0, 0.66f).y, s.x + s.w, s.y + s.h);
    s.Fill(Shape::Box(water),
           Paint::Vertical(water.yMin(), Lighter(sea, 0.25f), water.yMax(), Darker(sea, 0.15f)));
    for (int i = 0; i < 60; ++i) {
        // The glints stay between the waterline and about where the beach begins; the sand painted
        // later covers those that reach too low.
        const Vector2 p = s.At(s.random.Next01(), s.random.Range(0.68f, 0.86f));
        const float len = s.H(s.random.Range(0.02f, 0.06f));
        s.Fill(Shape::Capsule(p, p + Vector2{len, 0.f}, s.H(0.004f)),
               (light == SkyKind::Night ? Rgb(0x8090C0) : Rgb(0xFFFFFF)).WithAlpha(0.45f));
    }
    // Boats with sails.
    for (int i = 0; i < 3; ++i) {
        const Vector2 p = s.At(s.random.Next01(), s.random.Range(0.72f, 0.8f));
        const float b = s.H(0.05f);
        // The hull is widest at the waterline point p and narrows downward; the sail stands just
        // above it, so it seems to lean on a mast left of the middle.
        s.Fill(Shape::Polygon({p + Vector2{-b, 0.f}, p + Vector2{b, 0.f}, p + Vector2{b * 0.7f, b * 0.35f},
                               p + Vector2{-b * 0.7f, b * 0.35f}}),
               Lit(Rgb(0x6B3A2A), light));
        s.Fill(Shape::Polygon({p + Vector2{-b * 0.1f, -b * 0.1f}, p + Vector2{-b * 0.1f, -b * 1.6f},
                               p + Vector2{b * 0.8f, -b * 0.1f}}),
               Lit(Rgb(0xF4EEE0), light));
    }
    // The beach.
    const Color sand = Lit(Rgb(0xE6CF98), light);
    // The beach's edge varies between 0.85 and 0.93 and is painted over the sea.
    s.FillRidge(s.Ridge(0.93f, 0.08f, 6.f, 2, 6),
                Paint::Vertical(s.At(0, 0.86f).y, sand, s.y + s.h, Darker(sand, 0.12f)));
    // The lighthouse, striped.
    const float lu = s.random.Range(0.15f, 0.35f);
    const Vector2 foot = s.At(lu, 0.92f);
    const float tall = s.H(0.55f);
    const float halfBottom = s.H(0.05f);
    const float halfTop = s.H(0.032f);
    const Shape tower = Shape::Polygon({foot + Vector2{-halfBottom, 0.f}, foot + Vector2{halfBottom, 0.f},
                                        foot + Vector2{halfTop, -tall}, foot + Vector2{-halfTop, -tall}});
    s.Fill(tower, Lit(Rgb(0xF4F0E8), light));
    for (int band = 0; band < 3; ++band) {
        // The stripes start at 0.15, 0.43 and 0.71 of the tower's height and are 0.12 high. They
        // are as wide as the tower's foot, and the intersection trims them to its taper.
        const float v0 = foot.y - tall * (0.15f + 0.28f * float(band));
        s.Fill(
            tower & Shape::Box(Rect::MinMax(foot.x - halfBottom, v0 - tall * 0.12f, foot.x + halfBottom, v0)),
            Lit(Rgb(0xD6352B), light));
    }
    // The lamp's centre is 0.04 above the tower, and its housing extends 0.045 downward, so it
    // overlaps the tower's top slightly.
    const Vector2 lamp = foot - Vector2{0.f, tall + s.H(0.04f)};
    s.Fill(Shape::Box(Rect::MinMax(lamp.x - halfTop * 1.3f, lamp.y - s.H(0.01f), lamp.x + halfTop * 1.3f,
                                   lamp.y + s.H(0.045f))),
           Lit(Rgb(0x2A2A30), light));
    // At dusk and at night the lamp keeps its full colour instead of being darkened with the rest
    // of the scene.
    s.Fill(Shape::Circle(lamp + Vector2{0.f, s.H(0.015f)}, s.H(0.02f)),
           light == SkyKind::Day ? Lit(Rgb(0xFFE9A0), light) : Rgb(0xFFE08A));
    if (light != SkyKind::Day)
        s.Fill(Shape::Circle(lamp, s.H(0.12f)),
               Paint::Radial(lamp, s.H(0.12f), Rgb(0xFFE08A, 0.5f), Rgb(0xFFE08A, 0.f)));
    // The cap is painted after the glow, so it stays a solid shape in front of the light.
    s.Fill(Shape::Polygon({lamp + Vector2{-halfTop * 1.5f, -s.H(0.01f)},
                           lamp + Vector2{halfTop * 1.5f, -s.H(0.01f)}, lamp + Vector2{0.f, -s.H(0.06f)}}),
           Lit(Rgb(0xD6352B), light));
    for (int i = 0; i < 4; ++i)
        Palm(s, s.random.Range(0.45f, 1.f), 0.95f, s.random.Range(0.45f, 0.65f), Lit(Rgb(0x2E7A3A), light),
             Lit(Rgb(0x7A5A3A), light));
}

}  // namespace

// Only the scenery is painted; pixels above it keep what the canvas already holds, so a sky has to
// be painted first. A scenery value outside the enumeration paints nothing.
void PaintSurroundings(Bitmap& canvas, float x, float y, float width, float height, Scenery scenery,
                       SkyKind light, uint32_t seed) {
    // The scenery is part of the seed but the light is not, so one seed gives the same layout by
    // day, at dusk and at night. Seed 2 with Village becomes 81006 + 1954 + 3 = 82963.
    Strip strip(canvas, x, y, width, height, light, seed * 40503u + uint32_t(scenery) * 977u + 3u);
    switch (scenery) {
        case Scenery::Rooftops:
            Rooftops(strip);
            break;
        case Scenery::Hills:
            Hills(strip);
            break;
        case Scenery::Village:
            Village(strip);
            break;
        case Scenery::Seaside:
            Seaside(strip);
            break;
    }
}

// The base colours go through the same Lit as the scenery, so the ground matches the strip
// standing on it.
Color SuggestedGroundColor(Scenery scenery, SkyKind light) {
    switch (scenery) {
        case Scenery::Rooftops:
            return Lit(Rgb(0xC49A6C), light);
        case Scenery::Hills:
            return Lit(Rgb(0x4F8F3E), light);
        case Scenery::Village:
            return Lit(Rgb(0x8DB04A), light);
        case Scenery::Seaside:
            return Lit(Rgb(0xE3CC94), light);
    }
    return Lit(Rgb(0x6E9E4A), light);
}

engine::Sprite* Sky(engine::AssetRegistry& registry, std::string_view name, SkyKind kind, uint32_t seed) {
    // The painter runs later, so it holds copies of the kind and the seed. Both are also part of
    // the inputs text; a new parameter that affects the pixels belongs in both places.
    return PictureFactory::MakeLazy(
        registry, name, kSkyWidth, kSkyHeight, PictureName("Sky", kind, seed), [kind, seed](Bitmap& canvas) {
            PaintSky(canvas, 0.f, 0.f, float(kSkyWidth), float(kSkyHeight), kind, seed);
        });
}

engine::Sprite* Surroundings(engine::AssetRegistry& registry, std::string_view name, Scenery scenery,
                             SkyKind light, uint32_t seed) {
    return PictureFactory::MakeLazy(registry, name, kSurroundingsWidth, kSurroundingsHeight,
                                    PictureName("Surroundings", scenery, light, seed),
                                    [scenery, light, seed](Bitmap& canvas) {
                                        PaintSurroundings(canvas, 0.f, 0.f, float(kSurroundingsWidth),
                                                          float(kSurroundingsHeight), scenery, light, seed);
                                    });
}

engine::Sprite* EnvironmentCover(engine::AssetRegistry& registry, std::string_view name, Scenery scenery,
                                 SkyKind light, Color groundColor, uint32_t seed) {
    return PictureFactory::MakeLazy(
        registry, name, kCoverWidth, kCoverHeight,
        PictureName("EnvironmentCover", scenery, light, groundColor, seed),
        [scenery, light, groundColor, seed](Bitmap& canvas) {
            const float w = float(kCoverWidth);
            const float h = float(kCoverHeight);
            const float horizon = h * 0.74f;
            // The sky continues 2 pixels below the horizon, so the ground's soft upper edge blends
            // with sky and not with transparent pixels.
            PaintSky(canvas, 0.f, 0.f, w, horizon + 2.f, light, seed);
            // Kites in the sky: one near, one far.
            const auto schemes = StockKiteSchemes();
            PaintKite(canvas, w * 0.16f, h * 0.1f, h * 0.3f, schemes[seed % schemes.size()]);
            // Adding 3 modulo the eight schemes means the two kites always differ: seed 6 shows
            // schemes 6 and 1.
            PaintKite(canvas, w * 0.64f, h * 0.2f, h * 0.17f, schemes[(seed + 3) % schemes.size()]);
            const Color ground = groundColor.WithAlpha(1.f);
            canvas.Fill(Shape::Box(Rect::MinMax(0.f, horizon, w, h)),
                        Paint::Vertical(horizon, Color::Lerp(ground, HorizonColor(light), 0.25f), h,
                                        Darker(ground, 0.2f)));
            // The strip is 400 x 100 pixels, the same 4 to 1 shape as the level's strip, and
            // overhangs the 320-pixel cover on both sides. It starts 80 pixels above the horizon
            // at 148, so its lowest 20 pixels lie over the ground.
            const float stripH = h * 0.5f;
            PaintSurroundings(canvas, -w * 0.12f, horizon - stripH * 0.8f, stripH * 4.f, stripH, scenery,
                              light, seed);
            // Rounded corners.
            const Shape card = Shape::Box(canvas.Area(), h * 0.08f);
            // Erasing has to follow all the painting, or later layers would fill the corners
            // again. The outer rectangle extends 4 pixels past the canvas so that its own soft
            // edge does not touch the picture.
            canvas.Erase(Shape::Box(Rect::MinMax(-4.f, -4.f, w + 4.f, h + 4.f)) - card);
            // A faint light rim 2 pixels wide follows the rounded outline.
            canvas.Fill(card - card.Offset(-2.f), Color::White().WithAlpha(0.35f));
        });
}

}  // namespace kitefight::Pictures
