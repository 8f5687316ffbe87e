/*
 * Checks the mapping between layer names, indices from 0 to 31 and bit masks. Some names have
 * fixed indices, others get a user index when first defined, and a mask joins the bits of several
 * names. Unknown names and indices out of range give -1, an empty name or an empty mask.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace {

TEST(LayersTest, BuiltInLayersHaveTheirUsualIndices) {
    struct Case {
        const char* name;
        int layer;
    };
    for (const Case& c :
         {Case{"Default", 0}, Case{"TransparentFX", 1}, Case{"Ignore Raycast", 2}, Case{"UI", 5}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer);
        EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
    }
    EXPECT_EQ(Layers::NameToLayer("No Such Layer"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
}

TEST(LayersTest, DefineIsIdempotentAndUsesUserIndices) {
    const int layer = Layers::Define("LayersTestKites");
    // Only the range is checked, since the exact index depends on which layers were defined
    // before.
    EXPECT_GE(layer, Layers::kFirstUserLayer);
    EXPECT_LT(layer, Layers::kMaxLayers);
    EXPECT_EQ(Layers::Define("LayersTestKites"), layer);
    EXPECT_EQ(Layers::NameToLayer("LayersTestKites"), layer);
    EXPECT_EQ(Layers::LayerToName(layer), "LayersTestKites");
    // Defining a built-in name returns its fixed index and takes no user index.
    EXPECT_EQ(Layers::Define("UI"), 5);
}

TEST(LayersTest, MaskHasOneBitPerKnownName) {
    const int kites = Layers::Define("LayersTestMask");
    // Bit 0 for Default and bit 5 for UI: 1 + 32 = 0b100001.
    EXPECT_EQ(Layers::GetMask({"Default", "UI"}), 0b100001);
    EXPECT_EQ(Layers::GetMask({"LayersTestMask", "Unknown"}), 1 << kites);
    EXPECT_EQ(Layers::GetMask({}), 0);
    // Layer 31 occupies the sign bit, so its mask is a negative int. Index 32 needs its own
    // answer, because shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ(Layers::MaskOf(31), static_cast<int>(0x80000000u));
    EXPECT_EQ(Layers::MaskOf(32), 0);
}

TEST(LayersTest, EmptyNameIsRefused) {
    // Must exist before the call below to catch its message.
    CaptureSink log;
    EXPECT_EQ(Layers::Define(""), -1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot define a layer without a name"), 1);
}

}  // namespace
}  // namespace engine
