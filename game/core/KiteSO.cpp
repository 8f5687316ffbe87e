#include "game/core/KiteSO.h"
