/*
 * Keeps up to three retained sprites, one per state, and draws the one that fits the current
 * enabled and highlighted flags. The sprites are not in the child list, so the button itself
 * passes on position, zoom, opacity and colour, and visits the chosen one while drawing. Changes
 * of file, press state or zoom go through one layout step that updates all the sprites present.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Sprite.h"
#include "engine/core/Trace.h"

namespace eng::ui {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return makeAutoreleased<Button>(normal, pressed, disabled);
}

Button::Button() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _touchEnabled = true;
}

Button::~Button() {
    for (Sprite* s : {_normal, _pressed, _disabled})
        if (s) s->release();
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!Widget::init()) return false;
    loadTextures(normal, pressed, disabled);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

// An empty name releases the sprite and leaves the slot null, which getCurrentPicture relies on
// for its fallback. An existing sprite is kept and only gets a new texture, so pointers to it stay
// valid.
void Button::setPicture(Sprite*& slot, std::string& name, const std::string& file) {
    name = file;
    if (file.empty()) {
        if (slot) slot->release();
        slot = nullptr;
    } else if (slot) {
        slot->setTexture(file);
    } else {
        slot = Sprite::create(file);
        // The slot needs its own reference, since no parent node holds the sprite; the destructor
        // gives it back.
        slot->retain();
    }
    layoutPictures();
}

void Button::loadTextureNormal(const std::string& file) {
    setPicture(_normal, _normalFile, file);
    setContentSize(_normal ? _normal->getContentSize() : Size::ZERO);
    // setPicture centred the pictures using the old content size, so they are placed again after
    // the resize.
    layoutPictures();
}

void Button::loadTexturePressed(const std::string& file) { setPicture(_pressed, _pressedFile, file); }
void Button::loadTextureDisabled(const std::string& file) { setPicture(_disabled, _disabledFile, file); }

void Button::setScale9Enabled(bool on) {
    if (on) reportError("button \"%s\": nine-slice scaling is not supported", _normalFile.c_str());
}

void Button::setPressedActionEnabled(bool on) {
    _pressedActionEnabled = on;
    layoutPictures();
}

void Button::setZoomScale(float scale) {
    _zoomScale = scale;
    layoutPictures();
}

Sprite* Button::getCurrentPicture() const {
    // A disabled button without a disabled picture shows the normal one, even while highlighted.
    // The result is null when that is missing too.
    if (!_enabled && _disabled) return _disabled;
    if (_enabled && _highlighted && _pressed) return _pressed;
    return _normal;
}

void Button::onPressStateChanged() { layoutPictures(); }

void Button::layoutPictures() {
    Vec2 centre(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
    // A zoom scale of 0.1 gives 1.1 while pressed. Only the pictures are scaled; the button's
    // content size and its children keep theirs.
    float zoom = (_enabled && _highlighted && _pressedActionEnabled) ? 1.f + _zoomScale : 1.f;
    for (Sprite* s : {_normal, _pressed, _disabled}) {
        if (!s) continue;
        s->setPosition(centre);
        s->setScale(zoom);
        s->updateDisplayedOpacity(_displayedOpacity);
        s->updateDisplayedColor(_displayedColor);
    }
}

void Button::draw(Renderer& renderer, const Affine& transform) {
    // The picture is not a child: visit it by hand with the button's transform.
    if (Sprite* s = getCurrentPicture()) s->visit(renderer, transform, true);
}

void Button::updateDisplayedOpacity(uint8_t parentOpacity) {
    Widget::updateDisplayedOpacity(parentOpacity);
    for (Sprite* s : {_normal, _pressed, _disabled})
        if (s) s->updateDisplayedOpacity(_displayedOpacity);
}

void Button::updateDisplayedColor(const Color3B& parentColor) {
    Widget::updateDisplayedColor(parentColor);
    for (Sprite* s : {_normal, _pressed, _disabled})
        if (s) s->updateDisplayedColor(_displayedColor);
}

std::string Button::getDescriptionText() const {
    Sprite* s = getCurrentPicture();
    return s ? s->getFileName() : "";
}

}  // namespace eng::ui
