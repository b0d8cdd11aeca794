/*
 * Builds the dialog's node tree in code on the first open() and keeps it for reuse, putting it on
 * the Director as an overlay while the dialog is shown. Touches come through one listener, which
 * remembers the finger that pressed each button and decides on lift whether it counts as an
 * answer. A scheduled step times the hold on Yes. Both button answers go through answer(), which
 * closes the dialog before calling the callback, while close() alone reports nothing.
 */
#include "host/HostDialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/text/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/input/Touch.h"

namespace host {

void pressBackKey() {
    eng::EventDispatcher::instance().dispatchKey(eng::KeyCode::KEY_BACK, true);
    eng::EventDispatcher::instance().dispatchKey(eng::KeyCode::KEY_BACK, false);
}

namespace {
// A rounded rectangle with a darker rim, drawn in code so the dialog needs no asset.
eng::Sprite* roundedBox(int w, int h, int radius, eng::Color3B fill, eng::Color3B rim, int rimWidth) {
    // Zero-filled, so pixels skipped below stay fully transparent.
    std::vector<unsigned char> px(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Clamping to the rectangle of corner centres gives the nearest point inside it, so
            // one distance test serves corners, sides and middle. For the 190x90 button with
            // radius 28, pixel (0, 0) clamps to (28, 28), is about 39.6 away and is left out;
            // radius 0 gives a plain filled rectangle.
            float cx = float(std::min(std::max(x, radius), w - 1 - radius));
            float cy = float(std::min(std::max(y, radius), h - 1 - radius));
            float dx = float(x) - cx, dy = float(y) - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            float edge = float(radius) - d;  // >0 inside
            if (edge <= -1) continue;
            // The last pixel outside the curve fades out: edge -0.25 gives coverage 0.75. The
            // colour is scaled by it too, as the texture takes premultiplied data.
            float a = edge >= 0 ? 1.f : 1.f + edge;
            bool onRim = edge < float(rimWidth) || x < rimWidth || y < rimWidth || x >= w - rimWidth || y >= h - rimWidth;
            eng::Color3B c = onRim ? rim : fill;
            unsigned char* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = (unsigned char)(c.r * a);
            p[1] = (unsigned char)(c.g * a);
            p[2] = (unsigned char)(c.b * a);
            p[3] = (unsigned char)(255 * a);
        }
    auto* tex = new eng::Texture2D();
    tex->initWithPremultipliedRgba(w, h, px.data());
    eng::Sprite* s = eng::Sprite::createWithTexture(tex);
    tex->release();
    return s;
}
const char* kFont = "POETSENONE-REGULAR.TTF";
}  // namespace

HostDialog::~HostDialog() {
    // The Director must let go of the overlay before the tree is cleaned up and released.
    if (_open) eng::Director::getInstance()->setOverlay(nullptr);
    if (_root) {
        _root->cleanup();
        _root->release();
    }
}

void HostDialog::build() {
    _root = eng::Node::create();
    // Keeps the tree alive while the dialog is closed and nothing displays it; the destructor
    // releases it.
    _root->retain();
    _root->setContentSize(eng::Size(640, 1136));
    eng::Sprite* dim = roundedBox(8, 8, 0, eng::Color3B::BLACK, eng::Color3B::BLACK, 0);
    dim->setScale(640.f / 8, 1136.f / 8);
    dim->setPosition(320, 568);
    dim->setOpacity(150);
    _root->addChild(dim);
    // The panel and buttons keep their shape on any screen (the dim sheet stretches over all).
    _box = eng::Node::create();
    _box->setContentSize(eng::Size(640, 1136));
    _root->addChild(_box);
    eng::Sprite* panel = roundedBox(520, 380, 36, eng::Color3B(255, 244, 220), eng::Color3B(59, 36, 71), 6);
    panel->setPosition(320, 600);
    _box->addChild(panel);
    _title = eng::Label::createWithTTF("", kFont, 40, eng::Size(460, 120), eng::TextHAlignment::CENTER,
                                       eng::TextVAlignment::CENTER);
    _title->setTextColor(eng::Color4B(59, 36, 71, 255));
    _title->setPosition(320, 700);
    _box->addChild(_title);
    _hint = eng::Label::createWithTTF("", kFont, 24, eng::Size(460, 40), eng::TextHAlignment::CENTER,
                                      eng::TextVAlignment::CENTER);
    _hint->setTextColor(eng::Color4B(120, 90, 130, 255));
    _hint->setPosition(320, 625);
    _box->addChild(_hint);
    _yes = roundedBox(190, 90, 28, eng::Color3B(123, 214, 107), eng::Color3B(46, 158, 72), 6);
    _yes->setPosition(210, 505);
    _box->addChild(_yes);
    _no = roundedBox(190, 90, 28, eng::Color3B(255, 111, 168), eng::Color3B(194, 24, 91), 6);
    _no->setPosition(430, 505);
    _box->addChild(_no);
    for (auto [button, text] : {std::pair{_yes, "Yes"}, std::pair{_no, "No"}}) {
        eng::Label* l = eng::Label::createWithTTF(text, kFont, 40);
        l->setTextColor(eng::Color4B::WHITE);
        l->setPosition(95, 47);
        button->addChild(l);
    }
    // Each button answers the finger that pressed it, so a second finger elsewhere neither
    // cancels a grown-up's hold nor answers for it; every touch stops here (the dialog is modal).
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
        // The buttons' bounding boxes are in _box's space, so converting there also undoes the
        // squeeze from fitToScreen().
        eng::Vec2 p = _box->convertToNodeSpace(t->getLocation());
        if (_yesFinger < 0 && _yes->getBoundingBox().containsPoint(p)) {
            _yesFinger = t->getId();
            _yes->setScale(0.92f);
            // Back starts with the hold already complete, so a plain tap passes the check on lift;
            // Exit starts at zero and has to be timed.
            _held = _kind == Kind::Back ? kExitHoldSeconds : 0;
        } else if (_noFinger < 0 && _no->getBoundingBox().containsPoint(p)) {
            _noFinger = t->getId();
            _no->setScale(0.92f);
        }
        return true;
    };
    auto lift = [this](eng::Touch* t, bool cancelled) {
        eng::Vec2 p = _box->convertToNodeSpace(t->getLocation());
        if (t->getId() == _yesFinger) {
            // A frame's time is summed in floats: allow for the rounding of two seconds.
            bool yes = !cancelled && _yes->getBoundingBox().containsPoint(p) && _held >= kExitHoldSeconds - 1e-3f;
            // Cleared before answer(), whose close() cancels all touches: a cancel for this finger
            // then matches neither button.
            _yesFinger = -1;
            _held = -1;
            _yes->setScale(1);
            if (yes) answer(true);
        } else if (t->getId() == _noFinger) {
            _noFinger = -1;
            _no->setScale(1);
            if (!cancelled && _no->getBoundingBox().containsPoint(p)) answer(false);
        }
    };
    listener->onTouchEnded = [lift](eng::Touch* t, eng::Event*) { lift(t, false); };
    listener->onTouchCancelled = [lift](eng::Touch* t, eng::Event*) { lift(t, true); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, _root);
    _root->schedule(
        [this](float dt) {
            // Runs only for a pressed Exit Yes that is not yet full. The button shrinks as
            // progress, from 0.92 through 0.88 at one second to 0.84 at two; the answer still
            // waits for the lift.
            if (_held >= 0 && _held < kExitHoldSeconds) {
                _held += dt;
                _yes->setScale(0.92f - 0.08f * std::min(1.f, _held / kExitHoldSeconds));
            }
        },
        "hold", 0);
}

// The design area is stretched over the screen; squeeze the box back to its own aspect, centred.
void HostDialog::fitToScreen() {
    float kx = 1, ky = 1;
    if (eng::GLView* view = eng::Director::getInstance()->getOpenGLView()) {
        eng::Size fs = view->getFrameSize();
        if (fs.width > 0 && fs.height > 0) {
            // Compares the screen's height-to-width ratio with the design's. A 1280x1136 screen
            // gives r = 0.5, so kx = 0.5 and the box moves to x = 160, filling 160 to 480 of the
            // 640 design units; a taller screen squeezes ky instead.
            float r = (640.f * fs.height) / (1136.f * fs.width);
            if (r < 1) kx = r;
            else ky = 1 / r;
        }
    }
    _box->setScale(kx, ky);
    _box->setPosition(320 * (1 - kx), 568 * (1 - ky));
}

void HostDialog::open(Kind kind) {
    if (!_root) build();
    // Refitted at each opening, since the tree is reused and the frame size may have changed.
    fitToScreen();
    _kind = kind;
    _held = -1;
    _yesFinger = _noFinger = -1;
    _yes->setScale(1);
    _no->setScale(1);
    if (kind == Kind::Back) {
        _title->setString("Leave this game?");
        _hint->setString("");
    } else {
        _title->setString("Leave Toy Phone?");
        _hint->setString("Grown-ups: hold Yes for two seconds");
    }
    // Ends touches begun on the scene below before the dialog covers it. The finger ids are
    // already reset, so when an open dialog is reopened its old presses cannot answer.
    eng::EventDispatcher::instance().cancelAllTouches();
    if (!_open) eng::Director::getInstance()->setOverlay(_root);
    _open = true;
}

void HostDialog::close() {
    if (!_open) return;
    _open = false;
    eng::EventDispatcher::instance().cancelAllTouches();
    eng::Director::getInstance()->setOverlay(nullptr);
}

void HostDialog::answer(bool yes) {
    // The callback runs last, with the overlay gone and _open false, so it can open another dialog
    // at once. It is called even if the dialog was already closed.
    Kind k = _kind;
    close();
    if (_onAnswer) _onAnswer(k, yes);
}

}  // namespace host
