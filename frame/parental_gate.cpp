#include "frame/parental_gate.hpp"

#include <utility>

#include "engine/input/event_dispatcher.hpp"
#include "engine/input/touch.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/game_settings.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_frame.hpp"
#include "frame/screen_layout.hpp"
#include "frame/swallowing_listener.hpp"

namespace game {

namespace {

// Where the parts sit on the design screen: the question written across the panel's upper
// half, the three buttons in a row below it, the cancel cross on the panel's corner as on the
// game's other popups.
constexpr float kQuestionY = 372;
constexpr float kWordGap = 14;
constexpr float kButtonsY = 244;
constexpr float kButtonSpacing = 150;
constexpr eng::Vec2 kCancelAt{796, 498};
// A right tap leaves its button pressed-looking, so the grown-up sees the gate took it.
constexpr uint8_t kTappedOpacity = 110;

// What the generator draws from before a launch has seeded it.
constexpr uint32_t kUnseeded = 1;

struct GateState {
    std::minstd_rand random{kUnseeded};
    std::function<GateQuestion()> source;
};

GateState& state() {
    static GateState* s = new GateState;  // never destroyed: see services.hpp
    return *s;
}

GateQuestion nextQuestion() {
    auto& s = state();
    return s.source ? s.source() : drawGateQuestion(s.random);
}

// The scene's game layer: the node itself, or its ancestor, just below the scene.
eng::Node* gameLayerOf(eng::Node* node) {
    while (node->getParent() && node->getParent()->getParent()) node = node->getParent();
    return node;
}

}  // namespace

GateQuestion drawGateQuestion(std::minstd_rand& random) {
    auto below = [&random](int n) { return int(random() % unsigned(n)); };
    std::array<int, 9> pool{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (size_t i = 0; i < 3; ++i) std::swap(pool[i], pool[i + size_t(below(int(9 - i)))]);
    GateQuestion q;
    q.digits = {pool[0], pool[1], pool[2]};
    const int first = below(3);
    const int second = (first + 1 + below(2)) % 3;
    q.asked = {q.digits[size_t(first)], q.digits[size_t(second)]};
    return q;
}

void setGateQuestionSource(std::function<GateQuestion()> source) {
    state().source = std::move(source);
}

void seedParentalGate(uint32_t seed) {
    state().random.seed(seed);
}

void resetParentalGate() {
    state().source = nullptr;
    state().random.seed(kUnseeded);
}

void passParentalGate(eng::Node* over, std::function<void()> then) {
    if (!then) return;
    if (!GameSettings::instance().parentalGate) {
        then();
        return;
    }
    if (!over) return;
    eng::Node* layer = gameLayerOf(over);
    if (layer->findDescendant(nodes::parental_gate::kLayer)) return;
    if (auto gate = ParentalGate::create(nextQuestion(), std::move(then)))
        layer->addChild(gate, z::kParentalGate);
}

void openUrlPastParentalGate(eng::Node* over, const std::string& url) {
    passParentalGate(over, [url] { eng::Platform::instance().openURL(url); });
}

std::shared_ptr<ParentalGate> ParentalGate::create(const GateQuestion& question,
                                                   std::function<void()> then) {
    return eng::Node::make<ParentalGate>(question, std::move(then));
}

bool ParentalGate::init(const GateQuestion& question, std::function<void()> then) {
    if (!eng::Layer::init()) return false;
    setName(nodes::parental_gate::kLayer);
    question_ = question;
    then_ = std::move(then);
    // The topmost cover of the screen: no touch reaches anything beneath while it is up.
    setTouchCover(TouchCover::Screen);
    setGlobalZOrder(global_z::kParentalGate);
    build();

    touchListener_ = addSwallowingListener(
        this, [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); });
    // Drawn above everything, the gate hears the back key before the exit dialog's listener,
    // whose fixed priority comes after every scene listener; it keeps the key to itself.
    keyListener_ = eng::EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](eng::KeyCode c, eng::Event* e) { onKey(c, false, e); };
    keyListener_->onKeyReleased = [this](eng::KeyCode c, eng::Event* e) { onKey(c, true, e); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(keyListener_, this);
    return true;
}

void ParentalGate::build() {
    // Each part carries the gate's global z-order itself: the order is a node's own.
    auto place = [this](const std::shared_ptr<eng::Node>& node, const char* name, eng::Vec2 at,
                        int localZ) {
        node->setName(name);
        node->setPosition(at);
        node->setGlobalZOrder(global_z::kParentalGate);
        addChild(node, localZ);
        return node.get();
    };
    auto shade = eng::LayerColor::create({0, 0, 0, 150});
    place(shade, nodes::parental_gate::kShade, {0, 0}, 0);
    panel_ = place(eng::Sprite::create(pictures::kGatePanel), nodes::parental_gate::kPanel,
                   kScreenCentre, 1);

    // The question is put together from one picture a word, centred as one line.
    const std::array<std::pair<const char*, std::string>, 4> words{{
        {nodes::parental_gate::kTap, pictures::kGateTap},
        {nodes::parental_gate::kFirst, pictures::kGateWords[size_t(question_.asked[0] - 1)]},
        {nodes::parental_gate::kThen, pictures::kGateThen},
        {nodes::parental_gate::kSecond, pictures::kGateWords[size_t(question_.asked[1] - 1)]},
    }};
    std::array<std::shared_ptr<eng::Sprite>, 4> pictures;
    float lineWidth = kWordGap * float(words.size() - 1);
    for (size_t i = 0; i < words.size(); ++i) {
        pictures[i] = eng::Sprite::create(words[i].second);
        lineWidth += pictures[i]->getContentSize().width;
    }
    float x = kScreenCentre.x - lineWidth / 2;
    for (size_t i = 0; i < words.size(); ++i) {
        const float width = pictures[i]->getContentSize().width;
        place(pictures[i], words[i].first, {x + width / 2, kQuestionY}, 2);
        x += width + kWordGap;
    }

    for (size_t i = 0; i < buttons_.size(); ++i) {
        const eng::Vec2 at{kScreenCentre.x + (float(i) - 1) * kButtonSpacing, kButtonsY};
        auto button = eng::Sprite::create(pictures::kGateDigits.at(question_.digits[i]));
        buttons_[i] =
            place(button, nodes::parental_gate::kDigits.at(question_.digits[i]).c_str(), at, 2);
    }
    cancel_ = place(eng::Sprite::create(pictures::kGateCancel), nodes::parental_gate::kCancel,
                    kCancelAt, 3);
}

eng::Node* ParentalGate::digitButton(int digit) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (question_.digits[i] == digit) return buttons_[i];
    return nullptr;
}

bool ParentalGate::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (SceneFrame::hits(cancel_, p)) {
        close(false);
        return true;
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (!SceneFrame::hits(buttons_[i], p)) continue;
        if (question_.digits[i] != question_.asked[size_t(answered_)]) {
            close(false);
            return true;
        }
        buttons_[i]->setOpacity(kTappedOpacity);
        if (++answered_ == int(question_.asked.size())) close(true);
        return true;
    }
    // A tap beside the buttons changes nothing, and goes no further.
    return true;
}

void ParentalGate::onKey(eng::KeyCode code, bool released, eng::Event* event) {
    if (code != eng::KeyCode::Back && code != eng::KeyCode::Backspace) return;
    event->stopPropagation();
    if (released) close(false);
}

void ParentalGate::close(bool passed) {
    // The parent holds the only other reference: this one keeps the gate alive until the
    // handler that closes it has returned.
    auto self = shared();
    auto then = std::move(then_);
    then_ = nullptr;
    removeFromParent();
    if (passed && then) then();
}

}  // namespace game
