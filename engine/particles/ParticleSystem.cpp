/*
 * Turns an effect description into moving textured quads. A property list is read into a Config
 * with bounded numbers, which is then copied into a system and sizes its particle array. While the
 * node is in the scene, update emits the particles that are due, ages and moves the live ones, and
 * last detaches a finished system from its parent; draw turns the live ones into quads. Live
 * particles fill the first _particleCount slots of _particles, whose size equals
 * _config.totalParticles, and emission, removal and drawing all rely on that packing.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/PlistParser.h"
#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/core/Trace.h"

namespace eng {

namespace {

constexpr unsigned kGlOne = 1;
constexpr unsigned kGlSrcAlpha = 0x0302;
constexpr unsigned kGlOneMinusSrcAlpha = 0x0303;

// Uniform in [-1, 1): the spread applied to every variance.
float spread() { return Random::uniform(-1.f, 2.f); }

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5,
// cut to 255. Clamping first keeps the result inside a byte.
uint8_t toByte(float v) { return uint8_t(clamp01(v) * 255.f + 0.5f); }

// The design area: the unit in which fill budgets are counted.
double screenArea() {
    // The fixed size stands in while the window has none, so describe never divides by a zero
    // area.
    Size s = Director::getInstance()->getWinSize();
    return s.width > 0 && s.height > 0 ? double(s.width) * double(s.height) : 640.0 * 1136.0;
}

// The factors GL ES 2 takes for glBlendFunc.
bool isBlendFactor(unsigned f) { return f <= 1 || (f >= 0x0300 && f <= 0x0308) || (f >= 0x8001 && f <= 0x8004); }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new ParticleSystem();
    if (!ps->initWithFile(plistFile)) {
        // Keep a harmless stand-in so callers can go on using the result.
        ps->_fileName = plistFile;
        ps->_config = Config();
        ps->_config.duration = 0;
        ps->setTotalParticles(0);
        // Inactive and without particles, the system falls through its first update to
        // finishIfDone, which takes it off its parent.
        ps->_active = false;
    }
    ps->autorelease();
    return ps;
}

// The default Config has an emission rate of 0 and an endless duration, so the system emits
// nothing and does not finish by itself until setters change that.
ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    auto* ps = makeAutoreleased<ParticleSystem>();
    ps->setTotalParticles(count);
    return ps;
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::init() { return Node::init(); }

// Returns false when the file can't be parsed or its top level is no dictionary. Failures are not
// remembered, so the next call tries and reports again, whereas a description that loaded reports
// its bad values only once.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Games start the same few effects again and again (every rocket, every right answer):
    // each file is read and checked once, later systems copy its description.
    // Keyed by where the file was found, so a changed asset folder reads afresh.
    static std::unordered_map<std::string, Config> described;
    const std::string where = FileUtils::instance().fullPathFor(plistFile);
    if (auto it = described.find(where); it != described.end()) return applyConfig(it->second, plistFile);
    PlistValue root;
    std::string why;
    if (!PlistParser::parseFile(plistFile, root, why)) {
        reportError("cannot load particle file \"%s\": %s", plistFile.c_str(), why.c_str());
        _fileName = plistFile;
        return false;
    }
    if (!root.isDict()) {
        reportError("cannot load particle file \"%s\": top level is not a dictionary", plistFile.c_str());
        _fileName = plistFile;
        return false;
    }
    const Config c = describe(root, plistFile);
    // An empty path means the file was not located; storing it would let unrelated names share one
    // entry.
    if (!where.empty()) described.emplace(where, c);
    return applyConfig(c, plistFile);
}

// Bypasses the table of known descriptions. The name goes into error messages, becomes _fileName,
// and its folder is where a bare texture name is looked for.
bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& name) {
    return applyConfig(describe(d, name), name);
}

ParticleSystem::Config ParticleSystem::describe(const PlistValue& d, const std::string& name) {
    // Every number is finite and within a range the engine can afford, whatever the file says;
    // a value that had to be changed is reported with its key.
    auto num = [&d, &name](const char* key, double lo, double hi, double fallback = 0) {
        std::string problem;
        double v = d.getNumberIn(key, lo, hi, fallback, &problem);
        if (!problem.empty())
            reportError("particle file \"%s\": key \"%s\" %s", name.c_str(), key, problem.c_str());
        return float(v);
    };
    constexpr double kFar = 1e5;  // design units, degrees, and their rates per second
    // Editors spell a few variance keys two ways.
    auto num2 = [&d, &num](const char* key, const char* alt) {
        // The first spelling wins when a file has both.
        return num(d.has(key) ? key : alt, -kFar, kFar);
    };
    auto colour = [&num](const std::string& prefix, double lo) {
        return Color4F(num((prefix + "Red").c_str(), lo, 1), num((prefix + "Green").c_str(), lo, 1),
                       num((prefix + "Blue").c_str(), lo, 1), num((prefix + "Alpha").c_str(), lo, 1));
    };

    Config c;
    int total = int(num("maxParticles", 0, kMaxParticles));
    // The lower limit is the endless marker itself, -1, so it passes the range check. Other
    // negative values count as finite: -0.5 is below the elapsed time after one update, so
    // emission ends there.
    c.duration = num("duration", kDurationInfinity, 1e6, kDurationInfinity);
    c.mode = int(num("emitterType", 0, 1)) == 1 ? EmitterMode::RADIUS : EmitterMode::GRAVITY;
    c.gravity = Vec2(num("gravityx", -kFar, kFar), num("gravityy", -kFar, kFar));
    c.speed = num("speed", -kFar, kFar);
    c.speedVar = num("speedVariance", -kFar, kFar);
    c.radialAccel = num("radialAcceleration", -kFar, kFar);
    c.radialAccelVar = num2("radialAccelVariance", "radialAccelerationVariance");
    c.tangentialAccel = num("tangentialAcceleration", -kFar, kFar);
    c.tangentialAccelVar = num2("tangentialAccelVariance", "tangentialAccelerationVariance");
    // The file's maximum radius is where a particle starts and its minimum is where it ends, so in
    // radius mode particles usually spiral inwards.
    c.startRadius = num("maxRadius", -kFar, kFar);
    c.startRadiusVar = num("maxRadiusVariance", -kFar, kFar);
    c.endRadius = num("minRadius", -kFar, kFar);
    c.endRadiusVar = num("minRadiusVariance", -kFar, kFar);
    c.rotatePerSecond = num("rotatePerSecond", -kFar, kFar);
    c.rotatePerSecondVar = num("rotatePerSecondVariance", -kFar, kFar);
    c.angle = num("angle", -kFar, kFar);
    c.angleVar = num("angleVariance", -kFar, kFar);
    c.life = num("particleLifespan", 0, kMaxLifespan);
    c.lifeVar = num("particleLifespanVariance", -kMaxLifespan, kMaxLifespan);
    c.startSize = num("startParticleSize", 0, kMaxParticleSize);
    c.startSizeVar = num("startParticleSizeVariance", -kMaxParticleSize, kMaxParticleSize);
    // The marker -1 is both the lowest accepted value and the fallback; addParticle reads it as
    // "keep the start size".
    c.endSize = num("finishParticleSize", kStartSizeEqualToEndSize, kMaxParticleSize, kStartSizeEqualToEndSize);
    c.endSizeVar = num("finishParticleSizeVariance", -kMaxParticleSize, kMaxParticleSize);
    c.startSpin = num("rotationStart", -kFar, kFar);
    c.startSpinVar = num("rotationStartVariance", -kFar, kFar);
    c.endSpin = num("rotationEnd", -kFar, kFar);
    c.endSpinVar = num("rotationEndVariance", -kFar, kFar);
    c.startColor = colour("startColor", 0);
    c.startColorVar = colour("startColorVariance", -1);
    c.endColor = colour("finishColor", 0);
    c.endColorVar = colour("finishColorVariance", -1);
    c.sourcePosition = Vec2(num("sourcePositionx", -kFar, kFar), num("sourcePositiony", -kFar, kFar));
    c.posVar = Vec2(num("sourcePositionVariancex", -kFar, kFar), num("sourcePositionVariancey", -kFar, kFar));
    c.emissionRate = num("emissionRate", 0, kMaxEmissionRate);
    // Without a rate of its own, the system gets the one that just keeps it full: 100 particles
    // living 2 seconds need 50 per second. A zero life can't be divided by, so the count itself
    // becomes the rate.
    if (c.emissionRate <= 0) c.emissionRate = c.life > 0 ? float(total) / c.life : float(total);

    // Unlike num, this replaces a bad value with the fallback instead of using a clamped one,
    // because the nearest number in range need not be a blend factor at all.
    auto blendFactor = [&](const char* key, unsigned fallback) {
        std::string problem;
        double v = d.getNumberIn(key, 0, 0xFFFF, fallback, &problem);
        if (problem.empty() && isBlendFactor(unsigned(v))) return unsigned(v);
        reportError("particle file \"%s\": key \"%s\" %g is not a blend factor; 0x%x used", name.c_str(), key,
                    d.getNumber(key), fallback);
        return fallback;
    };
    unsigned src = blendFactor("blendFuncSource", kGlOne);
    unsigned dst = blendFactor("blendFuncDestination", kGlOneMinusSrcAlpha);
    // Textures and vertex colours are premultiplied: alpha is already in the colour.
    if (src == kGlSrcAlpha) src = kGlOne;
    // With source alpha kept, alpha would be applied twice: full red at alpha 0.5 is already
    // stored as 0.5 and would be blended as 0.25.
    c.blend = BlendFunc{src, dst};

    c.textureFile = d.getString("textureFileName");
    // Editors name the picture relative to the description file's folder.
    const size_t slash = name.rfind('/');
    // For "fx/star.plist" naming "star.png", "fx/star.png" is tried and taken only if it exists;
    // otherwise the bare name stays. A texture name that already has a folder is left alone.
    if (slash != std::string::npos && !c.textureFile.empty() && c.textureFile.find('/') == std::string::npos) {
        std::string sibling = name.substr(0, slash + 1) + c.textureFile;
        if (!FileUtils::instance().fullPathFor(sibling).empty()) c.textureFile = sibling;
    }
    if (c.textureFile.empty())
        reportError("particle file \"%s\" names no texture file (embedded texture data is not supported)",
                    name.c_str());

    // Count and size together: a particle fills at most the screen (the rest is clipped).
    const double largest = std::max({0.0, double(c.startSize) + std::fabs(double(c.startSizeVar)),
                                     double(c.endSize) + std::fabs(double(c.endSizeVar))});
    // Share of the design area one particle covers at its largest. On 1000 by 500 units, size 500
    // covers 250000 / 500000 = 0.5 screens; 20 of them ask for 10, over the limit of 4, so int(4 /
    // 0.5) = 8 are kept.
    const double screens = std::min(largest * largest / screenArea(), 1.0);
    if (total > 0 && screens * total > kMaxSystemFillScreens) {
        // The product just passed the limit, so screens is above zero and the division is defined.
        const int kept = std::max(1, int(kMaxSystemFillScreens / screens));
        reportError("particle file \"%s\": %d particles of size up to %g would fill %.1f screens; cut to %d "
                    "(a system may fill %g)",
                    name.c_str(), total, largest, screens * total, kept, kMaxSystemFillScreens);
        total = kept;
    }
    c.totalParticles = total;
    return c;
}

// The Config is copied, so later setter calls change this system alone and not the shared
// description it came from.
bool ParticleSystem::applyConfig(const Config& c, const std::string& name) {
    if (!Node::init()) return false;
    _fileName = name;
    _config = c;
    // Must follow the copy: it brings the particle array in line with the new count.
    setTotalParticles(c.totalParticles);
    // The editor's emitter position is where the effect starts until the game places it.
    setPosition(c.sourcePosition);
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    return true;
}

// The one place that resizes _particles, keeping its size equal to _config.totalParticles. Setting
// the count any other way would let addParticle write past the end.
void ParticleSystem::setTotalParticles(int count) {
    count = std::clamp(count, 0, kMaxParticles);
    _config.totalParticles = count;
    _particles.resize(size_t(count));
    _particles.shrink_to_fit();
    // Particles beyond the new capacity are dropped at once, or update and draw would index slots
    // that no longer exist.
    if (_particleCount > count) _particleCount = count;
}

// Clearing the loaded flag makes the next draw fetch the new picture.
void ParticleSystem::setTextureFile(const std::string& file) {
    _texture.reset();
    _textureLoaded = false;
    _config.textureFile = file;
}

// Updates run only between onEnter and onExit, so a system outside the running scene neither emits
// nor ages its particles.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Ends emission only. Live particles go on moving and fading until their time is up, and only then
// can finishIfDone remove the system.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    // The old particles are only marked as expired. The next update's loop removes them, and until
    // then they still count towards _particleCount.
    for (int i = 0; i < _particleCount; ++i) _particles[size_t(i)].timeToLive = 0;
}

// The caller must have checked that there is room, since the slot index is not tested here. Slots
// are reused, so every field the current mode reads has to be set; those of the other mode may
// hold old values.
void ParticleSystem::addParticle(const Vec2& emitterOrigin) {
    const Config& c = _config;
    Particle& p = _particles[size_t(_particleCount++)];
    // A variance larger than the life can give a negative result, which becomes 0; such a particle
    // is removed in the same update that emitted it.
    float life = std::max(0.f, c.life + c.lifeVar * spread());
    p.timeToLive = life;
    // Turns a total change into a rate per second, so end values are reached as the life runs out:
    // size 10 to 30 over 2 seconds gives 10 per second. Zero life gives zero rates instead of a
    // division by zero.
    float inv = life > 0 ? 1.f / life : 0.f;

    // pos is an offset from the emission point, while startPos records where the emitter was.
    // Motion changes only pos; draw combines the two according to the position type.
    p.pos = Vec2(c.posVar.x * spread(), c.posVar.y * spread());
    p.startPos = emitterOrigin;

    Color4F s(clamp01(c.startColor.r + c.startColorVar.r * spread()),
              clamp01(c.startColor.g + c.startColorVar.g * spread()),
              clamp01(c.startColor.b + c.startColorVar.b * spread()),
              clamp01(c.startColor.a + c.startColorVar.a * spread()));
    Color4F e(clamp01(c.endColor.r + c.endColorVar.r * spread()),
              clamp01(c.endColor.g + c.endColorVar.g * spread()),
              clamp01(c.endColor.b + c.endColorVar.b * spread()),
              clamp01(c.endColor.a + c.endColorVar.a * spread()));
    p.color = s;
    p.deltaColor = Color4F((e.r - s.r) * inv, (e.g - s.g) * inv, (e.b - s.b) * inv, (e.a - s.a) * inv);

    float startSize = std::max(0.f, c.startSize + c.startSizeVar * spread());
    p.size = startSize;
    // An exact comparison works because -1 is stored without rounding.
    if (c.endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.f, c.endSize + c.endSizeVar * spread());
        p.deltaSize = (endSize - startSize) * inv;
    }

    float startSpin = c.startSpin + c.startSpinVar * spread();
    float endSpin = c.endSpin + c.endSpinVar * spread();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inv;

    float a = (c.angle + c.angleVar * spread()) * kDegToRad;
    if (c.mode == EmitterMode::GRAVITY) {
        float speed = c.speed + c.speedVar * spread();
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
    } else {
        float startRadius = c.startRadius + c.startRadiusVar * spread();
        // An end radius of exactly -1 reuses the start radius already drawn, variance included, so
        // deltaRadius is 0 and the particle circles at a constant distance.
        float endRadius = c.endRadius == kStartRadiusEqualToEndRadius ? startRadius
                                                                      : c.endRadius + c.endRadiusVar * spread();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inv;
        p.angle = a;
        // Despite its name the field holds radians per second, which update adds straight to the
        // angle: 90 degrees is stored as about 1.57.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kDegToRad;
    }
}

// Emission comes before ageing, so a new particle already moves and loses dt of its life in the
// update that creates it.
void ParticleSystem::update(float dt) {
    if (_active && _config.emissionRate > 0) {
        const float interval = 1.f / _config.emissionRate;
        // Time is saved up only while there is room; otherwise a full system would release a burst
        // as soon as slots came free.
        if (_particleCount < _config.totalParticles) _emitCounter += dt;
        if (_particleCount < _config.totalParticles && _emitCounter > interval) {
            // Worked out once for all particles due in this update, and in a space that depends on
            // the type: world for FREE, the parent's for RELATIVE. GROUPED leaves it unset, as
            // draw does not read startPos there.
            Vec2 origin;
            if (_positionType == PositionType::FREE)
                origin = getNodeToWorldTransform().apply(getAnchorPointInPoints());
            else if (_positionType == PositionType::RELATIVE)
                origin = _position;
            // The remainder carries over, so the average rate does not depend on frame length. At
            // 4 per second the interval is 0.25; a dt of 0.6 emits two particles and leaves 0.1.
            while (_particleCount < _config.totalParticles && _emitCounter > interval) {
                addParticle(origin);
                _emitCounter -= interval;
            }
        }
        _elapsed += dt;
        if (_config.duration != kDurationInfinity && _config.duration < _elapsed) stopSystem();
    } else if (_active && _config.duration != kDurationInfinity) {
        // A system with a zero rate still runs out its finite duration, so it can finish and be
        // removed.
        _elapsed += dt;
        if (_config.duration < _elapsed) stopSystem();
    }

    const bool gravityMode = _config.mode == EmitterMode::GRAVITY;
    for (int i = 0; i < _particleCount;) {
        Particle& p = _particles[size_t(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Swap-remove keeps the live particles packed at the front.
            p = _particles[size_t(--_particleCount)];
            // The index stays put because the particle moved into this slot has not been aged in
            // this update yet.
            continue;
        }
        if (gravityMode) {
            // Since pos is measured from the emission point, this points away from it. The
            // tangential direction is the same vector turned a quarter counter-clockwise: (1, 0)
            // becomes (0, 1).
            Vec2 radial = p.pos.normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Both signs are negative, so a particle sits opposite its angle: angle 0 with radius
            // 10 gives x = -10.
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Channels may drift slightly outside 0 to 1 here; draw clamps them.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Must stay last, as it may take this node out of the scene.
    finishIfDone();
}

void ParticleSystem::finishIfDone() {
    if (_active || _particleCount > 0 || !_autoRemoveOnFinish || !_parent) return;
    // Stay alive until the end of the frame: the scheduler is still inside our update.
    retain();
    autorelease();
    removeFromParent();
}

// Repeats the centre calculation of draw, so a change to one must be made in the other. An index
// outside the live particles gives a default Vec2.
Vec2 ParticleSystem::getParticleWorldPosition(int index) const {
    if (index < 0 || index >= _particleCount) return Vec2();
    const Particle& p = _particles[size_t(index)];
    Affine toWorld = getNodeToWorldTransform();
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 local = p.pos + anchor;
    // For FREE the emission point is brought into node space and transformed back, so it stays
    // fixed in the world, while the offset pos still turns and scales with the node as it is now.
    // For RELATIVE, emission at x = 100 with the node now at 130 adds -30, which cancels the
    // node's own move.
    if (_positionType == PositionType::FREE)
        local = p.pos + toWorld.inverse().apply(p.startPos);
    else if (_positionType == PositionType::RELATIVE)
        local = p.pos + anchor + (p.startPos - _position);
    return toWorld.apply(local);
}

Color4F ParticleSystem::getParticleColor(int index) const {
    if (index < 0 || index >= _particleCount) return Color4F();
    return _particles[size_t(index)].color;
}

void ParticleSystem::draw(Renderer& renderer, const Affine& transform) {
    if (_particleCount == 0) return;
    if (!_textureLoaded) {
        // Set before the attempt, so a picture that fails to load is not tried again on every
        // frame.
        _textureLoaded = true;
        if (!_config.textureFile.empty()) {
            _texture = TextureCache::instance().addImage(_config.textureFile);
        }
    }
    if (!_texture) return;

    const unsigned tex = _texture->getName();
    const bool flip = _texture->isFlippedVertically();
    // The whole picture, wherever it sits (an atlas frame is a part of its page).
    const float pw = _texture->getContentSize().width, ph = _texture->getContentSize().height;
    const float u0 = _texture->texU(0), u1 = _texture->texU(pw);
    // A flipped texture is used over its whole height, with v running from 1 at the top to 0 at
    // the bottom.
    const float vTop = flip ? 1.f : _texture->texV(0), vBottom = flip ? 0.f : _texture->texV(ph);
    const float opacity = _displayedOpacity / 255.f;
    const Vec2 anchor = getAnchorPointInPoints();
    Affine toNode;
    // Inverted once here rather than for each particle.
    if (_positionType == PositionType::FREE) toNode = transform.inverse();
    // What every effect queued this frame may fill together; particles past it wait for a
    // frame with room, so no number of systems can stall the frame.
    float projW = 0, projH = 0;
    renderer.getProjectionOrtho(projW, projH);
    const double target = double(projW) * double(projH);
    // A reference to the renderer's own counter: what is added below also counts against the
    // systems drawn after this one.
    double& frameFill = renderer.queuedEffectFill();

    for (int i = 0; i < _particleCount; ++i) {
        const Particle& p = _particles[size_t(i)];
        Vec2 center;
        switch (_positionType) {
            case PositionType::FREE: center = p.pos + toNode.apply(p.startPos); break;
            case PositionType::RELATIVE: center = p.pos + anchor + (p.startPos - _position); break;
            case PositionType::GROUPED: center = p.pos + anchor; break;
        }
        const float h = p.size * 0.5f;
        // Node rotation is clockwise.
        const float rad = -p.rotation * kDegToRad;
        // Both already include the half size, so corner only needs signs. Size 20 unrotated puts
        // corner(1, 1) at (+10, +10); rotated by 90 it lands at (+10, -10), a clockwise turn.
        const float cr = std::cos(rad) * h, sr = std::sin(rad) * h;
        auto corner = [&](float sx, float sy) {
            return transform.apply(Vec2(center.x + sx * cr - sy * sr, center.y + sx * sr + sy * cr));
        };
        // Colours are multiplied by the final alpha to match the premultiplied blending: full red
        // at alpha 0.5 and full opacity gives 128 in both red and alpha.
        const float a = clamp01(p.color.a) * opacity;
        const uint8_t r = toByte(p.color.r * a), g = toByte(p.color.g * a), b = toByte(p.color.b * a),
                      al = toByte(a);
        Quad q;
        Vec2 v = corner(-1, -1);
        q.bl = {v.x, v.y, r, g, b, al, u0, vBottom};
        v = corner(1, -1);
        q.br = {v.x, v.y, r, g, b, al, u1, vBottom};
        v = corner(-1, 1);
        q.tl = {v.x, v.y, r, g, b, al, u0, vTop};
        v = corner(1, 1);
        q.tr = {v.x, v.y, r, g, b, al, u1, vTop};
        // The cross product of two edges gives the area even when the quad is rotated or skewed by
        // the transform.
        const double area = std::fabs(double(q.br.x - q.bl.x) * double(q.tl.y - q.bl.y) -
                                      double(q.br.y - q.bl.y) * double(q.tl.x - q.bl.x));
        // One particle counts for at most a full screen, as the rest is clipped. Without a
        // projection size the target is 0 and no limit applies.
        const double fill = target > 0 ? std::min(area, target) : area;
        if (target > 0 && frameFill + fill > kMaxFrameFillScreens * target) {
            // Reported once per system, or the message would repeat on every crowded frame.
            if (!_fillCutReported) {
                _fillCutReported = true;
                reportError("particle effects fill over %g screens a frame: \"%s\" drew %d of %d particles",
                            kMaxFrameFillScreens, _fileName.c_str(), i, _particleCount);
            }
            // Later slots are skipped for this frame only in drawing; update goes on ageing them.
            break;
        }
        frameFill += fill;
        renderer.addQuad(tex, _config.blend, q);
    }
}

}  // namespace eng
