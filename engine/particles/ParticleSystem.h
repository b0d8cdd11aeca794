// A particle effect described by a property-list file: emits textured quads that move, turn,
// grow and change colour over their life, drawn as one batch.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class PlistValue;
class Texture2D;

class ParticleSystem : public Node {
public:
    enum class EmitterMode { GRAVITY = 0, RADIUS = 1 };
    // FREE: particles stay where they were emitted in world space; RELATIVE: they follow the
    // emitter's parent; GROUPED: they follow the emitter itself.
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;
    // The most a system holds or a description file may ask for, so no file can take the
    // memory or the frame time of the game.
    static constexpr int kMaxParticles = 10000;
    static constexpr double kMaxLifespan = 1000;       // seconds
    static constexpr double kMaxParticleSize = 10000;  // design units
    static constexpr double kMaxEmissionRate = 100000;  // particles per second
    // Each key alone may be in range while together they are not (10,000 particles the size of
    // the screen): the fill a system may ask for, in screens (the largest effect shipped covers
    // under half of one), and the fill all effects together may queue in one frame.
    static constexpr double kMaxSystemFillScreens = 4;
    static constexpr double kMaxFrameFillScreens = 8;

    // Everything a description file sets (angles in degrees, sizes and speeds in design units).
    struct Config {
        int totalParticles = 0;
        float duration = kDurationInfinity;
        EmitterMode mode = EmitterMode::GRAVITY;
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
        float angle = 0, angleVar = 0;
        float life = 0, lifeVar = 0;
        float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
        Vec2 sourcePosition, posVar;
        float emissionRate = 0;
        BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
        std::string textureFile;
    };

    // Never null: a missing or broken file is reported and gives an empty, stopped system that
    // removes itself, so callers can go on using the result.
    static ParticleSystem* create(const std::string& plistFile);
    // A system of the given capacity with no description (set it up through the setters).
    static ParticleSystem* createWithTotalParticles(int count);
    ParticleSystem();
    ~ParticleSystem() override;
    bool init() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const PlistValue& dict, const std::string& name);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& transform) override;
    const char* getDescriptionType() const override { return "ParticleSystem"; }
    std::string getDescriptionText() const override { return _fileName; }

    void stopSystem();
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return _particleCount >= _config.totalParticles; }
    int getParticleCount() const { return _particleCount; }
    // World position of a live particle (as drawn), for tools and tests.
    Vec2 getParticleWorldPosition(int index) const;
    Color4F getParticleColor(int index) const;

    const Config& getConfig() const { return _config; }
    void setStartColor(const Color4F& c) { _config.startColor = c; }
    void setStartColorVar(const Color4F& c) { _config.startColorVar = c; }
    void setEndColor(const Color4F& c) { _config.endColor = c; }
    void setEndColorVar(const Color4F& c) { _config.endColorVar = c; }
    const Color4F& getStartColor() const { return _config.startColor; }
    const Color4F& getEndColor() const { return _config.endColor; }
    void setPositionType(PositionType t) { _positionType = t; }
    PositionType getPositionType() const { return _positionType; }
    // On by default: once emission has ended and the last particle is gone, the system
    // removes itself from its parent.
    void setAutoRemoveOnFinish(bool on) { _autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setDuration(float seconds) { _config.duration = seconds; }
    float getDuration() const { return _config.duration; }
    void setEmissionRate(float perSecond) { _config.emissionRate = perSecond; }
    float getEmissionRate() const { return _config.emissionRate; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return _config.totalParticles; }
    void setLife(float s) { _config.life = s; }
    void setLifeVar(float s) { _config.lifeVar = s; }
    void setSpeed(float s) { _config.speed = s; }
    void setGravity(const Vec2& g) { _config.gravity = g; }
    void setStartSize(float s) { _config.startSize = s; }
    void setEndSize(float s) { _config.endSize = s; }
    void setPosVar(const Vec2& v) { _config.posVar = v; }
    void setBlendFunc(BlendFunc b) { _config.blend = b; }
    BlendFunc getBlendFunc() const { return _config.blend; }
    // Picture asset of the particles; loaded on first draw (uploading needs GL).
    void setTextureFile(const std::string& file);
    Texture2D* getTexture() const { return _texture; }

private:
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // gravity mode
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // radius mode
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    // The description a file gives (numbers checked and clamped, errors reported), and
    // setting a system up from one.
    static Config describe(const PlistValue& dict, const std::string& name);
    bool applyConfig(const Config& config, const std::string& name);
    void addParticle(const Vec2& emitterOrigin);
    void finishIfDone();

    Config _config;
    std::string _fileName;
    std::vector<Particle> _particles;  // capacity = total particles, never grown per frame
    int _particleCount = 0;
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = true;
    PositionType _positionType = PositionType::FREE;
    RefPtr<Texture2D> _texture;
    bool _textureLoaded = false;
    bool _fillCutReported = false;
};

using ParticleSystemQuad = ParticleSystem;

}  // namespace eng
