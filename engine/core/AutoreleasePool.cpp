/*
 * Queues raw pointers and calls release once per queued entry, so an object added twice is
 * released twice.
 */
#include "engine/core/AutoreleasePool.h"

#include "engine/core/Ref.h"

namespace eng {

AutoreleasePool::AutoreleasePool() {
    _objects.reserve(1024);
    _draining.reserve(1024);
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* obj) { _objects.push_back(obj); }

void AutoreleasePool::drain() {
    // Swapping first lets a release call add() without disturbing this loop.
    _draining.swap(_objects);
    for (Ref* obj : _draining) obj->release();
    _draining.clear();
}

}  // namespace eng
