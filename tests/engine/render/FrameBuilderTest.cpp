/*
 * Builds small scenes and checks the draw list that FrameBuilder makes from them. A build takes
 * the main camera, puts the sky or background first, then the ground, then the visible renderers
 * from back to front, and the overlays last. Renderers out of view are skipped before their quads
 * are collected, and quads crossing the near plane are cut. The builder also keeps clipped quads
 * of unchanged backdrops and ground between builds, so the later tests compare its output with
 * that of a new builder after each kind of change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/FrameBuilder.h"
#include "engine/render/QuadRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::ColorNear;
using rendertest::RenderSceneTest;

class FrameBuilderTest : public RenderSceneTest {
protected:
    // A gradient sky has its own texture, so the sky is always a command of its own.
    void SetUp() override {
        // The base fixture is set up first because AddMaterial below relies on it.
        RenderSceneTest::SetUp();
        RenderSettings::skybox = &AddMaterial(Color::White(), Color::Blue());
    }
    // Textures of the triangle commands after the sky, in drawing order.
    std::vector<const Texture*> WorldTextures() const {
        // Starts at 1 to pass over the sky command. Neighbouring quads with the same texture share
        // a command, so an entry stands for a run of quads and not for a single one.
        std::vector<const Texture*> textures;
        for (size_t i = 1; i < list.commands().size(); ++i)
            if (list.commands()[i].kind == DrawCommand::Kind::Triangles)
                textures.push_back(list.commands()[i].texture);
        return textures;
    }
    // The same builder and list serve every build of a test. Each build replaces the list's
    // contents, while the builder may carry work over from one build to the next.
    FrameBuilder builder;
    DrawList list;
};

TEST_F(FrameBuilderTest, SkyGradientFillsTheFrameFromSecondaryColourAtTheTopToColourAtTheBottom) {
    AddCamera();
    Material& sky = AddMaterial(Color{0.9f, 0.8f, 0.6f, 1.f}, Color{0.1f, 0.3f, 0.8f, 1.f});
    RenderSettings::skybox = &sky;
    builder.Build(list);
    ASSERT_FALSE(list.commands().empty());
    const DrawCommand& first = list.commands()[0];
    ASSERT_NE(first.texture, nullptr);
    // Vertex 0 is the top left corner and vertex 2 the bottom right, so together they show that
    // the sky covers the whole frame.
    EXPECT_EQ(list.vertices()[first.firstVertex].position, (Vector2{0.f, 0.f}));
    EXPECT_EQ(list.vertices()[first.firstVertex + 2].position, (Vector2{1920.f, 1080.f}));
    const Texture& gradient = *first.texture;
    EXPECT_TRUE(ColorNear(sky.secondaryColor, gradient.GetPixel(0, 0), 0.01f));
    EXPECT_TRUE(ColorNear(sky.color, gradient.GetPixel(0, gradient.height() - 1), 0.01f));

    // Repainted only when the material changes.
    const uint32_t version = gradient.version();
    builder.Build(list);
    EXPECT_EQ(gradient.version(), version);
    // A plain field write with no call to the builder, so the builder has to notice the new colour
    // by itself at the next build.
    sky.color = Color::Red();
    builder.Build(list);
    EXPECT_NE(gradient.version(), version);
    EXPECT_TRUE(ColorNear(Color::Red(), gradient.GetPixel(0, gradient.height() - 1), 0.01f));
}

TEST_F(FrameBuilderTest, SkyWithATextureShowsItAndNoSkyShowsTheCameraBackground) {
    // Removes the fixture's gradient sky so that the background colour can show.
    RenderSettings::skybox = nullptr;
    Camera& camera = AddCamera();
    camera.backgroundColor = Color::Magenta();
    builder.Build(list);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, nullptr);
    EXPECT_EQ(list.vertices()[0].color, Color::Magenta());

    Texture picture(8, 4);
    Material& sky = AddMaterial(Color::Red());
    sky.mainTexture = &picture;
    RenderSettings::skybox = &sky;
    builder.Build(list);
    EXPECT_EQ(list.commands()[0].texture, &picture);
    // The material is red but the vertices are white: a sky picture is shown untinted.
    EXPECT_EQ(list.vertices()[0].color, Color::White());
}

// The depths and orders run in parallel, one entry for each sprite, and must be of equal length.
struct SortCase {
    const char* name;
    std::vector<float> depths;
    std::vector<int> orders;
    std::vector<int> expectedDrawOrder;  // indices into depths
};

class FrameBuilderSortTest : public FrameBuilderTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(FrameBuilderSortTest, BackToFrontByDepthThenSortingOrderThenEnableOrder) {
    AddCamera();
    const SortCase& c = GetParam();
    std::vector<const Texture*> textures;
    for (size_t i = 0; i < c.depths.size(); ++i) {
        Sprite& sprite = SolidSprite(Color::White(), 10, 10);
        // The textures identify the sprites in the finished list, which is how the drawing order
        // is read back.
        textures.push_back(sprite.texture);
        // Sprites are enabled in the order they are created, so their index is also the final
        // tie-breaker.
        AddSprite("S" + std::to_string(i), {0.f, 0.f, c.depths[i]}, &sprite, c.orders[i]);
    }
    builder.Build(list);
    std::vector<const Texture*> expected;
    for (int index : c.expectedDrawOrder) expected.push_back(textures[static_cast<size_t>(index)]);
    EXPECT_EQ(WorldTextures(), expected);
}

// In FarthestFirst the depths 5, 20, 10 are drawn as indices 1, 2, 0. In DepthBeatsSortingOrder
// the sprite at 20 goes first although its order, 10, is the higher one. At equal depth the orders
// 3, -1, 0 give 1, 2, 0, so a higher order ends up in front.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameBuilderSortTest,
    ::testing::Values(SortCase{"FarthestFirst", {5.f, 20.f, 10.f}, {0, 0, 0}, {1, 2, 0}},
                      SortCase{"DepthBeatsSortingOrder", {5.f, 20.f}, {-10, 10}, {1, 0}},
                      SortCase{"SameDepthLowerOrderFirst", {8.f, 8.f, 8.f}, {3, -1, 0}, {1, 2, 0}},
                      SortCase{"FullTieKeepsEnableOrder", {8.f, 8.f}, {0, 0}, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts how often the frame builder asked it for its quads.
class CountingSprite : public SpriteRenderer {
public:
    // Forwards to the real sprite, so counting leaves the drawn result unchanged. The method is
    // const, hence the mutable counter.
    void Collect(const RenderView& view, RenderSink& sink) const override {
        ++collected;
        SpriteRenderer::Collect(view, sink);
    }
    mutable int collected = 0;
};

// The last three fields have defaults, so cases about an ordinary centred sprite give just a name,
// a position and the expected result.
struct CullCase {
    const char* name;
    Vector3 position;  // of a 1 x 1 sprite facing the camera at the origin (fov 60, far plane 1000)
    bool drawn;
    // A longer picture pivoted off its middle, turned about the view axis: its middle is not its
    // position, so where it reaches depends on the turn.
    float length = 1.f;
    Vector2 pivot{0.5f, 0.5f};
    float turn = 0.f;  // degrees about the camera's forward axis
};

class FrameBuilderCullTest : public FrameBuilderTest, public ::testing::WithParamInterface<CullCase> {};

// At depth 10 the view reaches 10.26 to each side and 5.77 up and down. A renderer wholly outside it
// is skipped before it emits anything, even where the clipper's guard band would have kept a piece.
TEST_P(FrameBuilderCullTest, OnlyRenderersThatCanShowReachTheDrawList) {
    AddCamera();
    const CullCase& c = GetParam();
    GameObject& object = scene->CreateObject("Sprite");
    object.transform().SetPosition(c.position);
    object.transform().SetRotation(Quaternion::Euler(0.f, 0.f, c.turn));
    CountingSprite& renderer = object.AddComponent<CountingSprite>();
    // The size is in pixels at 100 to the world unit, so a length of 4 makes a picture 400 pixels
    // and 4 units wide.
    renderer.sprite = &SolidSprite(Color::White(), static_cast<int>(c.length * 100.f));
    renderer.sprite->pivot = c.pivot;
    builder.Build(list);
    // The collect count shows that a hidden renderer was skipped early. The quad count and the
    // textures alone could not tell that from quads collected and then clipped away.
    EXPECT_EQ(renderer.collected, c.drawn ? 1 : 0);
    EXPECT_EQ(builder.lastQuadCount(), c.drawn ? 1 : 0);
    EXPECT_EQ(WorldTextures().size(), c.drawn ? 1u : 0u);
}

// Edges decide, not centres. At x = 10.6 the sprite's left edge is 10.1, inside 10.26, while at 12
// it is 11.5, outside. At y = -6.1 the top edge is -5.6, still above -5.77. The picture pinned at
// 11.5 with its pivot on the left spans 11.5 to 15.5 and is hidden; turned by 180 degrees it spans
// 7.5 to 11.5 and shows. The last case mirrors this on the left.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameBuilderCullTest,
    ::testing::Values(
        CullCase{"OnScreen", {0.f, 0.f, 10.f}, true},
        CullCase{"PartlyPastTheRightEdge", {10.6f, 0.f, 10.f}, true},
        CullCase{"PartlyBelowTheBottomEdge", {0.f, -6.1f, 10.f}, true},
        CullCase{"JustPastTheRightEdge", {12.f, 0.f, 10.f}, false},
        CullCase{"FarPastTheLeftEdge", {-40.f, 0.f, 10.f}, false},
        CullCase{"AboveTheView", {0.f, 7.f, 10.f}, false},
        CullCase{"BehindTheCamera", {0.f, 0.f, -5.f}, false},
        CullCase{"BeyondTheFarPlane", {0.f, 0.f, 1001.f}, false},
        CullCase{"TurnedCentredPictureOnScreen", {0.f, 0.f, 10.f}, true, 1.f, {0.5f, 0.5f}, 90.f},
        CullCase{"PinnedPastTheEdgeReachingAway", {11.5f, 0.f, 10.f}, false, 4.f, {0.f, 0.5f}, 0.f},
        CullCase{"PinnedPastTheEdgeTurnedBackIntoView", {11.5f, 0.f, 10.f}, true, 4.f, {0.f, 0.5f}, 180.f},
        CullCase{
            "PinnedPastTheLeftEdgeTurnedBackIntoView", {-11.5f, 0.f, 10.f}, true, 4.f, {1.f, 0.5f}, 180.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameBuilderTest, LinesAreCulledByTheirWholeLengthAndScreenWidth) {
    AddCamera();
    Material& material = AddMaterial(Color::White());
    // Testing just the end points would lose this line, as x = -50 and x = 50 both lie beyond the
    // 10.26 the view reaches at this depth.
    AddLine({-50.f, 0.f, 10.f}, {50.f, 0.f, 10.f}, 0.1f, &material);  // both ends off screen, middle on
    builder.Build(list);
    EXPECT_EQ(builder.lastQuadCount(), 1);
    // Far away a thin line is widened to its minimum screen width; culling allows for that.
    AddLine({0.f, 5.77f * 90.f + 0.05f, 900.f}, {1.f, 5.77f * 90.f + 0.05f, 900.f}, 0.01f, &material);
    builder.Build(list);
    EXPECT_EQ(builder.lastQuadCount(), 2);
    // Earlier lines stay in the scene, so the count is cumulative. This line starts at x = 30,
    // well past the right edge, and must leave it at 2.
    AddLine({30.f, 0.f, 10.f}, {40.f, 0.f, 10.f}, 0.1f, &material);
    builder.Build(list);
    EXPECT_EQ(builder.lastQuadCount(), 2) << "a line wholly to the right";
}

// A line whose points are in its object's space is culled where its object puts them, not where the
// bare points would lie.
TEST_F(FrameBuilderTest, ALineInItsObjectsSpaceIsCulledWhereItsObjectPutsIt) {
    AddCamera();
    Material& material = AddMaterial(Color::White());
    // Moved by 30, the points land at x = -31 + 30 = -1 and x = 0, at depth 10. Taken bare they
    // would lie at the camera's own depth.
    LineRenderer& brought = AddLine({-31.f, 0.f, 0.f}, {-30.f, 0.f, 0.f}, 0.1f, &material);
    brought.useWorldSpace = false;
    brought.transform().SetPosition({30.f, 0.f, 10.f});  // the points land in front of the camera
    // The opposite case: the bare points are in view, and the half turn about y takes their z from
    // 10 to -10.
    LineRenderer& turned = AddLine({0.f, 0.f, 10.f}, {1.f, 0.f, 10.f}, 0.1f, &material);
    turned.useWorldSpace = false;
    turned.transform().SetRotation(Quaternion::Euler(0.f, 180.f, 0.f));  // the points land behind it
    builder.Build(list);
    EXPECT_EQ(builder.lastQuadCount(), 1);
    turned.transform().SetRotation(Quaternion::Identity());
    brought.transform().SetPosition({0.f, 0.f, 10.f});  // now off to the left
    builder.Build(list);
    // Still one quad, but now from the other line: the turned one is back in front, and the
    // brought one lies at x = -31 to -30, outside the view.
    EXPECT_EQ(builder.lastQuadCount(), 1);
}

TEST_F(FrameBuilderTest, SpriteCornersLandWhereTheCameraProjectsThem) {
    Camera& camera = AddCamera({1.f, 2.f, -3.f}, Quaternion::Euler(10.f, 5.f, 0.f));
    Sprite& sprite = SolidSprite(Color::White(), 200, 100, 100.f);  // 2 x 1 world units
    SpriteRenderer& renderer = AddSprite("Kite", {2.f, 3.f, 12.f}, &sprite);
    renderer.transform().SetLocalScale({1.5f, 1.5f, 1.f});
    builder.Build(list);
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& quad = list.commands()[1];
    ASSERT_EQ(quad.vertexCount, 6u);
    // The 2 x 1 sprite scaled by 1.5 measures 3 x 1.5. Around its position (2, 3) that gives x
    // from 0.5 to 3.5 and y from 2.25 to 3.75.
    const Vector3 worldCorners[4] = {
        {0.5f, 3.75f, 12.f}, {3.5f, 3.75f, 12.f}, {3.5f, 2.25f, 12.f}, {0.5f, 2.25f, 12.f}};
    // A quad is two triangles, top left, top right, bottom right and then top left, bottom right,
    // bottom left. Vertices 3 and 4 repeat corners, so the bottom left one is vertex 5.
    const int vertexOfCorner[4] = {0, 1, 2, 5};
    for (int i = 0; i < 4; ++i) {
        const Vector3 expected = camera.WorldToScreenPoint(worldCorners[i]);
        const DrawVertex& v = list.vertices()[quad.firstVertex + vertexOfCorner[i]];
        EXPECT_NEAR(v.position.x, expected.x, 0.05f) << i;
        EXPECT_NEAR(v.position.y, expected.y, 0.05f) << i;
    }
}

TEST_F(FrameBuilderTest, QuadsAreCutAtTheNearPlaneAndBehindTheCameraNothingIsDrawn) {
    Camera& camera = AddCamera();
    camera.nearClipPlane = 1.f;
    // A long horizontal strip from behind the camera to far ahead, below eye level.
    QuadRenderer& strip = scene->CreateObject("Strip").AddComponent<QuadRenderer>();
    // Laid flat by the quarter turn, the strip of length 60 centred on z = 20 runs from z = -10 to
    // z = 50 at one unit below the eye.
    strip.transform().SetPosition({0.f, -1.f, 20.f});
    strip.transform().SetRotation(Quaternion::Euler(90.f, 0.f, 0.f));
    strip.size = {2.f, 60.f};
    AddSprite("Behind", {0.f, 0.f, -5.f}, &SolidSprite(Color::White()));
    builder.Build(list);

    // The strip is drawn as its grid of cells (every row reaches in front of the camera); the sprite
    // behind the camera is not drawn at all.
    EXPECT_EQ(builder.lastQuadCount(), QuadRenderer::kCells * QuadRenderer::kCells);
    // The sky and the strip; the sprite behind the camera must not add a third command.
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& cut = list.commands()[1];
    EXPECT_GE(cut.vertexCount, 6u);
    float maxY = 0.f;
    for (uint32_t i = 0; i < cut.vertexCount; ++i) {
        const Vector2 p = list.vertices()[cut.firstVertex + i].position;
        // Projection divides by depth, and the strip passes through depth 0. Without the cut at
        // the near plane, vertices could come out infinite or mirrored.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // Screen y grows downwards, so on a floor the nearest edge has the greatest y. At depth 1
        // it is about 540 + 540 / tan(30) = 1475, below the frame, which is why a vertex may lie
        // outside the screen.
        maxY = std::max(maxY, p.y);
    }
    // The nearest drawn edge is at depth 1, one unit below the eye.
    EXPECT_NEAR(maxY, camera.WorldToScreenPoint({0.f, -1.f, 1.f}).y, 0.5f);
}

TEST_F(FrameBuilderTest, GroundIsDrawnRightAfterTheSkyAndReachesTheFarPlane) {
    Camera& camera = AddCamera({0.f, 2.f, 0.f});
    camera.farClipPlane = 100.f;
    Material& grass = AddMaterial(Color::Green());
    // Added before the ground, so the ground's place right after the sky cannot come from the
    // order of creation.
    AddSprite("Near", {0.f, 2.f, 5.f}, &SolidSprite(Color::White()));
    AddGround(&grass);
    builder.Build(list);
    ASSERT_EQ(list.commands().size(), 3u);
    const DrawCommand& ground = list.commands()[1];
    EXPECT_EQ(ground.texture, nullptr);
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (uint32_t i = 0; i < ground.vertexCount; ++i) {
        const DrawVertex& v = list.vertices()[ground.firstVertex + i];
        EXPECT_EQ(v.color, Color::Green());
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // The far edge: the ground point at depth 100 seen from 2 units up.
    EXPECT_NEAR(minY, camera.WorldToScreenPoint({0.f, 0.f, 100.f}).y, 0.5f);
    // The ground has to cover the bottom and both sides. Its vertices may run past the frame, so
    // these are bounds and not exact values.
    EXPECT_GE(maxY, 1080.f);
    EXPECT_LE(minX, 0.f);
    EXPECT_GE(maxX, 1920.f);
}

TEST_F(FrameBuilderTest, OnlyEnabledRenderersOnActiveObjectsAreDrawn) {
    AddCamera();
    SpriteRenderer& sprite = AddSprite("Kite", {0.f, 0.f, 10.f}, &SolidSprite(Color::White()));
    // A line without a material still counts as a drawn quad.
    LineRenderer& line = AddLine({-1.f, 0.f, 10.f}, {1.f, 0.f, 10.f}, 0.1f, nullptr);
    struct Step {
        bool spriteEnabled, objectActive, lineEnabled;
        int quads;
    };
    // The sprite needs both its own switch and its object's, so either one alone brings the count
    // down to 1. The last step repeats the first to show that renderers come back after being off.
    for (Step step : {Step{true, true, true, 2}, Step{false, true, true, 1}, Step{true, false, true, 1},
                      Step{true, false, false, 0}, Step{true, true, true, 2}}) {
        sprite.SetEnabled(step.spriteEnabled);
        sprite.gameObject().SetActive(step.objectActive);
        line.SetEnabled(step.lineEnabled);
        builder.Build(list);
        EXPECT_EQ(builder.lastQuadCount(), step.quads);
    }
    sprite.sprite = nullptr;
    builder.Build(list);
    // The sprite renderer is still enabled but has no sprite to show, so just the line is left.
    EXPECT_EQ(builder.lastQuadCount(), 1);
}

// A backdrop that counts how often the frame builder asked it for its quads.
class CountingQuad : public QuadRenderer {
public:
    void Collect(const RenderView& view, RenderSink& sink) const override {
        // Called when the builder needs new quads; a count that stands still over several builds
        // means that the kept ones were used.
        ++collected;
        QuadRenderer::Collect(view, sink);
    }
    mutable int collected = 0;
};

// Two lists alike to the bit: the same commands over the same vertices.
::testing::AssertionResult SameLists(const DrawList& a, const DrawList& b) {
    if (a.commands().size() != b.commands().size())
        return ::testing::AssertionFailure()
               << a.commands().size() << " commands against " << b.commands().size();
    for (size_t i = 0; i < a.commands().size(); ++i) {
        const DrawCommand& x = a.commands()[i];
        const DrawCommand& y = b.commands()[i];
        // Textures are compared by address. Two builders that each paint their own gradient sky
        // would therefore differ at once. The first vertex index is not compared, as the vertices
        // are reached through it below.
        if (x.kind != y.kind || x.texture != y.texture || x.vertexCount != y.vertexCount)
            return ::testing::AssertionFailure() << "command " << i << " differs";
        for (uint32_t v = 0; v < x.vertexCount; ++v) {
            const DrawVertex& p = a.vertices()[x.firstVertex + v];
            const DrawVertex& q = b.vertices()[y.firstVertex + v];
            // Compares bytes and not values within a tolerance, so even the smallest rounding
            // difference between kept and newly clipped quads counts.
            if (std::memcmp(&p, &q, sizeof p) != 0)
                return ::testing::AssertionFailure() << "command " << i << " vertex " << v << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// A scene whose backdrop and ground have their clipped quads kept from frame to frame, with a sprite
// at the backdrop's depth so the kept quads must still sort among the others.
class FrameBuilderKeptTest : public FrameBuilderTest {
public:
    void SetUp() override {
        FrameBuilderTest::SetUp();
        // Leaves the plain background as the first command, which two builders draw alike.
        RenderSettings::skybox = nullptr;  // each builder paints a gradient sky of its own
        camera = &AddCamera({0.f, 2.f, 0.f});
        groundMaterial = &AddMaterial(Color{0.3f, 0.6f, 0.2f, 1.f});
        ground = &AddGround(groundMaterial);
        holder = &scene->CreateObject("Holder");
        // The depth of 30 comes from the parent, so that changes to the holder reach the backdrop
        // without touching its own transform.
        holder->transform().SetPosition({0.f, 0.f, 30.f});
        GameObject& object = scene->CreateObject("Backdrop");
        object.transform().SetParent(&holder->transform(), false);
        backdropMaterial = &AddMaterial(Color::White());
        // A texture of its own lets a later case take it away and see the difference.
        backdropMaterial->mainTexture = SolidSprite(Color::White()).texture;
        backdrop = &object.AddComponent<CountingQuad>();
        backdrop->size = {80.f, 30.f};
        backdrop->pivot = {0.5f, 0.f};
        backdrop->material = backdropMaterial;
        // Enabled after the backdrop and with the same depth and order, so the tie puts the sprite
        // in front.
        sprite = &AddSprite("Kite", {0.f, 3.f, 30.f}, &SolidSprite(Color::Red()));
    }
    // The change functions of the cases are lambdas outside the class, so they reach the scene
    // through these public methods and fields.
    Camera& AddCameraAt(Vector3 position) { return AddCamera(position); }
    void Tick() { world.Tick(1.0 / 60.0); }
    Scene& Live() { return *scene; }

    CountingQuad* backdrop = nullptr;
    GameObject* holder = nullptr;
    Material* backdropMaterial = nullptr;
    GroundRenderer* ground = nullptr;
    Material* groundMaterial = nullptr;
    SpriteRenderer* sprite = nullptr;
    Camera* camera = nullptr;
};

TEST_F(FrameBuilderKeptTest, AnUnchangedBackdropIsClippedOnceAndDrawnTheSameEveryFrame) {
    builder.Build(list);
    const int quads = builder.lastQuadCount();
    // The backdrop gives its full grid of cells; the other 2 quads are the ground and the sprite.
    EXPECT_EQ(quads, QuadRenderer::kCells * QuadRenderer::kCells + 2);
    // A copy, because the next build overwrites the list.
    DrawList first = list;
    for (int frame = 0; frame < 3; ++frame) {
        builder.Build(list);
        EXPECT_TRUE(SameLists(list, first));
        EXPECT_EQ(builder.lastQuadCount(), quads);
    }
    // One collection over four builds: the first did the work and the other three reused it.
    EXPECT_EQ(backdrop->collected, 1);
}

// The change is a plain function pointer, which a lambda without captures converts to. It
// therefore works on nothing but the fixture it is given.
struct KeptCase {
    const char* name;
    void (*change)(FrameBuilderKeptTest& scene);
};

class FrameBuilderKeptChangeTest : public FrameBuilderKeptTest,
                                   public ::testing::WithParamInterface<KeptCase> {};

// After any change of what the kept quads were worked out from, the frame is the one a builder that
// keeps nothing draws, and it is not the frame before the change.
TEST_P(FrameBuilderKeptChangeTest, AChangeShowsAsAFreshBuilderDrawsIt) {
    // The first build works out the quads to keep and the second already draws from them, so the
    // change meets a builder that is reusing its work.
    builder.Build(list);
    builder.Build(list);
    const DrawList before = list;
    GetParam().change(*this);
    builder.Build(list);
    // Has nothing kept, so its list is the reference for the changed scene.
    FrameBuilder fresh;
    DrawList expected;
    fresh.Build(expected);
    EXPECT_TRUE(SameLists(list, expected));
    EXPECT_EQ(builder.lastQuadCount(), fresh.lastQuadCount());
    // Guards the test itself: a change with no visible effect would let stale quads pass the
    // comparison above.
    EXPECT_FALSE(SameLists(list, before));
    // And the frame after it is kept again, still the same.
    builder.Build(list);
    EXPECT_TRUE(SameLists(list, expected));
}

using KeptScene = FrameBuilderKeptTest;
// Each case alters one input of the kept quads: the backdrop's transform or a parent's, its
// fields, its material, its place in the order, the ground, or the camera. Many are direct writes
// to public fields, which no setter can report. A new input to the clipped quads needs a case
// here, and its change must be visible in the frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameBuilderKeptChangeTest,
    ::testing::Values(
        KeptCase{"BackdropMoves",
                 [](KeptScene& s) {
                     s.backdrop->transform().SetLocalPosition({3.f, 0.f, 0.f});
                 }},
        KeptCase{"ItsParentMoves",
                 [](KeptScene& s) {
                     // The backdrop's local position stays the same, so comparing local values
                     // alone would miss this.
                     s.holder->transform().SetPosition({0.f, 0.f, 50.f});
                 }},
        KeptCase{"ItsParentTurns",
                 [](KeptScene& s) { s.holder->transform().SetRotation(Quaternion::Euler(0.f, 20.f, 0.f)); }},
        KeptCase{"ItsParentGrows",
                 [](KeptScene& s) {
                     s.holder->transform().SetLocalScale({0.5f, 2.f, 1.f});
                 }},
        KeptCase{"ItIsReparented",
                 [](KeptScene& s) { s.backdrop->transform().SetParent(&s.sprite->transform(), false); }},
        KeptCase{"ItsSize",
                 [](KeptScene& s) {
                     s.backdrop->size = {20.f, 10.f};
                 }},
        KeptCase{"ItsPivot",
                 [](KeptScene& s) {
                     // Moves the pivot from the middle of the bottom edge to the middle of the
                     // left one, so the same size now covers a different area.
                     s.backdrop->pivot = {0.f, 0.5f};
                 }},
        KeptCase{"ItsUvRect",
                 [](KeptScene& s) {
                     // The texture is one flat colour, so the picture would look the same; the
                     // comparison sees the change in the uv values of the vertices.
                     s.backdrop->uvRect = Rect{0.f, 0.f, 0.5f, 1.f};
                 }},
        KeptCase{"ItsColour",
                 [](KeptScene& s) {
                     s.backdrop->color = Color{1.f, 1.f, 1.f, 0.5f};
                 }},
        KeptCase{"ItsMaterialColour", [](KeptScene& s) { s.backdropMaterial->color = Color::Blue(); }},
        KeptCase{"ItsMaterialTexture", [](KeptScene& s) { s.backdropMaterial->mainTexture = nullptr; }},
        KeptCase{"ItsSortingOrderAgainstASpriteAtItsDepth",
                 [](KeptScene& s) { s.backdrop->sortingOrder = 5; }},
        KeptCase{"ItIsDisabled", [](KeptScene& s) { s.backdrop->SetEnabled(false); }},
        KeptCase{"ItsObjectIsDeactivated", [](KeptScene& s) { s.holder->SetActive(false); }},
        KeptCase{"ItIsEnabledAgainAfterTheSprite",  // now drawn after the sprite on a tie
                 [](KeptScene& s) {
                     // Afterwards the backdrop has the same fields as before and differs just in
                     // its place in the enable order. The quads themselves may be reused, but not
                     // their old position among the others.
                     s.backdrop->SetEnabled(false);
                     s.backdrop->SetEnabled(true);
                 }},
        KeptCase{"ItIsDestroyedAndAnotherTakesItsPlace",
                 [](KeptScene& s) {
                     // A new component can be given the memory of a destroyed one, so an address
                     // alone does not identify whose quads were kept. The fixture's holder must
                     // not be used after this.
                     Destroy(*s.holder);
                     s.Tick();
                     GameObject& object = s.Live().CreateObject("Other");
                     object.transform().SetPosition({0.f, 0.f, 30.f});
                     auto& other = object.AddComponent<QuadRenderer>();
                     other.size = {10.f, 10.f};
                 }},
        KeptCase{"GroundMoves",
                 [](KeptScene& s) {
                     // Lowers the ground by 1, so the eye is 3 units above it where it was 2.
                     s.ground->transform().SetPosition({0.f, -1.f, 0.f});
                 }},
        KeptCase{"GroundColour", [](KeptScene& s) { s.groundMaterial->color = Color::Yellow(); }},
        KeptCase{"GroundLosesItsMaterial", [](KeptScene& s) { s.ground->material = nullptr; }},
        KeptCase{"CameraMoves",
                 [](KeptScene& s) {
                     s.camera->transform().SetPosition({1.f, 2.f, 0.f});
                 }},
        KeptCase{"CameraTurns",
                 [](KeptScene& s) { s.camera->transform().SetRotation(Quaternion::Euler(-10.f, 0.f, 0.f)); }},
        KeptCase{"FieldOfView", [](KeptScene& s) { s.camera->fieldOfView = 40.f; }},
        KeptCase{"FarPlaneCutsTheBackdrop", [](KeptScene& s) { s.camera->farClipPlane = 29.f; }},
        KeptCase{"NearPlane", [](KeptScene& s) { s.camera->nearClipPlane = 2.f; }},
        KeptCase{"AnotherCameraTakesOver",
                 [](KeptScene& s) {
                     // The main camera is the first enabled one, so the old camera has to be
                     // switched off before the new one can take over.
                     s.camera->SetEnabled(false);
                     s.AddCameraAt({0.f, 5.f, -5.f});
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

class TaggedOverlay : public OverlayDrawer {
public:
    TaggedOverlay(int order, float tag) : _order(order), _tag(tag) {}
    int overlayOrder() const override { return _order; }
    // The tag becomes the x of the rectangle, so each overlay can be recognised in the vertices
    // even after the rectangles merge into one command.
    void DrawOverlay(DrawList& list) override { list.AddRect(Rect{_tag, 0.f, 1.f, 1.f}, Color::White()); }

private:
    int _order;
    float _tag;
};

TEST_F(FrameBuilderTest, OverlaysComeAfterTheWorldInAscendingOrder) {
    AddCamera();
    AddSprite("Kite", {0.f, 0.f, 10.f}, &SolidSprite(Color::White()));
    // Tags are numbered in the expected drawing order, while registration runs late, early, tie,
    // middle. The two overlays of order 5 keep their registration order, which gives 3 before 4.
    TaggedOverlay late(5, 3.f), early(-1, 1.f), tie(5, 4.f), middle(0, 2.f);
    for (TaggedOverlay* overlay : {&late, &early, &tie, &middle}) OverlayDrawer::Register(overlay);
    builder.Build(list);
    // Done before any fatal check, since an early return would leave the registry pointing at
    // overlays that no longer exist.
    for (TaggedOverlay* overlay : {&late, &early, &tie, &middle}) OverlayDrawer::Unregister(overlay);

    // Sky and sprite, then the four overlay rectangles (flat colour ones merge into one command).
    const auto& vertices = list.vertices();
    ASSERT_EQ(vertices.size(), 6u * 6u);
    std::vector<float> tags;
    // The first 12 vertices belong to the sky and the sprite. From there each step of 6 reaches
    // the top left corner of the next overlay's rectangle.
    for (size_t i = 12; i < vertices.size(); i += 6) tags.push_back(vertices[i].position.x);
    EXPECT_EQ(tags, (std::vector<float>{1.f, 2.f, 3.f, 4.f}));
}

TEST_F(FrameBuilderTest, LineIsACameraFacingStripOfItsWorldWidthInTheMaterialColour) {
    Camera& camera = AddCamera();
    Material& reel = AddMaterial(Color{1.f, 0.5f, 0.f, 1.f});
    LineRenderer& line = AddLine({-2.f, 1.f, 10.f}, {2.f, 1.f, 10.f}, 0.4f, &reel);
    line.startColor = Color{1.f, 1.f, 1.f, 0.5f};
    builder.Build(list);
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& strip = list.commands()[1];
    float minY = 1e9f, maxY = -1e9f;
    for (uint32_t i = 0; i < strip.vertexCount; ++i) {
        const DrawVertex& v = list.vertices()[strip.firstVertex + i];
        // The material colour times the line's colour: (1, 0.5, 0, 1) by (1, 1, 1, 0.5) gives an
        // alpha of 0.5. It holds for every vertex, so the start colour covers the far end too.
        EXPECT_TRUE(ColorNear(Color{1.f, 0.5f, 0.f, 0.5f}, v.color, 1e-4f));
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    // A width of 0.4 around y = 1 runs from 0.8 to 1.2, about 37 pixels at depth 10. The lower
    // point has the greater screen y, so it comes first to keep the height positive.
    const float expectedHeight =
        camera.WorldToScreenPoint({0.f, 0.8f, 10.f}).y - camera.WorldToScreenPoint({0.f, 1.2f, 10.f}).y;
    EXPECT_NEAR(maxY - minY, expectedHeight, 0.5f);
}

}  // namespace
}  // namespace engine
