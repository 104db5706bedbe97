// Scene objects: a name, an own visibility flag, an ordered list of children, a position
// and size, and components (scripts, a picture, a text, a button, an audio player, an
// animation controller...). An object is active when it and all its ancestors are shown.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Cues.h"
#include "platform/engine/Math.h"
#include "platform/engine/ProgressTag.h"
#include "platform/engine/Widgets.h"

namespace qm {

class Engine;
class Script;
class OrthoCamera;

// What a control does, for a front end's keys, gamepad and help: the scene builder
// tags each one, so nothing outside the game has to know an object's name.
enum class ControlRole : std::uint8_t {
    None,
    Back,  // leaves the panel or screen it is on (Esc, gamepad B)
    LeftDoor,
    RightDoor,
    LeftLight,
    RightLight,
    Monitor,
    Camera,  // roleIndex: the room's place in map order, from 0
    Recharge,
    Transcript,
    Language,  // the scene's language list: the options panel changes the language through it
    Options,   // opens the front end's own options (the players' volumes, captions and the like)
};

// Where an object's position is measured: on the logical screen, or in the world seen
// through the scene's main camera. Children inherit it.
enum class Space { Inherit, Screen, World };

class SceneObject {
public:
    SceneObject(Engine& engine, SceneObject* parent, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    SceneObject* parent() const { return parent_; }

    // Own flag, and the effective one. Showing or hiding takes effect inside the call:
    // scripts that become active hear onEnable before it returns, and the routines of
    // objects that become inactive are stopped before it returns.
    bool visible() const { return visible_; }
    bool activeInHierarchy() const { return active_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Children, in order.
    SceneObject& addChild(std::string name);
    std::size_t childCount() const { return children_.size(); }
    SceneObject& childAt(std::size_t index) const { return *children_[index]; }
    // The first direct child with this name, or nullptr.
    SceneObject* child(std::string_view name) const;
    // A descendant by a path of names ("camMenu/1-A"), or nullptr.
    SceneObject* find(std::string_view path) const;
    // "Office/camMenu/1-A", from the scene root (whose name is left out).
    std::string path() const;
    // The same path, written over `out` in the room it already has.
    void writePath(std::string& out) const;

    // Layout: the local position of the top-left corner (z for depth), and a size.
    Vec3 position;
    Vec2 size;
    Space space = Space::Inherit;
    // Drawing layer: objects draw by layer, then in scene order (children over their
    // parent, later siblings over earlier); taps follow the same order. Unset, an object
    // is on its parent's layer.
    std::optional<int> layer;
    int effectiveLayer() const;
    Vec3 worldPosition() const;
    Space effectiveSpace() const;
    // The object's rectangle on the logical screen, through the main camera if in world space.
    Rect screenRect() const;

    // Components. Each kind at most once; add* replaces nothing and returns the existing one.
    Text& addText();
    Picture& addPicture();
    Button& addButton();
    Dropdown& addDropdown();
    Toggle& addToggle();
    Slider& addSlider();
    AudioPlayer& addAudio();
    Animator& addAnimator();
    Text* text() const { return text_.get(); }
    Picture* picture() const { return picture_.get(); }
    Button* button() const { return button_.get(); }
    Dropdown* dropdown() const { return dropdown_.get(); }
    Toggle* toggle() const { return toggle_.get(); }
    Slider* slider() const { return slider_.get(); }
    AudioPlayer* audio() const { return audio_.get(); }
    Animator* animator() const { return animator_.get(); }

    template <class T, class... Args>
    T& addScript(Args&&... args) {
        auto script = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *script;
        attachScript(std::move(script));
        return ref;
    }
    const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }
    // The first script on this object that is a T (or derives from one), or nullptr.
    template <class T>
    T* script() const {
        for (const auto& s : scripts_) {
            if (auto* found = dynamic_cast<T*>(s.get())) return found;
        }
        return nullptr;
    }

    ControlRole role = ControlRole::None;
    int roleIndex = 0;
    // A screen that ends its scene (the attack, a night's victory or game over): a front
    // end opens no pause menu over it.
    bool finalScreen = false;
    // The screen of a night lost: a front end offers to watch the night again over it.
    bool lostScreen = false;
    void setRole(ControlRole r, int index = 0) {
        role = r;
        roleIndex = index;
    }
    // What the object tells a front end's own record of the player's progress.
    ProgressTag progress;

    // What a front end shows or plays of its own around this object (a night's card, the
    // win's fanfare, the office's ambience); the game never hears of it.
    std::vector<Cue> cues;

    // Taps: an object takes taps when it has a button, a toggle, a tap handler, or blocks
    // taps (a panel over what lies under it). Plain pictures let taps through.
    std::function<void()> onTap;
    bool blocksTaps = false;
    bool takesTaps() const { return button_ || toggle_ || onTap || blocksTaps; }
    // What a tap on this object does.
    void tap();

private:
    friend class Engine;
    void attachScript(std::unique_ptr<Script> script);
    void becameActive(std::vector<SceneObject*>& activated);
    void becameInactive();
    void refreshActive(bool parentActive, std::vector<SceneObject*>& activated);
    void appendPath(std::string& out) const;

    Engine& engine_;
    SceneObject* parent_;
    std::string name_;
    bool visible_ = true;
    bool active_ = false;  // kept up to date by setVisible
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Script>> scripts_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Picture> picture_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<Dropdown> dropdown_;
    std::unique_ptr<Toggle> toggle_;
    std::unique_ptr<Slider> slider_;
    std::unique_ptr<AudioPlayer> audio_;
    std::unique_ptr<Animator> animator_;
};

}  // namespace qm
