/*
 * Gives drawing tests a fresh world with one loaded scene, small builders that put cameras,
 * sprites, lines and ground into it, and a tolerant colour comparison. A test derives from or
 * aliases the fixture, builds assets first (SolidSprite, AddMaterial), hands them to the Add
 * helpers by pointer, then changes the returned references as it likes. Assets are created in the
 * world's registry and objects in its scene, so the references belong to the world and end with
 * it. The clock and the skybox are static and outlive a world, which is why the fixture resets
 * them itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/time/Time.h"

namespace engine::rendertest {

// A live scene "Render" in a fresh world, with helpers that build just the objects a drawing
// test needs. The camera stands at the origin looking along +z unless a test moves it.
class RenderSceneTest : public ::testing::Test {
protected:
    // The statics are cleared before the scene loads, so nothing in it sees the clock or the
    // skybox of an earlier test. The fatal assertion makes googletest skip the test body, which
    // would otherwise dereference a null scene.
    void SetUp() override {
        Time::Reset();
        RenderSettings::skybox = nullptr;
        world.scenes().Register("Render", [](Scene&) {});
        scene = world.scenes().LoadSceneNow("Render");
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override { RenderSettings::skybox = nullptr; }

    Camera& AddCamera(Vector3 position = {}, Quaternion rotation = Quaternion::Identity(), float fov = 60.f) {
        GameObject& object = scene->CreateObject("Camera");
        object.transform().SetPosition(position);
        object.transform().SetRotation(rotation);
        Camera& camera = object.AddComponent<Camera>();
        camera.fieldOfView = fov;
        return camera;
    }

    // A texture of one colour and a sprite showing all of it.
    Sprite& SolidSprite(Color color, int width = 100, int height = 100, float pixelsPerUnit = 100.f) {
        // The counter goes up once here and is read again for the sprite, so a pair shares its
        // number ("tex3", "sprite3"). Materials draw on the same counter, which keeps asset names
        // distinct within a test.
        auto& texture = world.assets().Create<Texture>("tex" + std::to_string(++_assetCount), width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) texture.SetPixel(x, y, color);
        auto& sprite = world.assets().Create<Sprite>("sprite" + std::to_string(_assetCount), &texture);
        sprite.pixelsPerUnit = pixelsPerUnit;
        return sprite;
    }

    SpriteRenderer& AddSprite(const std::string& name, Vector3 position, Sprite* sprite,
                              int sortingOrder = 0) {
        GameObject& object = scene->CreateObject(name);
        object.transform().SetPosition(position);
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = sprite;
        renderer.sortingOrder = sortingOrder;
        return renderer;
    }

    Material& AddMaterial(Color color, Color secondary = Color::White()) {
        auto& material = world.assets().Create<Material>("mat" + std::to_string(++_assetCount), color);
        material.secondaryColor = secondary;
        return material;
    }

    LineRenderer& AddLine(Vector3 from, Vector3 to, float width, Material* material) {
        LineRenderer& line = scene->CreateObject("Line").AddComponent<LineRenderer>();
        // Points 0 and 1 are set without setting a count first, so this relies on a new line
        // already having two points.
        line.SetPosition(0, from);
        line.SetPosition(1, to);
        line.startWidth = line.endWidth = width;
        line.material = material;
        return line;
    }

    GroundRenderer& AddGround(Material* material) {
        GroundRenderer& ground = scene->CreateObject("Ground").AddComponent<GroundRenderer>();
        ground.material = material;
        return ground;
    }

    World world;
    Scene* scene = nullptr;

private:
    int _assetCount = 0;
};

// Colours compared channel by channel within a tolerance (GL and software drawing differ slightly).
inline ::testing::AssertionResult ColorNear(Color expected, Color actual, float tolerance = 0.03f) {
    const float d[4] = {expected.r - actual.r, expected.g - actual.g, expected.b - actual.b,
                        expected.a - actual.a};
    // A difference of exactly the tolerance passes, and alpha counts like the other channels: with
    // 0.03, 0.50 against 0.52 is near and 0.50 against 0.54 is not.
    for (float v : d)
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure()
                   << "expected (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
                   << expected.a << ") got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                   << actual.a << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace engine::rendertest
