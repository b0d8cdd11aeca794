// Frames of a frame animation (pictures by file name), their delay, loops and whether the
// sprite gets its original picture back at the end.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Texture2D;

// One picture of an animation, with the part of the texture to show. While a frame exists, the
// texture's count stays above the cache's own one, so removeUnusedTextures leaves it loaded.
class AnimationFrame {
public:
    AnimationFrame(Texture2D* texture, const Rect& rect, const std::string& fileName);
    AnimationFrame(const AnimationFrame& o);
    AnimationFrame& operator=(const AnimationFrame& o);
    ~AnimationFrame();
    // Borrowed: retain it to keep it longer than the frame. May be null.
    Texture2D* getTexture() const { return _texture; }
    const Rect& getRect() const { return _rect; }
    const std::string& getFileName() const { return _fileName; }

private:
    Texture2D* _texture;
    Rect _rect;
    std::string _fileName;
};

class Animation : public Ref {
public:
    static Animation* create();
    bool init() { return true; }
    void addSpriteFrameWithFile(const std::string& file);
    // Stores a copy, which takes its own texture reference.
    void addFrame(const AnimationFrame& frame) { _frames.push_back(frame); }
    const std::vector<AnimationFrame>& getFrames() const { return _frames; }
    void setDelayPerUnit(float d) { _delayPerUnit = d; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setLoops(unsigned loops) { _loops = loops; }
    unsigned getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool r) { _restoreOriginal = r; }
    bool getRestoreOriginalFrame() const { return _restoreOriginal; }
    // 4 frames at a delay of 0.1 and 2 loops give 0.8; with no frames or 0 loops it is 0.
    float getDuration() const { return _delayPerUnit * float(_frames.size()) * float(_loops); }

private:
    std::vector<AnimationFrame> _frames;
    float _delayPerUnit = 0.1f;
    unsigned _loops = 1;
    bool _restoreOriginal = false;
};

}  // namespace eng
