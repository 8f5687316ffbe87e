/*
 * At the Draw stage refills one draw list, kept between frames, and hands it to the window.
 */
#include "engine/backends/sdl/SdlPresenter.h"

#include "engine/backends/sdl/SdlWindow.h"

namespace engine::sdl {

SdlPresenter::SdlPresenter(SdlWindow& window) : _window(window) {
    if (World::HasCurrent()) {
        World::Current().AddService(this);
        _registered = true;
    }
}

SdlPresenter::~SdlPresenter() {
    // The world may have ended first, so its presence is checked again.
    if (_registered && World::HasCurrent()) World::Current().RemoveService(this);
}

void SdlPresenter::OnStage(FrameStage stage) {
    if (stage != FrameStage::Draw || !_window.isOpen()) return;
    _builder.Build(_list);
    _window.Present(_list);
}

}  // namespace engine::sdl
