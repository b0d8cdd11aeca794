// Intrusive reference count shared by every engine object that the scene graph owns.
//
// Ownership, in one place:
// - A `create` function returns an autoreleased object: it lives until the end of the frame
//   unless something takes it (a parent node, the action manager, an owning pointer).
// - A parent owns its children, the action manager owns running actions (and keeps their node
//   alive while they step), the event dispatcher owns registered listeners, the director owns
//   the running scene.
// - A raw `T*` never owns. A pointer to a node is valid while that node is in the tree (for a
//   scene's own fields: while the scene runs); keep it no longer without taking a reference.
// - A member that must keep an object alive is a `RefPtr<T>`, which retains on assign and
//   releases on reset or destruction. Hand-written retain()/release() pairs are for short
//   guards around a callback that may remove the object.
#pragma once
#include <utility>

namespace eng {

class Ref {
public:
    void retain() { ++_refCount; }
    void release();
    // Hands the object to the pool that releases it at the end of the frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _refCount; }
    virtual ~Ref();

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned _refCount = 1;
};

// An owning pointer to a Ref: retains what it is given, releases it when reset or destroyed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) {  // NOLINT: implicit, so a member is assigned like a plain pointer
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(std::exchange(o._p, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(T* p) {
        // Retain first: p may be the object this pointer alone keeps alive.
        if (p) p->retain();
        T* old = std::exchange(_p, p);
        if (old) old->release();
        return *this;
    }
    RefPtr& operator=(const RefPtr& o) { return *this = o._p; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(_p, std::exchange(o._p, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    void reset() {
        if (T* old = std::exchange(_p, nullptr)) old->release();
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    operator T*() const { return _p; }  // NOLINT: reads like the raw pointer it replaces

private:
    T* _p = nullptr;
};

// Creates T with new, runs init(args...), autoreleases it; null when init fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* obj = new T();
    if (obj->init(static_cast<Args&&>(args)...)) {
        obj->autorelease();
        return obj;
    }
    delete obj;
    return nullptr;
}

}  // namespace eng
