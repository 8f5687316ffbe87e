// The input action-map reader on any text: it never crashes, and an asset it builds is whole: every
// map belongs to it, every action is found again by its map and name, and the maps switch on and off.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputActions.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto asset = engine::InputActionAsset::FromJson(text);
    if (!asset) return 0;

    size_t actions = 0;
    for (engine::InputActionMap* map : asset->actionMaps()) {
        KF_FUZZ_CHECK(map != nullptr, "no empty map slot");
        KF_FUZZ_CHECK(&map->asset() == asset.get(), "a map belongs to the asset that read it");
        for (engine::InputAction* action : map->actions()) {
            KF_FUZZ_CHECK(action != nullptr, "no empty action slot");
            KF_FUZZ_CHECK(map->FindAction(action->name()) != nullptr,
                          "an action is found in its map by its name");
            ++actions;
        }
    }
    size_t listed = 0;
    for ([[maybe_unused]] engine::InputAction* action : *asset) ++listed;
    KF_FUZZ_CHECK(listed == actions, "the asset lists every action of every map");

    asset->Enable();
    asset->Disable();
    return 0;
}
