#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's table of named physics layers. A scene object's `layer` is an index 0..31; a layer
// mask is a plain int whose bit n stands for layer n.
//
// Built in: "Default" = 0, "TransparentFX" = 1, "Ignore Raycast" = 2, "UI" = 5. Project layers are
// added with Define and take the first free index from 8 on, like user layers usually do.
class Layers {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr int kFirstUserLayer = 8;
    static constexpr int kAllLayers = ~0;

    // Index of the named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of the layer, or an empty string for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // Mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Mask with only the bit of one layer index (0 for an out-of-range index).
    static int MaskOf(int layer);
    // Adds a project layer and returns its index. Defining a name that exists returns its index
    // unchanged, so start-up code may run more than once. An empty name or a full table logs an
    // error and returns -1.
    static int Define(std::string_view name);
};

}  // namespace engine
