/*
 * Supplies the sound, animation, hit-test and label helpers that scenes share. The functions keep
 * no state here: sounds go straight to the audio engine, and animations are either returned for
 * the caller to run or started on the node passed in. Running actions carry meaning between
 * helpers, since tappedIdle treats a node that is still animating as not tappable.
 */
#include "Classes/kit/GameKit.h"

#include <set>
#include <sstream>

#include "Classes/kit/Pictures.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Trace.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace GameKit {

// The standard glow starts 0.25 s before the next puzzle, at 5.6 s; the derived time must be
// that very float so the timeline stays as it was.
static_assert(kStandardCelebration.nextPuzzleAt - kGlowFade == 5.6f);

unsigned playEffect(const std::string& file, bool loop) {
    return eng::AudioEngine::playEffect(file, loop, 1.f, 0.f, 1.f);
}

void useVoiceList() {
    const auto bytes = eng::FileUtils::instance().readFile("Voices.txt");
    // On a failed read the engine's voice list is left as it was and the game goes on.
    if (!bytes) {
        eng::reportError("kit: cannot read \"Voices.txt\"; spoken words play at the effects volume");
        return;
    }
    std::set<std::string> voices;
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    // One file name per line, kept exactly as written, so stray spaces or a carriage return would
    // become part of the name. Duplicates collapse in the set.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) voices.insert(line);
    eng::AudioEngine::setVoiceFiles(std::move(voices));
}

unsigned playUnderVoice(const std::string& file) {
    return eng::AudioEngine::playEffect(file, false, 1.f, 0.f, kUnderVoiceGain);
}

// The id is taken by reference, so the caller's copy is cleared and a later call cannot act on the
// old sound.
void stopLoop(unsigned& id) {
    if (eng::AudioEngine::isEffectPlaying(id)) eng::AudioEngine::stopEffect(id);
    id = 0;
}

// The way back ends at scale 1, not at the scale the node had before, so it suits nodes that rest
// at 1.
eng::FiniteTimeAction* pulse(float scale, float seconds) {
    return eng::Sequence::create({eng::ScaleTo::create(seconds, scale), eng::ScaleTo::create(seconds, 1.f)});
}

// Sets no starting scale: the caller must shrink the node first, or there is nothing to grow.
eng::FiniteTimeAction* popIn(float seconds, float scale, float delay) {
    eng::FiniteTimeAction* grow = eng::EaseBackOut::create(eng::ScaleTo::create(seconds, scale));
    if (delay <= 0) return grow;
    return eng::Sequence::create({eng::DelayTime::create(delay), grow});
}

// Three sequences run together because each changes a different property. Button 3 starts its
// wiggle at 0.36 s and ends it at 0.96 s; the turns sum to 0, so it finishes upright. Until then
// tappedIdle rejects it.
void riseInGridButton(eng::Node* button, int k) {
    button->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::MoveBy::create(0.4f, eng::Vec2(0, kGridButtonDrop))}));
    button->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f),
                                             eng::EaseBackOut::create(eng::ScaleTo::create(0.31f, 1.18f)),
                                             eng::ScaleTo::create(0.15f, 1.f)}));
    button->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.2f + 0.08f * float(k - 1)), eng::RotateBy::create(0.15f, -5.f),
         eng::RotateBy::create(0.15f, 5.f), eng::RotateBy::create(0.15f, 5.f), eng::RotateBy::create(0.15f, -5.f)}));
}

eng::Vec2 centreOf(const eng::Node* parent) {
    const eng::Size& s = parent->getContentSize();
    return eng::Vec2(s.width / 2, s.height / 2);
}

eng::Sprite* addCentred(eng::Node* parent, const std::string& file, int z) {
    return Pictures::add(parent, file, centreOf(parent), z);
}

// The node must not be null; tapBackButton checks that before calling.
bool tappedIdle(const eng::Node* node, const eng::Vec2& point) {
    return node->getBoundingBox().containsPoint(point) && node->getNumberOfRunningActions() == 0;
}

void dismissHintHand(eng::Sprite* hand) {
    if (!hand) return;
    // Stopped before hiding, because a pending Show from runHintTap would bring the hand back.
    hand->stopAllActions();
    hand->setVisible(false);
}

// For "a b" the effect gets 0 and 2 when counting Characters, 0 and 1 when counting DrawnLetters;
// both return 2. The length is read once, so the effect must not change the text.
int forEachLetter(eng::Label* label, const std::function<void(eng::Sprite*, int)>& effect, LetterCount count) {
    int drawn = 0;
    const int length = label->getStringLength();
    for (int k = 0; k < length; ++k) {
        eng::Sprite* letter = label->getLetter(k);
        if (!letter) continue;  // a blank or a line break
        effect(letter, count == LetterCount::Characters ? k : drawn);
        ++drawn;
    }
    return drawn;
}

float popInLetters(eng::Label* label, const LetterPopIn& how) {
    float end = 0;
    forEachLetter(
        label,
        [&how, &end](eng::Sprite* letter, int i) {
            if (how.stopFirst) letter->stopAllActions();
            letter->setScale(how.startScale.x, how.startScale.y);
            // With the defaults, "a b" gives delays of 0.1 and 0.22 s and a result of 0.28 s;
            // counting drawn letters, the b waits 0.16 s and the result is 0.22 s.
            const float delay = how.firstDelay + how.step * float(i);
            eng::ActionInterval* grow = eng::ScaleTo::create(how.growTime, 1.f);
            eng::FiniteTimeAction* growing = how.easeBackOut ? static_cast<eng::FiniteTimeAction*>(eng::EaseBackOut::create(grow))
                                                             : grow;
            letter->runAction(eng::Sequence::create({eng::DelayTime::create(delay), growing}));
            end = delay + how.growTime;
        },
        how.count);
    return end;
}

}  // namespace GameKit
