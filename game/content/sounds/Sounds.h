#pragma once

#include <string_view>

namespace engine {
class AssetRegistry;
class AudioClip;
}  // namespace engine

namespace kitefight::Sounds {

// Sound effects and music synthesised by our own code (mono, 44.1 kHz).
engine::AudioClip* FightLoop(engine::AssetRegistry& registry,
                             std::string_view name);  // tense drone with string twangs
engine::AudioClip* Snip(engine::AssetRegistry& registry, std::string_view name);  // a cut string and a whoosh
engine::AudioClip* Drop(engine::AssetRegistry& registry, std::string_view name);  // a falling, sinking tone
engine::AudioClip* Click(engine::AssetRegistry& registry, std::string_view name);  // a short wooden tick

// The game's music: seamless loops of 32 s (64 beats at 120 bpm), each in its own key and mood.
enum class Track {
    MenuTheme,     // warm, unhurried pentatonic theme over slow chords
    Gameplay,      // brisk, driving melody over a pulsing bass
    SummerBreeze,  // jukebox: a lilting, swung tune
    KiteFestival,  // jukebox: a bright, festive dance
};
engine::AudioClip* Music(engine::AssetRegistry& registry, std::string_view name, Track track);

}  // namespace kitefight::Sounds
