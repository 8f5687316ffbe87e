/*
 * Keeps one process-wide array of layer names and converts between names, indices and bit masks.
 * Lookups scan the array from index 0, Define fills its free slots, and an empty string marks a
 * slot as free.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::array<std::string, Layers::kMaxLayers>& Table() {
    // Built on the first call, so static initialisers in other files can use it too.
    static std::array<std::string, Layers::kMaxLayers> table = [] {
        std::array<std::string, Layers::kMaxLayers> names{};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[5] = "UI";
        return names;
    }();
    return table;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    const auto& table = Table();
    for (int i = 0; i < kMaxLayers; ++i)
        if (table[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return {};
    return Table()[layer];
}

int Layers::MaskOf(int layer) {
    if (layer < 0 || layer >= kMaxLayers) return 0;
    // The unsigned shift keeps layer 31 defined; its mask is a negative int with only bit 31 set.
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) mask |= MaskOf(NameToLayer(name));
    return mask;
}

int Layers::Define(std::string_view name) {
    if (name.empty()) {
        Log::Error("Cannot define a layer without a name");
        return -1;
    }
    if (int existing = NameToLayer(name); existing >= 0) return existing;
    auto& table = Table();
    for (int i = kFirstUserLayer; i < kMaxLayers; ++i) {
        if (table[i].empty()) {
            table[i] = std::string(name);
            return i;
        }
    }
    Log::Error("Cannot define layer \"{}\": all {} layers are in use", name, kMaxLayers);
    return -1;
}

}  // namespace engine
