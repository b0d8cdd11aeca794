// Fixture for the games whose objects rise and pop on a tap (balloons, rockets): reaches the
// running layer in process, lists its objects by picture, places one where a case needs it,
// taps the middle of an object's box and counts the layer's nodes.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GameSceneTest.h"

class RisingGameTest : public GameSceneTest {
protected:
    template <class Layer>
    Layer* layer() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (scene)
            for (eng::Node* child : scene->getChildren())
                if (auto* l = dynamic_cast<Layer*>(child)) return l;
        ADD_FAILURE() << "the running scene has no such layer";
        return nullptr;
    }
    // The layer's sprites whose picture starts with `prefix` and goes on with a digit, by tag.
    static std::vector<eng::Sprite*> objects(const eng::Node* layer, const std::string& prefix) {
        std::vector<eng::Sprite*> r;
        for (eng::Node* child : layer->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(child);
            if (!s) continue;
            const std::string& f = s->getFileName();
            if (f.size() > prefix.size() && f.compare(0, prefix.size(), prefix) == 0 && std::isdigit(f[prefix.size()]))
                r.push_back(s);
        }
        return r;
    }
    static eng::Sprite* withTag(const std::vector<eng::Sprite*>& all, int tag) {
        for (eng::Sprite* s : all)
            if (s->getTag() == tag) return s;
        return nullptr;
    }
    // The layer's particle effects loaded from `file`.
    static std::vector<eng::ParticleSystem*> effects(const eng::Node* parent, const std::string& file) {
        std::vector<eng::ParticleSystem*> r;
        for (eng::Node* child : parent->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(child))
                if (p->getDescriptionText() == file) r.push_back(p);
        return r;
    }
    // Stops an object and puts it at `at`, upright, so a case controls what lies where.
    static void place(eng::Sprite* s, const eng::Vec2& at) {
        s->stopAllActions();
        s->setRotation(0);
        s->setSkewX(0);
        s->setSkewY(0);
        s->setPosition(at);
    }
    // Taps the middle of the object's bounding box (the layer is unscaled on a 640 x 1136 screen).
    void tapMiddle(const eng::Sprite* s) {
        const eng::Rect box = s->getBoundingBox();
        tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    }
    static int countNodes(const eng::Node* n) {
        int c = 1;
        for (const eng::Node* child : n->getChildren()) c += countNodes(child);
        return c;
    }
};
