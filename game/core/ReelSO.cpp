#include "game/core/ReelSO.h"
