/*
 * Turns queued pointer events into calls on widget handlers. Each pressed pointer owns a slot in a
 * fixed array from its down to its up or cancel, and the slot remembers which object took the
 * press and which takes the drags. Down fills the slot, moves update it, and release sends the
 * closing events and frees it. Handlers can deactivate or destroy objects in the middle of this,
 * so the world's notifications clear the slot's pointers and the code tests them again before each
 * further call.
 */
#include "engine/ui/EventSystem.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Disabled components do not count, so an object whose only handler is disabled is passed over and
// the search goes on to its parent.
template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.components())
        if (component->isActiveAndEnabled() && ComponentCast<Handler>(component.get())) return true;
    return false;
}

// The first object from `start` up through its parents with an enabled component implementing Handler.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        if (HasHandler<Handler>(*o)) return o;
    return nullptr;
}

// Sends an event to every enabled component of the object implementing Handler. Index loop and
// re-checks: a handler may add components, or disable this object, while the event runs.
template <class Handler>
void Execute(GameObject* object, void (Handler::*method)(const PointerEventData&),
             const PointerEventData& data) {
    if (!object) return;
    for (size_t i = 0; i < object->components().size(); ++i) {
        Component* component = object->components()[i].get();
        if (!component->isActiveAndEnabled()) continue;
        if (auto* handler = ComponentCast<Handler>(component)) (handler->*method)(data);
    }
}

bool IsSelfOrBelow(const GameObject* candidate, const GameObject& root) {
    for (const GameObject* o = candidate; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

EventSystem::EventSystem() {
    assert(!_current && "a second EventSystem was registered; unregister the first");
    _current = this;
    // The system can be built without a world; it then gets no stage calls from one, and events
    // have to be fed through ProcessQueue or HandleEvent.
    if (World::HasCurrent()) World::Current().AddService(this);
}

EventSystem::~EventSystem() {
    if (World::HasCurrent()) World::Current().RemoveService(this);
    if (_current == this) _current = nullptr;
}

// Requires a living event system; check HasCurrent() first when that is not certain.
EventSystem& EventSystem::Current() {
    assert(_current && "no event system exists");
    return *_current;
}

bool EventSystem::HasCurrent() { return _current != nullptr; }

void EventSystem::OnStage(FrameStage stage) {
    if (stage == FrameStage::UiEvents) ProcessQueue(PointerQueue::Current());
}

void EventSystem::ProcessQueue(PointerQueue& queue) {
    if (queue.events().empty()) return;
    // Index loop over copies: a handler may push further events, which are handled in this pass.
    for (size_t i = 0; i < queue.events().size(); ++i) {
        const PointerEvent event = queue.events()[i];
        HandleEvent(event);
    }
    queue.Clear();
}

void EventSystem::HandleEvent(const PointerEvent& event) {
    switch (event.type) {
        case PointerEvent::Type::Down:
            Down(event);
            break;
        case PointerEvent::Type::Move:
            Move(event);
            break;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel:
            // An up or cancel for a pointer with no slot is ignored, for instance when its press
            // was turned away because all slots were taken.
            if (PointerState* state = Find(event.pointerId)) {
                // The delta must be taken before the position is overwritten: from (100, 50) to
                // (110, 50) it is (10, 0).
                state->data.delta = event.position - state->data.position;
                state->data.position = event.position;
                Release(*state, event.position, event.type == PointerEvent::Type::Up);
            }
            break;
    }
}

Graphic* EventSystem::RaycastGraphic(Vector2 screen) const {
    Graphic* best = nullptr;
    const Canvas* bestCanvas = nullptr;
    for (const Canvas* canvas : Canvas::Enabled()) {
        // The enabled list is in enabling order, not drawing order, so the best hit so far is
        // compared with each canvas. A canvas that does not draw over it is skipped without
        // walking its tree. A canvas that was not hit never becomes `bestCanvas`, so it hides
        // nothing below it.
        if (bestCanvas && !canvas->DrawsOver(*bestCanvas)) continue;
        if (Graphic* hit = canvas->Raycast(screen)) {
            best = hit;
            bestCanvas = canvas;
        }
    }
    return best;
}

GameObject* EventSystem::Raycast(Vector2 screen) const {
    Graphic* graphic = RaycastGraphic(screen);
    return graphic ? &graphic->gameObject() : nullptr;
}

// Slots that are not pressed are skipped, since a free slot still holds a pointer id in its data.
EventSystem::PointerState* EventSystem::Find(int pointerId) {
    for (PointerState& state : _pointers)
        if (state.pressed && state.data.pointerId == pointerId) return &state;
    return nullptr;
}

const EventSystem::PointerState* EventSystem::Find(int pointerId) const {
    for (const PointerState& state : _pointers)
        if (state.pressed && state.data.pointerId == pointerId) return &state;
    return nullptr;
}

// Looks for the pointer's own slot first, so one id never holds two. Otherwise it gives the first
// free slot, or nullptr when all 16 are pressed. The caller has to mark the slot as pressed.
EventSystem::PointerState* EventSystem::Claim(int pointerId) {
    if (PointerState* state = Find(pointerId)) return state;
    for (PointerState& state : _pointers)
        if (!state.pressed) return &state;
    return nullptr;
}

bool EventSystem::IsPointerPressed(int pointerId) const { return Find(pointerId) != nullptr; }

GameObject* EventSystem::PressedObject(int pointerId) const {
    const PointerState* state = Find(pointerId);
    return state ? state->press : nullptr;
}

void EventSystem::Down(const PointerEvent& event) {
    PointerState* state = Claim(event.pointerId);
    if (!state) {
        // The warning appears once in the lifetime of this event system, however many presses are
        // dropped.
        if (!_warnedFull)
            Log::Warning("UI: more than {} pointers pressed at once; extra presses are ignored",
                         kMaxPointers);
        _warnedFull = true;
        return;
    }
    // A second down without an up in between (a lost event): finish the first press without a click.
    if (state->pressed) Release(*state, state->data.position, false);

    *state = PointerState{};
    // Set before the hit test, so a press over nothing still counts as pressed. IsPointerPressed
    // is then true while PressedObject is nullptr, and later moves and the release reach no
    // handler.
    state->pressed = true;
    PointerEventData& data = state->data;
    data.pointerId = event.pointerId;
    data.position = event.position;
    data.pressPosition = event.position;

    GameObject* hit = Raycast(event.position);
    // Under a group that is not interactable the widget stops the pointer but hears nothing.
    if (!hit || !CanvasGroup::InteractableInParents(*hit)) return;
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // The drag target is searched for separately from the press, so the two may differ: a button
    // can take the press while a parent that handles drags takes the movement.
    state->drag = FindHandler<IDragHandler>(hit);
    data.pointerDrag = state->drag;
    if (press) {
        // The press is stored before the handler runs. If the handler deactivates the object,
        // Forget finds it in the slot and clears it.
        state->press = press;
        data.pointerPress = press;
        Execute(press, &IPointerDownHandler::OnPointerDown, data);
    } else {
        state->press = FindHandler<IPointerClickHandler>(hit);
        data.pointerPress = state->press;
    }
}

void EventSystem::Move(const PointerEvent& event) {
    PointerState* state = Find(event.pointerId);
    if (!state) return;
    PointerEventData& data = state->data;
    const Vector2 delta = event.position - data.position;
    // A move that changes nothing sends no event and does not start a drag. There is no minimum
    // distance: the first real movement begins one.
    if (delta == Vector2::Zero()) return;
    data.delta = delta;
    data.position = event.position;
    // Position and delta are already updated here, so they stay current for the release even
    // without a drag target. `dragging` stays false in that case, so no end-drag follows.
    if (!state->drag) return;
    if (!data.dragging) {
        data.dragging = true;
        Execute(state->drag, &IBeginDragHandler::OnBeginDrag, data);
    }
    // The begin-drag handler may have deactivated the drag target.
    if (state->drag) Execute(state->drag, &IDragHandler::OnDrag, data);
}

// The order is pointer-up, click, end-drag. Each step tests the slot's pointers afresh, because
// the handler before it may have led Forget to clear them. Having dragged does not rule out a
// click.
void EventSystem::Release(PointerState& state, Vector2 position, bool click) {
    PointerEventData& data = state.data;
    if (state.press) Execute(state.press, &IPointerUpHandler::OnPointerUp, data);
    if (click && state.press) {
        // The pointer-up handler may have moved things; look again at what is under the pointer now.
        GameObject* over = Raycast(position);
        GameObject* clickHandler = over ? FindHandler<IPointerClickHandler>(over) : nullptr;
        // Handlers are compared, not the graphics hit: pressing a button's background and letting
        // go over a label inside it still clicks, as both lead up to the same button.
        if (clickHandler && clickHandler == state.press)
            Execute(state.press, &IPointerClickHandler::OnPointerClick, data);
    }
    if (data.dragging && state.drag) Execute(state.drag, &IEndDragHandler::OnEndDrag, data);
    // Frees the slot for the next press, so handlers still see the pointer as pressed during all
    // the calls above.
    state = PointerState{};
}

// Deactivating or destroying an object takes its whole subtree along, so targets below it are
// dropped too. The slot's pointers and their copies in the event data are cleared together. The
// slot itself stays pressed until the pointer's up or cancel arrives.
void EventSystem::Forget(GameObject& object) {
    for (PointerState& state : _pointers) {
        if (!state.pressed) continue;
        if (state.press && IsSelfOrBelow(state.press, object))
            state.press = state.data.pointerPress = nullptr;
        if (state.drag && IsSelfOrBelow(state.drag, object)) state.drag = state.data.pointerDrag = nullptr;
    }
}

void EventSystem::OnObjectDeactivated(GameObject& object) { Forget(object); }

void EventSystem::OnObjectDestroyed(GameObject& object) { Forget(object); }

}  // namespace engine
