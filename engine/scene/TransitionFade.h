// Replaces a scene through a colour: the old scene fades out to the colour in the first half,
// the new one fades in during the second. Both scenes live; input is off throughout.
#pragma once
#include "engine/scene/Scene.h"

namespace eng {

class Sprite;

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    ~TransitionFade() override;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) override;
    void update(float dt) override;
    Scene* getInScene() const { return _inScene; }
    // The scene that was running when the fade was made; it keeps running until the fade ends.
    Scene* getOutScene() const { return _outScene; }
    const char* getDescriptionType() const override { return "TransitionFade"; }

private:
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    double _elapsed = 0;
    Color3B _color;
    bool _switched = false;
    bool _finished = false;
};

}  // namespace eng
