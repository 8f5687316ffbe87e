#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/input/InputActions.h"

namespace kitefight {

// Typed access to the game's input actions: the action map text below, built into an action
// collection, with the map "Gameplay" and its one action "Move" (the two-dimensional move vector
// from the gamepad's left stick, which the on-screen stick also writes, or from W/A/S/D and the
// arrow keys).
class GameInput {
public:
    // One map, one action, fourteen bindings; no control schemes, so no binding is limited to a
    // device. The arrow keys are further parts of the keyboard composite, so an arrow and a letter
    // held together mix like two letters (W with the right arrow is the diagonal).
    static constexpr std::string_view kActionMapJson = R"json({
    "name": "GameInput",
    "maps": [
        {
            "name": "Gameplay",
            "id": "1db1f279-4769-4ae7-a6bc-79b52656f059",
            "actions": [
                {
                    "name": "Move",
                    "type": "Value",
                    "id": "34b27f31-0878-4a40-86f2-7144b2358dd0",
                    "expectedControlType": "Vector2",
                    "processors": "",
                    "interactions": "",
                    "initialStateCheck": true
                }
            ],
            "bindings": [
                {
                    "name": "Gamepad Left Stick",
                    "id": "64ceb433-8f7e-4225-8474-872ed9bad90d",
                    "path": "2DVector(mode=2)",
                    "interactions": "",
                    "processors": "NormalizeVector2",
                    "groups": "",
                    "action": "Move",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "f6d010bb-d402-4cb1-9811-460ccdc83f83",
                    "path": "<Gamepad>/leftStick/up",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "ef3eb20d-65cc-4e14-b082-db1cb1d0cda4",
                    "path": "<Gamepad>/leftStick/down",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "3dfbc3e6-2ec6-4b17-9d55-aa57f78e5c94",
                    "path": "<Gamepad>/leftStick/left",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "4e14a605-bf38-4635-b1e3-3aa25c3dbe8b",
                    "path": "<Gamepad>/leftStick/right",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "Keyboard",
                    "id": "83003f25-064f-4589-afe2-c3e551ed5dfb",
                    "path": "2DVector",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": true,
                    "isPartOfComposite": false
                },
                {
                    "name": "up",
                    "id": "36641f34-4b01-491d-8f73-6eb0abd291f2",
                    "path": "<Keyboard>/w",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "50176742-6ddb-4c02-9346-50be0255a0d0",
                    "path": "<Keyboard>/s",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "4f11306b-41f2-4adc-9067-9b545885bc61",
                    "path": "<Keyboard>/a",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "298a6935-fc6a-4896-9681-df45aef4fcdc",
                    "path": "<Keyboard>/d",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "up",
                    "id": "a5c6f61c-a5f8-4819-bc98-2e77f84bb94b",
                    "path": "<Keyboard>/upArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "down",
                    "id": "bab02fed-a377-4c10-a1d8-16347039aa3c",
                    "path": "<Keyboard>/downArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "left",
                    "id": "c59af671-b3cf-42f3-b3da-ce13a5b38f90",
                    "path": "<Keyboard>/leftArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                },
                {
                    "name": "right",
                    "id": "04c4c384-2737-46d8-b517-f6000137a6a3",
                    "path": "<Keyboard>/rightArrow",
                    "interactions": "",
                    "processors": "",
                    "groups": "",
                    "action": "Move",
                    "isComposite": false,
                    "isPartOfComposite": true
                }
            ]
        }
    ],
    "controlSchemes": []
})json";

    // Receives the Gameplay map's notifications.
    class IGameplayActions {
    public:
        virtual ~IGameplayActions() = default;
        // Called on started, performed and canceled of "Move"; the context gives the value.
        virtual void OnMove(const engine::InputAction::CallbackContext& context) = 0;
    };

    // A view on the Gameplay map of one wrapper; cheap to copy.
    class GameplayActions {
    public:
        explicit GameplayActions(GameInput& wrapper) : m_Wrapper(&wrapper) {}

        engine::InputAction* Move() const { return m_Wrapper->m_Gameplay_Move; }
        engine::InputActionMap* Get() const { return m_Wrapper->m_Gameplay; }
        // Switch the whole map on or off; each may be called in either state.
        void Enable();
        void Disable();
        bool enabled() const;

        // Registers the receiver's OnMove on started, performed and canceled of "Move". A null
        // receiver, or one already registered, changes nothing.
        void AddCallbacks(IGameplayActions* instance);
        // Unregisters every receiver, then registers this one: a receiver set twice is registered
        // once.
        void SetCallbacks(IGameplayActions* instance);

    private:
        // Takes the receiver's OnMove off the action; the receiver list is left as it is.
        void UnregisterCallbacks(IGameplayActions* instance);

        GameInput* m_Wrapper;
    };

    // Builds the collection from kActionMapJson.
    GameInput();
    // Builds the collection from another action map text. Should it lack the map "Gameplay" or its
    // action "Move", the failure is logged as an error and the wrapper delivers no input.
    explicit GameInput(std::string_view actionMapText);
    ~GameInput();
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    // nullptr once disposed, or when the text could not be built.
    engine::InputActionAsset* asset() const { return _asset.get(); }
    GameplayActions Gameplay() { return GameplayActions(*this); }

    // Every action of the collection.
    engine::InputActionAsset::const_iterator begin() const;
    engine::InputActionAsset::const_iterator end() const;

    // Destroys the collection; the wrapper delivers no input afterwards.
    void Dispose();

private:
    std::unique_ptr<engine::InputActionAsset> _asset;
    engine::InputActionMap* m_Gameplay = nullptr;
    std::vector<IGameplayActions*> m_GameplayActionsCallbackInterfaces;
    engine::InputAction* m_Gameplay_Move = nullptr;
};

}  // namespace kitefight
