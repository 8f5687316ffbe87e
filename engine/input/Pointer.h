#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

// One pointer (mouse or finger) change, in reference pixels of the 1920x1080 frame, origin top-left.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    int pointerId = 0;  // the mouse is -1; touch fingers count up from 0
    Type type = Type::Move;
    Vector2 position;
};

// Pointer events of the current frame: devices (and the script runner) push, the UI event system
// drains them once per frame. Capacity is kept, so a steady frame does not allocate.
class PointerQueue {
public:
    static PointerQueue& Current();
    void Push(const PointerEvent& event) { _events.push_back(event); }
    const std::vector<PointerEvent>& events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    std::vector<PointerEvent> _events;
};

}  // namespace engine
