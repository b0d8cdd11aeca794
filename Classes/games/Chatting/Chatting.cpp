/*
 * Runs a pretend chat in which a tapped sticker becomes a bubble and a random sticker comes back
 * as the answer. init builds the bubbles, pages and buttons, then runOpening animates them and
 * schedules the first SetMessage. Busy starts true and SetMessage clears it, so taps are dropped
 * until the contact has spoken; sendSticker sets it again and schedules the next answer. Both
 * sides follow one order: stop the old avatar, choose a hidden slot, move the visible stack up,
 * then show the new bubble.
 */
#include "Classes/games/Chatting/Chatting.h"

#include <cstdio>
#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "engine/audio/AudioEngine.h"
#include "engine/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"

namespace {
const eng::Vec2 kCentre(320, 568);
// Resting heights are 370, 530, 690, 850 and 1010, one step of 160 apart. kLeaveY lies between the
// last two, so a bubble at 850 still moves up to 1010 and one at 1010 leaves with the next
// message.
constexpr float kStartLineY = 220;
constexpr float kShownY = 370;
constexpr float kLeaveY = 900;
constexpr float kStackStep = 160;

// The avatar of the newest bubble of a side rocks until that side's next message.
void wiggle(eng::Sprite* avatar) {
    // The 0.2 s delay lets the bubble finish its slide first. Each swing comes back with RotateTo
    // 0 rather than an opposite RotateBy, so errors cannot build up over endless repeats.
    avatar->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.2f),
         eng::Repeat::create(eng::Sequence::create({eng::RotateBy::create(0.1f, -5), eng::RotateTo::create(0.1f, 0),
                                                    eng::RotateBy::create(0.1f, 5), eng::RotateTo::create(0.1f, 0)}),
                             eng::kRepeatForever)}));
}

void stopWiggle(eng::Sprite* avatar) {
    avatar->stopAllActions();
    // Stopping can catch the avatar in mid-swing, so it is set upright by hand.
    avatar->setRotation(0);
}
}  // namespace

eng::Scene* Chatting::createScene() { return eng::createLayerScene<Chatting>(); }

bool Chatting::init() {
    if (!GameFrame::init()) return false;

    Chat_Bg = Pictures::add(this, "Chating_Screen.png", kCentre);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the chat background takes its place
    layout.topBarZ = 5;
    layout.frameZ = 5;
    layout.backZ = 5;
    layout.bodyZ = 5;
    layout.panelZ = 5;
    buildFrame(layout);
    // The panel behind the stickers is decoded whole (3.8 MB): before the sticker pages.
    Pictures::loadEarly("Chat_Thumb_Panel.png");

    for (int slot = 1; slot <= 3; ++slot) {
        buildBubble(Incoming, slot, "Chat_Panel1.png", 390, Contact_Avatar, true);
        buildBubble(Outgoing, slot, "Chat_Panel2.png", 250, Child_Avatar, false);
    }
    Thumb_Panel = Pictures::add(this, "Chat_Thumb_Panel.png", Chat_Bg->getPosition());
    Panel_Line = Pictures::add(this, "Chat_Panel_Line.png", eng::Vec2(320, 568 - 285));
    Next_Btn = addButton(this, "Chat_Next.png", eng::Vec2(590, 160), kNextTag);
    Next_Btn->setScale(0);
    Prev_Btn = addButton(this, "Chat_Prev.png", eng::Vec2(55, 160), kPrevTag);
    Prev_Btn->setScale(0);
    buildPages();
    Hint_Hand = addHintHand(eng::Vec2(225, 190));

    runOpening();
    registerListeners();
    fitToScreen();
    return true;
}

void Chatting::buildBubble(Bubbles& side, int slot, const char* panel, float x, int avatarNumber, bool avatarOnLeft) {
    eng::Sprite* bubble = Pictures::add(this, panel, eng::Vec2(x, kStartLineY));
    bubble->setVisible(false);
    const eng::Size size = bubble->getContentSize();
    side.bubble[slot] = bubble;
    side.picture[slot] = GameKit::addCentred(bubble, "Chat_Thumb_40.png");
    // Picture and avatar are children of the bubble, so they hide and move with it, and x counts
    // from the panel's left edge: -80 is left of it, and a 340 wide panel puts the right-hand
    // avatar at 420.
    const float avatarX = avatarOnLeft ? -80.f : size.width + 80.f;
    side.avatar[slot] = Pictures::add(bubble, Pictures::numbered("Chat_Char_Use%d.png", avatarNumber), eng::Vec2(avatarX, size.height / 2));
}

eng::ui::Button* Chatting::addButton(eng::Node* parent, const std::string& file, const eng::Vec2& pos, int tag) {
    eng::ui::Button* button = eng::ui::Button::create(file, file);
    button->setPressedActionEnabled(false);
    button->setPosition(pos);
    button->setTag(tag);
    button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { ThumbPressed(sender, type); });
    parent->addChild(button, 0);
    return button;
}

void Chatting::buildPages() {
    int number = 1;
    for (int page = 1; page <= kPageCount; ++page) {
        eng::Layer* layer = eng::Layer::create();
        layer->setPosition(eng::Vec2(-1000, 0));
        addChild(layer, 0);
        Pages[page] = layer;
        const bool wide = page >= 4;  // pages 4..7 hold six wider stickers
        const int perRow = wide ? 3 : 4;
        const float firstX = wide ? 145 : 140;
        float x = firstX, y = 210;
        // number runs on across pages: three pages of 8 take 1..24 and four of 6 take 25..48. The
        // total must match kStickerCount, which sizes Stickers.
        for (int i = 0; i < 2 * perRow; ++i, ++number) {
            if (i == perRow) {
                x = firstX;
                y = 80;
            }
            eng::ui::Button* sticker = addButton(layer, Pictures::numbered("Chat_Thumb_%d.png", number), eng::Vec2(x, y), number);
            Stickers[number] = sticker;
            // Wide stickers overlap by 5, so 150 wide ones stand at 145, 290 and 435; the narrow
            // ones stand at 140, 260, 380 and 500.
            x += wide ? sticker->getContentSize().width - 5 : 120;
        }
    }
}

void Chatting::runOpening() {
    // Pages 7..2 flash past, then page 1 slides in and stays.
    for (int page = kPageCount; page >= 2; --page) {
        // Page 7 starts at 0.05 s and page 2 at 0.8 s, each crossing to x 1000 in 0.4 s. They end
        // there at scale 0, which is why flipPage scales a page back to 1 when going forward.
        const float delay = 0.05f + 0.15f * float(kPageCount - page);
        Pages[page]->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::MoveTo::create(0.2f, eng::Vec2(0, 0)),
                                                      eng::MoveTo::create(0.2f, eng::Vec2(1000, 0)), eng::ScaleTo::create(0, 0)}));
    }
    Pages[1]->runAction(eng::Sequence::create({eng::DelayTime::create(0.95f), eng::MoveTo::create(0.2f, eng::Vec2(0, 0))}));
    Next_Btn->runAction(eng::Sequence::create({eng::DelayTime::create(1.3f), eng::ScaleTo::create(0.22f, 1)}));
    eng::ui::Button* prev = Prev_Btn;
    Prev_Btn->runAction(eng::Sequence::create({eng::DelayTime::create(1.3f), eng::ScaleTo::create(0.22f, 1),
                                               eng::CallFunc::create([prev] { showDisabled(prev); })}));
    runHintTap(Hint_Hand);
    // The contact opens the chat; stickers wait until then.
    scheduleOnce(&Chatting::SetMessage, 0.6f);
}

void Chatting::showEnabled(eng::Node* button) {
    button->setColor(eng::Color3B::WHITE);
    button->setOpacity(255);
}

void Chatting::showDisabled(eng::Node* button) {
    button->setColor(eng::Color3B::GRAY);
    button->setOpacity(180);
}

// Opacity doubles as the enabled state: showDisabled's 180 makes a page button ignore taps, and
// changing the opacity for looks alone would do the same.
bool Chatting::isEnabled(const eng::Node* button) { return button->getOpacity() == 255; }

bool Chatting::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return !isLocked();
}

void Chatting::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    tapBackButton();
}

void Chatting::ThumbPressed(eng::Ref* sender, eng::ui::Widget::TouchEventType eventType) {
    if (eventType != eng::ui::Widget::TouchEventType::ENDED) return;
    if (isLocked() || Busy) return;
    GameKit::dismissHintHand(Hint_Hand);

    auto* button = static_cast<eng::ui::Button*>(sender);
    if (button->getTag() == kNextTag) {
        if (isEnabled(button)) flipPage(+1);
    } else if (button->getTag() == kPrevTag) {
        if (isEnabled(button)) flipPage(-1);
    } else if (isEnabled(button)) {
        sendSticker(button);
    }
}

void Chatting::flipPage(int step) {
    const int target = Current_Page + step;
    // The previous-page button is still white while it grows in at the opening: there is no
    // page before the first.
    if (target < 1 || target > kPageCount) return;

    GameKit::playEffect("Btn_tap.mp3");
    // 0.62 s is the 0.12 s wait plus the 0.5 s slide, so no tap lands on a moving page.
    lockInput(0.62f);
    for (eng::ui::Button* pageButton : {Next_Btn, Prev_Btn})
        pageButton->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.12f, 0), eng::DelayTime::create(0.5f), eng::ScaleTo::create(0.15f, 1)}));

    const float away = step > 0 ? -1000.f : 1000.f;
    Pages[Current_Page]->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.12f), eng::MoveTo::create(0.5f, eng::Vec2(away, 0))}));
    Current_Page = target;
    // Going back needs no rescale: an earlier page was already shown, so it waits at -1000 at full
    // size.
    if (step > 0)
        Pages[target]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.12f), eng::ScaleTo::create(0, 1), eng::MoveTo::create(0.5f, eng::Vec2(0, 0))}));
    else
        Pages[target]->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.12f), eng::MoveTo::create(0.5f, eng::Vec2(0, 0))}));

    // The change of look waits 0.12 s, until both buttons have shrunk to nothing, so it is not
    // seen. A step opens the way back, so the opposite button turns white; the other greys on
    // reaching an end, as Next does on the step from 6 to 7.
    eng::ui::Button* opposite = step > 0 ? Prev_Btn : Next_Btn;
    eng::ui::Button* same = step > 0 ? Next_Btn : Prev_Btn;
    opposite->runAction(eng::Sequence::create({eng::DelayTime::create(0.12f), eng::CallFunc::create([opposite] { showEnabled(opposite); })}));
    if (target == 1 || target == kPageCount)
        same->runAction(eng::Sequence::create({eng::DelayTime::create(0.12f), eng::CallFunc::create([same] { showDisabled(same); })}));
}

void Chatting::sendSticker(eng::ui::Button* sticker) {
    stopWiggle(Outgoing.avatar[Last_Outgoing]);
    GameKit::playEffect("Btn_tap.mp3");
    lockInput(0.25f);
    sticker->runAction(eng::Sequence::create({eng::ScaleTo::create(0, 0.8f), GameKit::popIn(0.25f)}));

    // Chosen before moveStack, while the slot is still hidden, so the move skips it and the new
    // bubble rises from the start line on its own.
    const int slot = chooseSlot(Outgoing);
    Last_Outgoing = slot;
    Busy = true;
    moveStack();
    GameKit::playEffect("Chat_Outgoing_Message.mp3");
    showInSlot(Outgoing, slot, sticker->getTag());
    // The 0.4 s wait is longer than the 0.2 s move, so a bubble that leaves at the top is hidden
    // and reusable by the time its side speaks again.
    scheduleOnce(&Chatting::SetMessage, kAnswerDelay);
}

void Chatting::SetMessage(float) {
    if (!Busy) return;
    GameKit::playEffect("Chat_Incoming_Message.mp3");
    // Slot 0 holds no avatar, so the first message skips this.
    if (Last_Incoming > 0) stopWiggle(Incoming.avatar[Last_Incoming]);
    // Outlasts the 0.2 s slide, so the next send finds the bubbles at rest on their steps.
    lockInput(0.25f);
    const int slot = chooseSlot(Incoming);
    Last_Incoming = slot;
    moveStack();
    Busy = false;
    showInSlot(Incoming, slot, int(GameRandom::mod(kStickerCount)) + 1);
}

// The sides take turns, so at most five bubbles rest on screen and the side about to speak holds
// no more than two of them, which leaves it a free slot.
int Chatting::chooseSlot(const Bubbles& side) {
    for (int slot = 1; slot <= 3; ++slot)
        if (!side.bubble[slot]->isVisible()) return slot;
    return 3;
}

void Chatting::moveStack() {
    for (int slot = 1; slot <= 3; ++slot) {
        for (eng::Sprite* bubble : {Incoming.bubble[slot], Outgoing.bubble[slot]}) {
            if (!bubble->isVisible()) continue;
            const eng::Vec2 pos = bubble->getPosition();
            if (pos.y >= kLeaveY) {
                // Leaves at the top during the move, then waits hidden on its start line. One
                // sequence, so the move cannot land after the return to the start line.
                bubble->runAction(eng::Sequence::create({eng::Show::create(), eng::MoveBy::create(0.2f, eng::Vec2(0, kStackStep)),
                                                         eng::Hide::create(), eng::Place::create(eng::Vec2(pos.x, kStartLineY))}));
            } else {
                bubble->runAction(eng::Sequence::create({eng::Show::create(), eng::MoveBy::create(0.2f, eng::Vec2(0, kStackStep))}));
            }
        }
    }
}

void Chatting::showInSlot(Bubbles& side, int slot, int sticker) {
    eng::Sprite* picture = side.picture[slot];
    picture->setTexture(Pictures::numbered("Chat_Thumb_%d.png", sticker));
    picture->runAction(eng::Sequence::create({eng::ScaleTo::create(0.1f, 1.35f), eng::ScaleTo::create(0.22f, 1)}));
    eng::Sprite* bubble = side.bubble[slot];
    bubble->runAction(eng::Sequence::create({eng::Show::create(), eng::MoveTo::create(0.2f, eng::Vec2(bubble->getPositionX(), kShownY))}));
    wiggle(side.avatar[slot]);
}
