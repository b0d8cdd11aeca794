/*
 * Builds sprites from picture names and passes loading requests to the shared texture cache;
 * HeldPictures adds a reference of its own to each texture, given back when the holder is
 * destroyed.
 */
#include "Classes/kit/Pictures.h"

#include <cstdio>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

std::string Pictures::numbered(const char* format, int n) {
    char name[96];
    // Names longer than 95 characters are cut to fit the buffer.
    std::snprintf(name, sizeof name, format, n);
    return name;
}

eng::Sprite* Pictures::add(eng::Node* parent, const std::string& file, const eng::Vec2& pos, int z) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(pos);
    parent->addChild(sprite, z);
    return sprite;
}

void Pictures::prefetch(const std::vector<std::string>& files) { eng::TextureCache::instance().prefetch(files, 1); }

void Pictures::loadEarly(const std::string& file) { eng::TextureCache::instance().addImage(file); }

HeldPictures::~HeldPictures() {
    for (eng::Texture2D* t : _held) t->release();
}

void HeldPictures::hold(const std::string& file) {
    // A null result is skipped, so the destructor meets only textures retained here.
    if (eng::Texture2D* t = eng::TextureCache::instance().addImage(file)) {
        t->retain();
        _held.push_back(t);
    }
}
