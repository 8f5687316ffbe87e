#include "game/core/FloatVariableSO.h"
