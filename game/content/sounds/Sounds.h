#pragma once

#include <string_view>

namespace engine {
class AssetRegistry;
class AudioClip;
}  // namespace engine

namespace kitefight::Sounds {

// Sound effects and music synthesised by our own code (mono, 44.1 kHz).
engine::AudioClip* FightLoop(engine::AssetRegistry& registry, std::string_view name);  // tense drone with string twangs
engine::AudioClip* Snip(engine::AssetRegistry& registry, std::string_view name);       // a cut string and a whoosh
engine::AudioClip* Drop(engine::AssetRegistry& registry, std::string_view name);       // a falling, sinking tone
engine::AudioClip* Tune(engine::AssetRegistry& registry, std::string_view name, int variant);  // a light melody

}  // namespace kitefight::Sounds
