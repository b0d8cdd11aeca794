/*
 * Builds animation frames from picture files and keeps their textures alive: a frame holds one
 * reference from construction to destruction, so copies made as the frame vector grows stay
 * balanced.
 */
#include "engine/scene/Animation.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

AnimationFrame::AnimationFrame(Texture2D* texture, const Rect& rect, const std::string& fileName)
    : _texture(texture), _rect(rect), _fileName(fileName) {
    if (_texture) _texture->retain();
}
AnimationFrame::AnimationFrame(const AnimationFrame& o) : _texture(o._texture), _rect(o._rect), _fileName(o._fileName) {
    if (_texture) _texture->retain();
}
AnimationFrame& AnimationFrame::operator=(const AnimationFrame& o) {
    if (this == &o) return *this;
    // Retained before the old one is released, in case both are the same texture with a single
    // reference.
    if (o._texture) o._texture->retain();
    if (_texture) _texture->release();
    _texture = o._texture;
    _rect = o._rect;
    _fileName = o._fileName;
    return *this;
}
AnimationFrame::~AnimationFrame() {
    if (_texture) _texture->release();
}

Animation* Animation::create() { return makeAutoreleased<Animation>(); }

void Animation::addSpriteFrameWithFile(const std::string& file) {
    // Never null: an unreadable picture yields the placeholder.
    Texture2D* tex = TextureCache::instance().addImage(file);
    _frames.emplace_back(tex, Rect(Vec2::ZERO, tex->getContentSize()), file);
}

}  // namespace eng
