#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/paint/Paint.h"
#include "engine/paint/Shape.h"

namespace engine {

class Texture;

// A painter's bitmap of width x height pixels, transparent when made. It keeps premultiplied
// floating-point colour, so layered translucent paint does not band, and is written out to a
// texture once the picture is done. Pixel (x, y) covers [x, x + 1) x [y, y + 1), y down.
// Every edge is anti-aliased from the shape's distance field.
class Bitmap {
public:
    Bitmap(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    Rect Area() const { return {0.f, 0.f, float(_width), float(_height)}; }

    // The pixel in straight alpha; outside the bitmap: transparent.
    Color Pixel(int x, int y) const;
    void Clear(Color color = Color::Clear());

    // Paints `color` over the pixel with the given coverage (0 to 1), "over" blending.
    void BlendPixel(int x, int y, Color color, float coverage = 1.f);

    // Paints the shape over what is there. `softness` is the width in pixels of the edge ramp:
    // 1 is a crisp anti-aliased edge, larger values feather it (soft shadows, glows).
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.f);
    // Paints the shape with a colour computed for each pixel centre (noise, textures, anything a
    // Paint cannot describe).
    void FillWith(const Shape& shape, const std::function<Color(Vector2)>& colorAt, float softness = 1.f);
    // Removes paint where the shape is (destination-out), with the same edge ramp.
    void Erase(const Shape& shape, float softness = 1.f);
    // Calls shade(x, y) for every pixel and paints the returned colour (with its alpha) over it;
    // the building block for noise-driven pictures such as clouds.
    void Shade(const std::function<Color(int x, int y)>& shade);

    // A rounded rectangle; a border of borderWidth pixels inside its edge when borderWidth > 0.
    void FillRoundedRect(const Rect& rect, float radius, const Paint& fill, Color border = Color::Clear(),
                         float borderWidth = 0.f);

    // Writes the picture into the texture, resizing it to the bitmap. Fully transparent pixels take
    // the colour of their visible neighbours, so filtered edges do not darken when scaled.
    void WriteTo(Texture& texture) const;
    // The same pixels as WriteTo gives a texture, packed as Texture::pixels() holds them.
    std::vector<uint32_t> PackedPixels() const;

private:
    int _width;
    int _height;
    std::vector<Color> _pixels;  // premultiplied

    template <typename Cover>
    void ForEachCovered(const Shape& shape, float softness, Cover&& cover);
};

}  // namespace engine
