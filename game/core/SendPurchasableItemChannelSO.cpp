/*
 * Passes an item pointer straight to the subscribed listeners, storing nothing.
 */
#include "game/core/SendPurchasableItemChannelSO.h"

namespace kitefight {

void SendPurchasableItemChannelSO::RaiseEvent(PurchasableItemSO* item) {
    if (OnEventRaised.empty()) return;
    OnEventRaised.Invoke(item);
}

}  // namespace kitefight
