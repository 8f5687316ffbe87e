#include "game/core/EnvironmentSO.h"
