/*
 * Destroys an object when its last reference goes, or leaves a release to the pool.
 */
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"

namespace eng {

Ref::~Ref() = default;

void Ref::release() {
    if (--_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

}  // namespace eng
