/*
 * Records a frame as an ordered list of commands over two pools, one of vertices and one of text
 * characters. Commands hold offsets into the pools, not pointers, so they stay right when a pool
 * grows. Rectangles and lines are reduced to quads, and quads to triangles, so shapes all end in
 * AddTriangles, where neighbours may be merged. The registry of overlay drawers is separate from
 * any list and holds plain pointers it does not own.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

void DrawList::Clear() {
    _vertices.clear();
    _commands.clear();
    _text.clear();
}

void DrawList::AddTriangles(const Texture* texture, const DrawVertex* vertices, uint32_t count) {
    assert(count % 3 == 0 && "triangles come in threes");
    if (count == 0) return;
    const auto first = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + count);
    // Consecutive triangles with the same texture share one command: fewer draw calls.
    if (!_commands.empty()) {
        // Only the newest command is considered, so merging cannot move triangles across a text or
        // another texture and paint order holds. Two quads in a row with one texture become a
        // single command of 12 vertices.
        DrawCommand& last = _commands.back();
        if (last.kind == DrawCommand::Kind::Triangles && last.texture == texture &&
            last.firstVertex + last.vertexCount == first) {
            last.vertexCount += count;
            return;
        }
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::Triangles;
    command.texture = texture;
    command.firstVertex = first;
    command.vertexCount = count;
    _commands.push_back(command);
}

void DrawList::AddQuad(const Texture* texture, const Vector2 corners[4], const Vector2 uvs[4], Color color) {
    // The quad is split along the diagonal from corner 0 to corner 2, whose vertices are repeated
    // because there is no index buffer.
    const DrawVertex quad[6] = {
        {corners[0], color, uvs[0]}, {corners[1], color, uvs[1]}, {corners[2], color, uvs[2]},
        {corners[0], color, uvs[0]}, {corners[2], color, uvs[2]}, {corners[3], color, uvs[3]},
    };
    AddTriangles(texture, quad, 6);
}

void DrawList::AddRect(const Rect& rect, Color color, const Texture* texture, const Rect& uvRect) {
    const Vector2 corners[4] = {
        {rect.x, rect.y},
        {rect.x + rect.width, rect.y},
        {rect.x + rect.width, rect.y + rect.height},
        {rect.x, rect.y + rect.height},
    };
    const Vector2 uvs[4] = {
        {uvRect.x, uvRect.y},
        {uvRect.x + uvRect.width, uvRect.y},
        {uvRect.x + uvRect.width, uvRect.y + uvRect.height},
        {uvRect.x, uvRect.y + uvRect.height},
    };
    AddQuad(texture, corners, uvs, color);
}

void DrawList::AddText(std::string_view text, const Rect& box, float fontSize, Color color, TextAlign align,
                       bool bold) {
    // Written as a negation so that a NaN size is rejected too.
    if (text.empty() || !(fontSize > 0.f)) return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Text;
    // Taken before the append below, so it marks where this text will start in the pool.
    command.textOffset = static_cast<uint32_t>(_text.size());
    command.textLength = static_cast<uint32_t>(text.size());
    command.rect = box;
    command.fontSize = fontSize;
    command.color = color;
    command.align = align;
    command.bold = bold;
    _text.append(text);
    _commands.push_back(command);
}

void DrawList::AddLine(Vector2 from, Vector2 to, float width, Color color) {
    const Vector2 along = to - from;
    const float length = along.Magnitude();
    if (length <= 0.f || !(width > 0.f)) return;
    // The quarter-turned vector is as long as the segment, so this scale leaves half the width.
    // From (0, 0) to (10, 0) at width 4 it is (0, 10) * 0.2 = (0, 2). The length test above keeps
    // the division from meeting zero.
    const Vector2 side = Vector2{-along.y, along.x} * (0.5f * width / length);
    const Vector2 corners[4] = {from + side, to + side, to - side, from - side};
    const Vector2 uvs[4] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    AddQuad(nullptr, corners, uvs, color);
}

namespace {

std::vector<OverlayDrawer*>& OverlayRegistry() {
    static std::vector<OverlayDrawer*> drawers;
    return drawers;
}

}  // namespace

void OverlayDrawer::Register(OverlayDrawer* drawer) {
    if (drawer == nullptr) return;
    auto& drawers = OverlayRegistry();
    if (std::find(drawers.begin(), drawers.end(), drawer) == drawers.end()) drawers.push_back(drawer);
}

void OverlayDrawer::Unregister(OverlayDrawer* drawer) {
    auto& drawers = OverlayRegistry();
    // Keeps the others in registration order; a pointer that was not registered changes nothing.
    drawers.erase(std::remove(drawers.begin(), drawers.end(), drawer), drawers.end());
}

const std::vector<OverlayDrawer*>& OverlayDrawer::All() { return OverlayRegistry(); }

}  // namespace engine
