#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class GameObject;

// One pointer's state as a UI handler sees it, in reference pixels of the 1920x1080 frame (origin
// top-left, y down).
struct PointerEventData {
    int pointerId = 0;  // the mouse is -1; touch fingers count up from 0
    Vector2 position;
    Vector2 delta;  // movement since the previous event of this pointer
    Vector2 pressPosition;
    // The camera that saw the press; nullptr on a screen-overlay canvas.
    Camera* pressEventCamera = nullptr;
    // The object that took the press (the down or click handler), and the one that takes drags.
    GameObject* pointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
};

// Pointer handlers. The event system sends each event to the first object, from the widget hit up
// through its parents, that has an enabled component implementing the handler; every such
// component on that object receives it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// Sent to the object that took the press, wherever the pointer is let go.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// Sent when the pointer is let go over the same handler that took the press.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

// Sent for every movement of a pressed pointer, to the drag handler found at the press.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
