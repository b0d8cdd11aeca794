// Intrusive reference count shared by every engine object that the scene graph owns.
#pragma once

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
