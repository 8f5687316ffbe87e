/*
 * Holds the single pointer queue, built on the first call to Current().
 */
#include "engine/input/Pointer.h"

namespace engine {

PointerQueue& PointerQueue::Current() {
    static PointerQueue queue;
    return queue;
}

}  // namespace engine
