// A small demonstration scene of the engine alone (no game code): a sprite that pulses when
// tapped, a label, a timed sound and a particle burst. The smoke test drives it.
#pragma once
#include "engine/scene/Layer.h"

namespace eng {
class Scene;
class Sprite;
class Label;
}  // namespace eng

namespace host {

class EngineDemo : public eng::Layer {
public:
    static eng::Scene* createScene();
    bool init() override;
    // Registers "EngineDemo" in the scene registry.
    static void registerScene();

private:
    eng::Sprite* _box = nullptr;
    eng::Label* _label = nullptr;
    int _taps = 0;
};

}  // namespace host
