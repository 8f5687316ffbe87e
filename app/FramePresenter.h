#pragma once

#include <optional>

#include "engine/app/Platform.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/TexturePainter.h"

namespace kitefight {

// Draws every frame on platforms that show one. With `paintOnWorkers`, pictures a frame shows for
// the first time are painted by the painter's workers side by side while the drawer takes them in
// order; without (a browser page has no threads), the drawer paints each when it first needs it.
class FramePresenter final : public engine::WorldService {
public:
    FramePresenter(engine::Platform& platform, bool paintOnWorkers) : _platform(platform) {
        engine::World::Current().AddService(this);
        if (paintOnWorkers && _platform.presents()) _painter.emplace();
    }
    ~FramePresenter() override { engine::World::Current().RemoveService(this); }
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    void OnStage(engine::FrameStage stage) override {
        if (stage != engine::FrameStage::Draw || !_platform.presents()) return;
        _builder.Build(_frame);
        if (_painter) _painter->Prepare(_frame);
        _platform.Present(_frame);
    }

private:
    engine::Platform& _platform;
    engine::FrameBuilder _builder;
    engine::DrawList _frame;
    std::optional<engine::TexturePainter> _painter;
};

}  // namespace kitefight
