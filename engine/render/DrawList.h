#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// Positions are in reference pixels of the 1920x1080 frame, origin at the top-left corner, y down.
// The backend scales and letterboxes the frame to its window.
struct DrawVertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

enum class TextAlign { Left, Center, Right };

struct DrawCommand {
    enum class Kind { Triangles, Text };
    Kind kind = Kind::Triangles;
    const Texture* texture = nullptr;  // null: flat colour
    uint32_t firstVertex = 0;          // Triangles: vertices [first, first + count), three per triangle
    uint32_t vertexCount = 0;
    // Text: characters [textOffset, textOffset + textLength) of the list's text pool.
    uint32_t textOffset = 0;
    uint32_t textLength = 0;
    Rect rect;             // Text: the box the text is aligned in
    float fontSize = 0.f;  // Text: reference pixels
    Color color;           // Text colour
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

// One frame's drawing, in painter's order. Cleared and refilled every frame; its buffers keep
// their capacity, so a steady frame does not allocate.
class DrawList {
public:
    void Clear();
    void AddTriangles(const Texture* texture, const DrawVertex* vertices, uint32_t count);
    // Four corners in order top-left, top-right, bottom-right, bottom-left.
    void AddQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], Color color);
    void AddRect(const Rect& rect, Color color, const Texture* texture = nullptr,
                 const Rect& uvRect = Rect{0.f, 0.f, 1.f, 1.f});
    void AddText(std::string_view text, const Rect& box, float fontSize, Color color,
                 TextAlign align = TextAlign::Center, bool bold = false);
    // A straight segment `width` reference pixels thick, as a two-triangle quad.
    void AddLine(Vector2 from, Vector2 to, float width, Color color);

    const std::vector<DrawVertex>& vertices() const { return _vertices; }
    const std::vector<DrawCommand>& commands() const { return _commands; }
    std::string_view TextOf(const DrawCommand& command) const {
        return std::string_view(_text).substr(command.textOffset, command.textLength);
    }

private:
    std::vector<DrawVertex> _vertices;
    std::vector<DrawCommand> _commands;
    std::string _text;
};

}  // namespace engine

namespace engine {

// Something drawn over the 3D world (the UI canvases), in ascending `overlayOrder`.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual int overlayOrder() const { return 0; }
    virtual void DrawOverlay(DrawList& list) = 0;

    // Overlays register while they are enabled; the frame builder draws every registered one.
    // All() is in registration order; registering twice keeps one entry.
    static void Register(OverlayDrawer* drawer);
    static void Unregister(OverlayDrawer* drawer);
    static const std::vector<OverlayDrawer*>& All();
};

}  // namespace engine
