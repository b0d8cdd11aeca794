/*
 * Keeps one process-wide list of names paired with factory functions, searched from front to back
 * and kept in the order of adding. An entry with an empty factory counts as unknown in create, has
 * and names.
 */
#include "engine/scene/SceneRegistry.h"

namespace eng {

SceneRegistry& SceneRegistry::instance() {
    static SceneRegistry r;
    return r;
}

void SceneRegistry::add(const std::string& name, Factory factory) {
    for (auto& e : _entries)
        if (e.first == name) {
            // A repeated name swaps the factory and keeps its place.
            e.second = std::move(factory);
            return;
        }
    _entries.emplace_back(name, std::move(factory));
}

Scene* SceneRegistry::create(const std::string& name) const {
    for (auto& e : _entries)
        if (e.first == name && e.second) return e.second();
    return nullptr;
}

bool SceneRegistry::has(const std::string& name) const {
    for (auto& e : _entries)
        if (e.first == name && e.second) return true;
    return false;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (auto& e : _entries)
        if (e.second) out.push_back(e.first);
    return out;
}

}  // namespace eng
