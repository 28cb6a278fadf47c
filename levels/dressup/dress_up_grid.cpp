// The dress-up levels' item grid and dressing: the category bar, the paged pictures, taking an
// item, dragging it onto the friend, and what she then wears.
#include <cstdlib>

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/node_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_file.hpp"
#include "frame/sound_paths.hpp"
#include "frame/touch_gate.hpp"
#include "levels/dressup/dress_up_level.hpp"

namespace game {

using namespace dressup;

namespace {
// Turns touches into clothes on one friend. A category button opens the panel on the current page,
// a touched picture becomes the held picture and closes the panel, and dragging it onto the drop
// zone starts a timed chain that dresses her, cheers and zooms out. Letting go earlier sends the
// picture away instead. The picked and grabbed flags tell these steps apart, while the list of
// undressed categories decides the next prompt and when the tick appears. loadGrid has to run
// before the rest, and after the friends are loaded.
constexpr const char* kTag = "dressup";
// Times both the friend's zoom and the held picture's move to the hint hand, so the two run
// equally long.
constexpr double kZoomSeconds = 0.4;
// Used for the slide and for the wait that ends it; if the two differed, the picture would vanish
// in mid-slide or linger after it.
constexpr double kLetGoSeconds = 0.25;
// Where the held picture waits, hidden, once it has been dressed.
constexpr eng::Vec2 kDressedItemRest{147, 256};
// The dressing chain, on the held picture, and the friend's zoom, on her.
constexpr int kDressingTag = 1;
constexpr int kZoomTag = 2;
}  // namespace

// An item has one picture for the grid and one for each part worn, all under the same number n: an
// item of two parts is looked up under three names.
std::string DressUpLevel::smallPicture(int category, int n) const {
    return pictures::itemPicture(config_.itemFolderPrefix, category, pictures::kGridPart, n);
}

std::string DressUpLevel::partPicture(int category, int part, int n) const {
    const WornPart& worn = config_.categories[size_t(category)].parts[size_t(part)];
    return pictures::itemPicture(config_.itemFolderPrefix, category, worn.pictures, n);
}

void DressUpLevel::loadGrid() {
    for (int i = 0; i < categoryCount_; ++i) {
        eng::Node* hand =
            fileNode(sceneRoot_, nodes::dress_up::kHintHands.at(i), config_.sceneFile);
        hintHands_[size_t(i)] = hand;
        if (!hand) continue;
        hand->setVisible(false);
        // Kept as the place where a dropped picture flies to. It is read here, before the entry
        // sequence starts shaking the hands.
        hintHandPositions_[size_t(i)] = hand->getPosition();
    }
    gridPanel_ = fileNode(sceneRoot_, nodes::dress_up::kGrid, config_.sceneFile);
    if (gridPanel_) gridPanel_->setVisible(false);
    dragItem_ = dynamic_cast<eng::Sprite*>(
        fileNode(sceneRoot_, nodes::dress_up::kDragItem, config_.sceneFile));
    if (dragItem_) dragItem_->setVisible(false);
    dropZone_ = fileNode(sceneRoot_, nodes::dress_up::kDropZone, config_.sceneFile);

    categoryBar_ = fileNode(sceneRoot_, nodes::dress_up::kCategoryBar, config_.sceneFile);
    for (int j = 0; j < categoryCount_; ++j)
        categoryButtons_[size_t(j)] =
            fileNode(categoryBar_, nodes::dress_up::kCategoryButtons.at(j + 1), config_.sceneFile);
    if (gridPanel_) {
        gridUpArrow_ = fileNode(gridPanel_, nodes::dress_up::kGridUp, config_.sceneFile);
        gridDownArrow_ = fileNode(gridPanel_, nodes::dress_up::kGridDown, config_.sceneFile);
    }

    for (int k = 0; k < categoryCount_; ++k) {
        for (int p = 0; p < pagesPerCategory_; ++p) {
            for (int s = 0; s < itemsPerPage_; ++s) {
                // Counts through the category across its pages, so the picture's file number is
                // tag + 1. With 6 slots to a page, page 1 slot 2 would have tag 8 and show item 9.
                // takeItem computes its number the same way, and the two must agree.
                const int tag = p * itemsPerPage_ + s;
                auto picture = eng::Sprite::create(smallPicture(k, tag + 1));
                picture->setPosition(config_.slots[size_t(s)]);
                if (gridPanel_) gridPanel_->addChild(picture, 3, tag);
                itemPictures_[size_t(k)][size_t(p)][size_t(s)] = picture.get();
            }
        }
    }

    // Reads the friend's node, so loadCharacters must already have set it.
    eng::Node* dressed = dressedCharacter();
    for (int k = 0; k < categoryCount_; ++k) {
        const Category& category = config_.categories[size_t(k)];
        for (int part = 0; part < category.partCount; ++part) {
            const WornPart& worn = category.parts[size_t(part)];
            auto* sprite =
                dynamic_cast<eng::Sprite*>(fileNode(dressed, worn.path, config_.sceneFile));
            wornParts_[size_t(k)][size_t(part)] = sprite;
            if (sprite && worn.hiddenAtStart) sprite->setVisible(false);
        }
    }
}

// Hides the pictures of every category, not just the current one, because they all sit on the same
// panel at the same slots. The panel's own visibility is left alone; showPage opens it.
void DressUpLevel::gridFun() {
    for (auto& category : itemPictures_)
        for (auto& page : category)
            for (eng::Sprite* picture : page)
                if (picture) picture->setVisible(false);
    for (int s = 0; s < itemsPerPage_; ++s)
        if (eng::Sprite* picture = itemPicture(currentCategory_, currentPage_, s))
            picture->setVisible(true);
}

void DressUpLevel::gridFunOut() {
    for (auto& category : itemPictures_)
        for (auto& page : category)
            for (eng::Sprite* picture : page)
                if (picture) picture->setVisible(false);
    if (gridPanel_) gridPanel_->setVisible(false);
}

void DressUpLevel::showPage() {
    if (gridPanel_) gridPanel_->setVisible(true);
    gridFun();
}

// Returns at the first button hit, so one touch chooses at most one category. Pressing the current
// category again simply reopens its page, which is how the grid comes back after a pick has closed
// it.
bool DressUpLevel::pressCategory(eng::Vec2 point) {
    for (int j = 0; j < categoryCount_; ++j) {
        if (!hits(categoryButtons_[size_t(j)], point)) continue;
        prompt().progress();
        music().playEffect(sounds::kPress);
        // The page stays: another category opens on the page the last one showed.
        currentCategory_ = j;
        showPage();
        return true;
    }
    return false;
}

bool DressUpLevel::pressArrows(eng::Vec2 inGrid) {
    // The arrows answer whenever they themselves are visible, even with the panel closed.
    if (gridUpArrow_ && gridUpArrow_->isVisible() && hits(gridUpArrow_, inGrid)) {
        prompt().progress();
        music().playEffect(sounds::kPress);
        // The up arrow goes forward and wraps: with 2 pages, 0 becomes 1 and 1 becomes 0.
        currentPage_ = (currentPage_ + 1) % pagesPerCategory_;
        gridFun();
        return true;
    }
    if (gridDownArrow_ && gridDownArrow_->isVisible() && hits(gridDownArrow_, inGrid)) {
        prompt().progress();
        music().playEffect(sounds::kPress);
        // Page 0 is handled apart because (0 - 1) % pages is -1 in C++, which is no valid index.
        currentPage_ = currentPage_ == 0 ? pagesPerCategory_ - 1 : currentPage_ - 1;
        gridFun();
        return true;
    }
    return false;
}

// The two arguments are the same touch in two spaces: inGrid finds the picture on the panel, while
// point places the held picture in the level.
void DressUpLevel::takeItem(eng::Vec2 point, eng::Vec2 inGrid) {
    if (!gridPanel_ || !gridPanel_->isVisible() || !dragItem_) return;
    for (int p = 0; p < pagesPerCategory_; ++p) {
        for (int s = 0; s < itemsPerPage_; ++s) {
            // All pages are walked, but gridFun leaves only the current page's pictures visible,
            // so the visibility test is what picks the page.
            eng::Sprite* picture = itemPicture(currentCategory_, p, s);
            if (!picture || !picture->isVisible() || !hits(picture, inGrid)) continue;
            const int n = p * itemsPerPage_ + s + 1;
            prompt().progress();
            // The last item's dressing moves and hides the picture that is about to be held: it
            // is brought to its end first, so that the last item is still worn and cheered, and
            // the friend's zoom out is taken over by the close-up on the new one.
            dragItem_->finishActionByTag(kDressingTag);
            itemPicked_ = true;
            dragItem_->setTexture(smallPicture(currentCategory_, n));
            // Stored 0-based, although n is 1-based; dragTo adds the 1 back.
            pickedItem_ = n - 1;
            dragItem_->setPosition(point);
            dragItem_->setVisible(true);
            pickedCategory_ = currentCategory_;
            if (eng::Node* hand = hintHand(pickedCategory_)) hand->setVisible(true);
            const Category& category = config_.categories[size_t(pickedCategory_)];
            zoomTo(category.zoomScale, category.zoomAt);
            if (hits(dragItem_, point)) {
                music().playEffect(sounds::kPress);
                dragItem_->setVisible(true);
                itemGrabbed_ = true;
            }
            speakAfterPick();
            // The grid closes while the item is held, and a category button has to be pressed to
            // choose another.
            gridFunOut();
            eng::Log::write(eng::LogPriority::Debug, kTag,
                            "item " + std::to_string(n) + " of " + std::to_string(pickedCategory_));
            return;
        }
    }
}

// Does nothing unless an item is held. The drop counts as soon as the picture overlaps the zone
// during the drag; the finger need not be lifted.
void DressUpLevel::dragTo(eng::Vec2 point) {
    if (!itemPicked_ || !itemGrabbed_) return;
    dragItem_->setPosition(point);
    touchParticle_->stopSystem();
    if (!overlaps(dragItem_, dropZone_)) return;

    const int k = pickedCategory_;
    const int n = pickedItem_ + 1;
    // Marks the category as worn for good: choosing another item of it later changes the clothes
    // but not the count. The tick appears once no entry is true.
    undressedCategories_[size_t(k)] = false;
    bool allDressed = true;
    for (bool undressed : undressedCategories_) allDressed = allDressed && !undressed;
    if (allDressed) {
        doneEnabled_ = true;
        if (tickButton_) tickButton_->setVisible(true);
    }
    // Cleared before the chain starts, so that further moves return at the top and the coming
    // release does not make letGo slide the picture away.
    itemPicked_ = itemGrabbed_ = false;
    // The category asked for is always the first one still to wear, so the last one worn is it.
    if (k == promptedCategory_)
        promptNext();
    else
        prompt().progress();
    if (eng::Node* hand = hintHand(k)) hand->setVisible(false);

    // The chain holds its own k and n, so it dresses this item whatever the picked fields say
    // later. Counted from the drop, she is dressed at 0.4 s, cheered at 0.9 s and zoomed out from
    // 1.9 s.
    eng::Action* dressing = dragItem_->runAction(eng::Sequence::create({
        eng::MoveTo::create(kZoomSeconds, hintHandPosition(k)),
        eng::call([this, k, n] { dress(k, n); }),
        eng::call([this] {
            dragItem_->setVisible(false);
            dragItem_->setPosition(kDressedItemRest);
        }),
        eng::delay(0.5),
        eng::call([this] {
            music().playInTurn(sounds::kTaskDone, *this);
            if (shineParticle_) {
                shineParticle_->resetSystem();
                shineParticle_->resetSystem();
            }
            burstParticle_->resetSystem();
            cheer();
        }),
        eng::delay(1),
        eng::call([this] { zoomOut(); }),
    }));
    // The tag is what lets takeItem find this chain and finish it early.
    dressing->setTag(kDressingTag);
}

// Gives each part of the category its picture for the same item number. The sprites are reused, so
// a new item replaces the one worn before; a part with no sprite is skipped.
void DressUpLevel::dress(int category, int n) {
    eng::Log::write(eng::LogPriority::Debug, kTag,
                    "dressed " + std::to_string(category) + " with " + std::to_string(n));
    const Category& c = config_.categories[size_t(category)];
    for (int part = 0; part < c.partCount; ++part) {
        eng::Sprite* sprite = wornPart(category, part);
        if (!sprite) continue;
        sprite->setTexture(partPicture(category, part, n));
        // Only the main part is shown here; the extras show what the skeleton already shows.
        if (part == 0) sprite->setVisible(true);
    }
}

void DressUpLevel::letGo() {
    // A release after a button press, or after a successful drop, ends here, which leaves a
    // running dressing chain undisturbed.
    if (!itemGrabbed_) return;
    // Off the friend: she stands back and the picture slides away before the next touch.
    touch_gate::close();
    music().stopAllEffect();
    itemGrabbed_ = itemPicked_ = false;
    for (eng::Node* hand : hintHands_)
        if (hand) hand->setVisible(false);
    zoomOut();
    dragItem_->runAction(eng::MoveTo::create(kLetGoSeconds, config_.letGoTo));
    // Runs on the level beside the picture's slide, and touches come back only when it ends. The
    // zoom out takes 0.4 s against 0.25 s here, so a new pick can arrive in mid-zoom; zoomTo then
    // takes over from it.
    runAction(eng::Sequence::create({
        eng::delay(kLetGoSeconds),
        eng::call([this] {
            dragItem_->setVisible(false);
            openTouchGate();
        }),
    }));
}

// Scales and moves the friend together. Both actions are spawned as one under one tag, so a single
// stop ends the pair and she never keeps half of an old zoom.
void DressUpLevel::zoomTo(float scale, eng::Vec2 at) {
    eng::Node* dressed = dressedCharacter();
    if (!dressed) return;
    // One zoom at a time: the new one sets out from wherever the last had got to.
    dressed->stopActionByTag(kZoomTag);
    dressed
        ->runAction(eng::Spawn::create(
            {eng::ScaleTo::create(kZoomSeconds, scale), eng::MoveTo::create(kZoomSeconds, at)}))
        ->setTag(kZoomTag);
}

void DressUpLevel::zoomOut() {
    zoomTo(config_.neutralScale, config_.neutralAt);
}

void DressUpLevel::speakAfterPick() {
    music().speak(sounds::kDressUpPraise, std::rand(), *this);
}

// Searches from category 0 each time, since items may be worn in any order. With five categories
// and 0, 1 and 3 worn, it stops at 2; with all worn it reaches 5 and asks for the tick. From then
// on no category equals promptedCategory_, so dragTo only reports progress.
void DressUpLevel::promptNext() {
    promptedCategory_ = 0;
    while (promptedCategory_ < categoryCount_ && !undressedCategories_[size_t(promptedCategory_)])
        ++promptedCategory_;
    if (promptedCategory_ == categoryCount_) {
        prompt().open(config_.donePrompt);
        return;
    }
    prompt().open(config_.categories[size_t(promptedCategory_)].prompt,
                  {hintHand(promptedCategory_), {}});
}

}  // namespace game
