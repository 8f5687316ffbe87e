#include "game/core/PurchasableItemSO.h"
