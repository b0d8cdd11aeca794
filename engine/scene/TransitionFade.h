// Replaces a scene through a colour: the old scene fades out to the colour in the first half,
// the new one fades in during the second. Input is off throughout; the new scene starts when the
// fade starts. Given a scene, both scenes live through the fade. Given a maker, the old scene is
// drawn once into a picture and ended before the new one is built and loads its own pictures,
// so the two scenes never share memory; the picture fades out in its place.
#pragma once
#include <functional>

#include "engine/scene/Scene.h"

namespace eng {

class RenderTexture;
class Sprite;

class TransitionFade : public Scene {
public:
    using SceneMaker = std::function<Scene*()>;
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    // The maker is called when the fade starts (the next frame). It must give a scene; callers
    // check beforehand that it can (a null one is reported and an empty scene shown).
    static TransitionFade* create(float duration, SceneMaker makeScene, const Color3B& color = Color3B::BLACK);
    ~TransitionFade() override;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) override;
    void update(float dt) override;
    Scene* getInScene() const { return _inScene; }
    // Whether the new scene is still to be made (a fade given a maker, not yet started).
    bool makesScene() const { return _makeScene != nullptr; }
    // The scene that was running when the fade was made; it keeps running until the fade ends,
    // or, with a maker, until the fade starts.
    Scene* getOutScene() const { return _outScene; }
    const char* getDescriptionType() const override { return "TransitionFade"; }

private:
    void endOutScene();
    void replaceOutSceneByPicture();

    SceneMaker _makeScene;
    RenderTexture* _outPicture = nullptr;
    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0;
    double _elapsed = 0;
    Color3B _color;
    bool _switched = false;
    bool _finished = false;
};

}  // namespace eng
