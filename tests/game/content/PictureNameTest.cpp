/*
 * Checks that a picture asked for without a name gets one built from its painter and inputs, so
 * equal requests meet in the registry and different ones stay apart. The first test compares the
 * sprites that come back; the second also compares the results of PictureName itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/content/pictures/PictureName.h"

namespace kitefight {
namespace {

using engine::Color;
namespace P = Pictures;

TEST(PictureName, EqualRequestsShareOnePictureAndAnyDifferentInputGetsItsOwn) {
    engine::AssetRegistry registry;
    const Color fill{0.1f, 0.2f, 0.3f, 1.f};
    const Color border{1.f, 0.8f, 0.2f, 1.f};
    engine::Sprite* panel = P::Panel(registry, 320, 120, 36.f, fill, border, 5.f);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(P::Panel(registry, 320, 120, 36.f, fill, border, 5.f), panel);

    // Each input changed on its own, by as little as a float allows where it is a float.
    const float a = 0.1f;
    // About 7.5e-9 above 0.1f: printed to six decimals both read 0.100000, so a name built from
    // rounded text would merge the two pictures.
    const float nextA = std::nextafter(a, 1.f);
    const std::vector<engine::Sprite*> others = {
        P::Panel(registry, 321, 120, 36.f, fill, border, 5.f),
        P::Panel(registry, 320, 121, 36.f, fill, border, 5.f),
        P::Panel(registry, 320, 120, 37.f, fill, border, 5.f),
        P::Panel(registry, 320, 120, 36.f, Color{nextA, 0.2f, 0.3f, 1.f}, border, 5.f),
        P::Panel(registry, 320, 120, 36.f, fill, Color{1.f, 0.8f, 0.2f, 0.5f}, 5.f),
        P::Panel(registry, 320, 120, 36.f, fill, border, 4.f),
        // The two colours swapped: the same numbers in another order.
        P::Panel(registry, 320, 120, 36.f, border, fill, 5.f),
    };
    for (size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(others[i], nullptr);
        EXPECT_NE(others[i], panel);
        // Comparing with the earlier ones too catches two inputs that are mixed up with each
        // other.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(others[i], others[j]);
    }
}

TEST(PictureName, PaintersOfTheSameSizesNeverShareAName) {
    engine::AssetRegistry registry;
    EXPECT_NE(P::ProgressBarFrame(registry, 96, 96), P::JoystickBase(registry, 96));
    EXPECT_NE(P::IconPicture(registry, P::Icon::Play, 96), P::IconPicture(registry, P::Icon::Pause, 96));
    // Run together without a separator, both would end in 123.
    EXPECT_NE(P::PictureName("Panel", 12, 3), P::PictureName("Panel", 1, 23));
    // A comma inside one text must not read as the border between two.
    EXPECT_NE(P::PictureName("Label", "a,b"), P::PictureName("Label", "a", "b"));
    EXPECT_EQ(P::PictureName("Icon", P::Icon::Hand, 160, Color::White()),
              P::PictureName("Icon", P::Icon::Hand, 160, Color{1.f, 1.f, 1.f, 1.f}));
}

}  // namespace
}  // namespace kitefight
