// Objects released at the end of the current frame.
#pragma once
#include <cstddef>
#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* obj);
    // Releases everything added so far (objects added while draining wait for the next drain).
    void drain();
    size_t size() const { return _objects.size(); }

private:
    AutoreleasePool();
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

}  // namespace eng
