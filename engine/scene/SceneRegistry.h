// Scene classes by name, filled by the game; the harness and the game's picker both use it.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Scene;

class SceneRegistry {
public:
    using Factory = std::function<Scene*()>;
    static SceneRegistry& instance();
    void add(const std::string& name, Factory factory);
    // New scene of that class, or null when the name is unknown.
    Scene* create(const std::string& name) const;
    bool has(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    std::vector<std::pair<std::string, Factory>> _entries;
};

}  // namespace eng
