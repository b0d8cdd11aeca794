// The property-list reader and the particle system built from it: any document parses or gives
// an error; any dictionary gives a system within its limits that can run.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/PlistParser.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Trace::setSink([](std::string_view, std::string_view) {});  // errors are expected here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::PlistValue root;
    std::string why;
    if (!eng::PlistParser::parse(reinterpret_cast<const char*>(data), size, root, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (!root.isDict()) return 0;
    auto* ps = new eng::ParticleSystem();
    if (ps->initWithDictionary(root, "fuzz.plist")) {
        const eng::ParticleSystem::Config& c = ps->getConfig();
        if (c.totalParticles < 0 || c.totalParticles > eng::ParticleSystem::kMaxParticles) std::abort();
        for (float v : {c.duration, c.speed, c.life, c.lifeVar, c.startSize, c.endSize, c.emissionRate, c.angle})
            if (!std::isfinite(v)) std::abort();
        for (int i = 0; i < 30; ++i) ps->update(1.f / 60);
        if (ps->getParticleCount() > c.totalParticles) std::abort();
    }
    ps->release();
    return 0;
}
