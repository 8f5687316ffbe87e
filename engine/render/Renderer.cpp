#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {

std::vector<Renderer*>& RendererRegistry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

// Normally OnDisable has taken it out already; this keeps the registry free of dangling entries
// whatever the teardown path.
Renderer::~Renderer() { Renderer::OnDisable(); }

bool Renderer::WorldBounds(const RenderView&, Vector3&, float&) const { return false; }

bool Renderer::StateKey(RenderStateKey&) const { return false; }

const std::vector<Renderer*>& Renderer::enabledRenderers() { return RendererRegistry(); }

void Renderer::OnEnable() {
    auto& renderers = RendererRegistry();
    if (std::find(renderers.begin(), renderers.end(), this) == renderers.end()) renderers.push_back(this);
}

void Renderer::OnDisable() {
    auto& renderers = RendererRegistry();
    renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
}

}  // namespace engine
