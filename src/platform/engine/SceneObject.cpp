/*
 * Keeps a tree of objects in which each parent owns its children, and works out what an object
 * takes from its ancestors. The active flag is stored and pushed down the tree when visibility
 * changes, while layer, space, position and path are found by walking up on each call. The engine
 * is told of activations, deactivations, new children and new scripts as they happen.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Script.h"

namespace qm {

SceneObject::SceneObject(Engine& engine, SceneObject* parent, std::string name)
    : engine_(engine), parent_(parent), name_(std::move(name)) {
    // A new object's own flag is shown, so its parent's state alone decides; a root starts active.
    active_ = parent_ ? parent_->active_ : true;
}

SceneObject::~SceneObject() {
    // Children and components go before the scripts that may refer to them.
    children_.clear();
    scripts_.clear();
}

void SceneObject::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Newly active objects are gathered first and reported together, so the whole subtree has its
    // new flags before the engine hears of them.
    std::vector<SceneObject*> activated;
    refreshActive(parent_ ? parent_->active_ : true, activated);
    if (!activated.empty()) engine_.objectActivated(activated);
}

void SceneObject::refreshActive(bool parentActive, std::vector<SceneObject*>& activated) {
    const bool active = parentActive && visible_;
    // Nothing below can change if this object does not: a hidden child stays inactive when its
    // parent is shown, and its subtree is skipped.
    if (active == active_) return;
    active_ = active;
    if (active) {
        activated.push_back(this);
        for (auto& c : children_) c->refreshActive(true, activated);
    } else {
        // Unlike activations, these are reported at once, a parent before its children.
        engine_.objectDeactivated(*this);
        for (auto& c : children_) c->refreshActive(false, activated);
    }
}

SceneObject& SceneObject::addChild(std::string name) {
    // Children are held by pointer, so references to earlier ones stay valid when the vector
    // grows.
    children_.push_back(std::make_unique<SceneObject>(engine_, this, std::move(name)));
    engine_.structureChanged();
    return *children_.back();
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

// Takes the first match at each level and never goes back to try a later sibling of the same name.
// An empty path gives this object itself.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = at->child(part);
        if (!at) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    if (!parent_) return {};
    const std::string up = parent_->path();
    return up.empty() ? name_ : up + "/" + name_;
}

void SceneObject::writePath(std::string& out) const {
    out.clear();
    appendPath(out);
}

void SceneObject::appendPath(std::string& out) const {
    if (!parent_) return;
    // Ancestors write first, so names come out from the root down; the root adds nothing, and so
    // no leading slash appears.
    parent_->appendPath(out);
    if (!out.empty()) out += '/';
    out += name_;
}

Vec3 SceneObject::worldPosition() const { return parent_ ? parent_->worldPosition() + position : position; }

int SceneObject::effectiveLayer() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        // Tests whether a layer is set, not its value, so an explicit 0 overrides the parent's
        // layer.
        if (o->layer) return *o->layer;
    }
    return 0;
}

Space SceneObject::effectiveSpace() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o->space != Space::Inherit) return o->space;
    }
    return Space::Screen;
}

Rect SceneObject::screenRect() const {
    const Vec3 world = worldPosition();
    const OrthoCamera* camera = engine_.mainCamera();
    if (effectiveSpace() == Space::World && camera) {
        const Vec2 at = camera->worldToScreen(world);
        // Sizes go from world units to pixels by division: a width of 2 at 0.01 units per pixel is
        // 200. Without a main camera, world values are returned unconverted below.
        return {at.x, at.y, size.x / camera->unitsPerPixel, size.y / camera->unitsPerPixel};
    }
    return {world.x, world.y, size.x, size.y};
}

template <class T>
static T& ensure(std::unique_ptr<T>& slot) {
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}

Text& SceneObject::addText() { return ensure(text_); }
Picture& SceneObject::addPicture() { return ensure(picture_); }
Button& SceneObject::addButton() { return ensure(button_); }
Dropdown& SceneObject::addDropdown() { return ensure(dropdown_); }
Toggle& SceneObject::addToggle() { return ensure(toggle_); }
Slider& SceneObject::addSlider() { return ensure(slider_); }
Animator& SceneObject::addAnimator() { return ensure(animator_); }
AudioPlayer& SceneObject::addAudio() {
    // Built here and not through ensure, because an AudioPlayer needs its object.
    if (!audio_) audio_ = std::make_unique<AudioPlayer>(*this);
    return *audio_;
}

void SceneObject::attachScript(std::unique_ptr<Script> script) {
    // The script must know its object before the engine is told of it.
    script->object_ = this;
    scripts_.push_back(std::move(script));
    engine_.scriptAttached(*scripts_.back());
}

// The toggle comes first, then the button, then onTap; an object that merely blocks taps does
// nothing here.
void SceneObject::tap() {
    if (toggle_) toggle_->setIsOn(!toggle_->isOn());
    if (button_) button_->click();
    if (onTap) {
        const auto handler = onTap;  // the handler may replace itself
        handler();
    }
}

}  // namespace qm
