#include "game/core/GameSceneSO.h"
