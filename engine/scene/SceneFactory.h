// Builds a scene holding one freshly initialised layer of class T, and reports the class by
// name once its init has finished (the harness prints it).
#pragma once
#include <string>

#include "engine/scene/Scene.h"

namespace eng {

std::string demangledTypeName(const char* mangled);
void announceSceneReady(const std::string& className);

template <class T>
Scene* createLayerScene(bool withPhysics = false) {
    Scene* scene = withPhysics ? Scene::createWithPhysics() : Scene::create();
    if (!scene) return nullptr;
    T* layer = new T();
    if (layer->init()) {
        layer->autorelease();
        scene->addChild(layer);
        announceSceneReady(demangledTypeName(typeid(T).name()));
    } else {
        delete layer;
    }
    return scene;
}

}  // namespace eng
