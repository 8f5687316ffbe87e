#include "game/audio/AudioCueKey.h"
