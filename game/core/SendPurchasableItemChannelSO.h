#pragma once

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"

namespace kitefight {

class PurchasableItemSO;

// A channel that carries one purchasable item.
// A raise calls the listeners present at that moment, synchronously and in subscription order; with
// no listener it does nothing and is not remembered.
class SendPurchasableItemChannelSO : public engine::Asset {
public:
    engine::CallbackList<void(PurchasableItemSO*)> OnEventRaised;

    void RaiseEvent(PurchasableItemSO* item);
};

}  // namespace kitefight
