/*
 * Writes the game's current state as JSON members, one per row of a fixed table. SceneView::of
 * walks the scene once and keeps bare pointers to the scripts it finds; writeState then runs the
 * table in order, and each row's function reads through those pointers and writes exactly one
 * value. The small writers turn a null pointer into a JSON null, so the same keys come out in
 * every scene. The view owns nothing and must be built anew once the scene's objects are gone.
 */
#include "play/Snapshot.h"

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include "enemies/Birds.h"
#include "enemies/Night1.h"
#include "enemies/Night3.h"
#include "enemies/Night5.h"
#include "enemies/Night6.h"
#include "enemies/NightController.h"
#include "menus/EndlessGameController.h"
#include "menus/MenuExtras.h"
#include "menus/StartSceneController.h"
#include "office/CallTextScript.h"
#include "office/Doors.h"
#include "office/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"
#include "platform/services/AdSdks.h"
#include "platform/services/ShareBridge.h"
#include "platform/store/SettingsStore.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"
#include "settings/TranslatableText.h"

namespace qm::play {

namespace {

// --- Small writers -----------------------------------------------------------------

void shown(JsonWriter& out, const SceneObject* o) {
    // Null means there is no such object, false that it exists but is not active; a reader can
    // tell the two apart.
    if (o) {
        out.boolean(o->activeInHierarchy());
    } else {
        out.null();
    }
}

// An empty text is written as an empty string; only a missing Text object gives null.
void text(JsonWriter& out, const Text* t) {
    if (t) {
        out.string(t->text);
    } else {
        out.null();
    }
}

// Lists the names in child order, leaving out inactive children. A missing parent gives null,
// while a parent with nothing active gives an empty array.
void activeChildNames(JsonWriter& out, const SceneObject* parent) {
    if (!parent) {
        out.null();
        return;
    }
    out.beginArray();
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        const SceneObject& child = parent->childAt(i);
        if (child.activeInHierarchy()) out.string(child.name());
    }
    out.endArray();
}

// Writes `get(controller)` when the scene has a GameController, else null.
template <class F>
void fromController(const SceneView& v, JsonWriter& out, F get) {
    // The key is already written when this runs, so `get` has to write one value on every path,
    // just as the other branch does.
    if (v.controller) {
        get(*v.controller, out);
    } else {
        out.null();
    }
}

// The counterpart of fromController for the night script: without one in the scene the value is
// null and `get` is not called.
template <class F>
void fromNight(const SceneView& v, JsonWriter& out, F get) {
    if (v.night) {
        get(*v.night, out);
    } else {
        out.null();
    }
}

void door(JsonWriter& out, const DoorScript* d) {
    if (d) {
        out.boolean(d->isClosed);
    } else {
        out.null();
    }
}

// --- The fields ----------------------------------------------------------------------

void scene(const SceneView& v, JsonWriter& out) { out.string(v.engine->activeSceneName()); }

void energy(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { o.floatNumber(gc.energy); });
}
// Taken from the label itself, not worked out from the number that `energy` writes, so the two
// fields report the value and its display separately.
void energyText(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { text(o, gc.TextEnergy); });
}
void clock(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { text(o, gc.TextTime); });
}
void hour(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { o.integer(gc.hour); });
}
void min(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { o.integer(gc.min); });
}
void curCam(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { o.string(gc.curCam); });
}
void camMenuIsOpen(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { o.boolean(gc.camMenuIsOpen); });
}
// Null has two causes here: the scene has no controller, or its controller has no left door. The
// right door follows the same rule.
void leftDoorClosed(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { door(o, gc.leftDoor); });
}
void rightDoorClosed(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { door(o, gc.rightDoor); });
}
void leftLightOn(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { o.boolean(gc.leftLightIsOn); });
}
void rightLightOn(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { o.boolean(gc.rightLightIsOn); });
}
void isGameOver(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { o.boolean(gc.isGameOver); });
}
void victoryShown(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { shown(o, gc.VictoryScreen); });
}
void endScreenShown(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { shown(o, gc.endScreen); });
}
// Null covers a missing controller, end screen or picture, and also a picture whose path is empty.
// Whether the screen is visible is not checked; endScreenShown tells that.
void endPicture(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) {
        const Picture* picture = gc.endScreen ? gc.endScreen->picture() : nullptr;
        if (picture && !picture->path.empty()) {
            o.string(picture->path);
        } else {
            o.null();
        }
    });
}

// One member per entry of birds(), in that list's order, with the bird's name as key and the
// night's answer for its position as value. Without a night the whole field is null, not an empty
// object.
void positions(const SceneView& v, JsonWriter& out) {
    fromNight(v, out, [](const NightController& n, JsonWriter& o) {
        o.beginObject();
        for (const Bird& bird : birds()) o.key(bird.name).string(n.positionOf(bird));
        o.endObject();
    });
}
void pollyPose(const SceneView& v, JsonWriter& out) {
    fromNight(v, out, [](const NightController& n, JsonWriter& o) { o.integer(n.pollyPose); });
}

// What the camera view displays is read from which of its children are active, so several names
// can appear at once.
void cameraPictures(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { activeChildNames(o, gc.camView); });
}
void officeEnemies(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { activeChildNames(o, gc.enemies); });
}
// The caption is two pointers away: CameraText may be missing, or may hold no Text. Both end as
// null through the text writer.
void cameraCaption(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) {
        text(o, gc.CameraText ? gc.CameraText->text : nullptr);
    });
}
// The call script is found by the scene walk itself and not through the controller, so this can
// have a value in a scene without a GameController.
void transcript(const SceneView& v, JsonWriter& out) {
    if (v.callText) {
        text(out, v.callText->text);
    } else {
        out.null();
    }
}
// Tells whether the button accepts input, not whether it is visible.
void chargeInteractable(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) {
        if (gc.ChargeButton) {
            o.boolean(gc.ChargeButton->interactable);
        } else {
            o.null();
        }
    });
}
void leftDarkShown(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { shown(o, gc.leftDark); });
}
void rightDarkShown(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { shown(o, gc.rightDark); });
}
void doorButtonsShown(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { shown(o, gc.doorButtons); });
}
void camMenuShown(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { shown(o, gc.camMenu); });
}
void whiteNoiseShown(const SceneView& v, JsonWriter& out) {
    // The burst switches the noise picture on and off inside an always-visible object,
    // so on screen means the object is active and its picture is on.
    if (!v.whiteNoise) {
        out.null();
        return;
    }
    const Picture* picture = v.whiteNoise->picture();
    // A noise object without a picture gives false, not null, because null is kept for a scene
    // that has no noise object. The pointer test has to come before the read of `enabled`.
    out.boolean(v.whiteNoise->activeInHierarchy() && picture && picture->enabled);
}

// --- The nights' own events -----------------------------------------------------------

template <class T, class F>
void fromScript(const T* script, JsonWriter& out, F get) {
    // The same null rule as fromController, for a pointer to any script type; `get` again owes
    // exactly one value.
    if (script) {
        get(*script, out);
    } else {
        out.null();
    }
}

// The first of the three nights present supplies the count. A scene whose only night script is
// Night3 has no count here and gives null.
void camOpenedNumber(const SceneView& v, JsonWriter& out) {
    // The camera redraws counted by the nights whose events wait for a count.
    if (v.night1) {
        out.integer(v.night1->camOpenedNumber);
    } else if (v.night5) {
        out.integer(v.night5->camOpenedNumber);
    } else if (v.night6) {
        out.integer(v.night6->camOpenedNumber);
    } else {
        out.null();
    }
}
// Null both when another night is played and when this night's script has no such object; false
// means the object is there but inactive.
void suitShown(const SceneView& v, JsonWriter& out) {
    fromScript(v.night3, out, [](const Night3& n, JsonWriter& o) { shown(o, n.Suit); });
}
void ghostShown(const SceneView& v, JsonWriter& out) {
    fromScript(v.night5, out, [](const Night5& n, JsonWriter& o) { shown(o, n.Goast); });
}
void glassShown(const SceneView& v, JsonWriter& out) {
    fromScript(v.night6, out, [](const Night6& n, JsonWriter& o) { shown(o, n.GarryBreckingGlass); });
}

// --- The menus ------------------------------------------------------------------------

void picturePath(JsonWriter& out, const Picture* picture) {
    // An empty path counts as no picture, so a reader never has to handle an empty string here.
    if (picture && !picture->path.empty()) {
        out.string(picture->path);
    } else {
        out.null();
    }
}

// Lists the indices of the menu entries that can be pressed. No menu or no canvas gives null; a
// menu with every entry blocked gives an empty array.
void interactable(const SceneView& v, JsonWriter& out) {
    fromScript(v.menu, out, [](const StartSceneController& menu, JsonWriter& o) {
        if (!menu.canvas) {
            o.null();
            return;
        }
        o.beginArray();
        // Only the first kGatedEntries children are looked at, and the child count caps that so
        // childAt stays in range on a shorter canvas.
        const std::size_t gated = std::min<std::size_t>(StartSceneController::kGatedEntries, menu.canvas->childCount());
        for (std::size_t i = 0; i < gated; ++i) {
            const Button* button = menu.canvas->childAt(i).button();
            // The child's own index is written, so gaps stay visible: with children 0 and 2 usable
            // and 1 blocked, the array is [0,2]. A child without a button is skipped but still
            // takes up its index.
            if (button && button->interactable) o.integer(static_cast<std::int64_t>(i));
        }
        o.endArray();
    });
}
void newspaperShown(const SceneView& v, JsonWriter& out) {
    fromScript(v.menu, out, [](const StartSceneController& m, JsonWriter& o) { shown(o, m.newspaper); });
}
// The path is given even while the newspaper is hidden; newspaperShown tells whether it is on
// screen.
void newspaperPicture(const SceneView& v, JsonWriter& out) {
    fromScript(v.menu, out, [](const StartSceneController& m, JsonWriter& o) {
        picturePath(o, m.newspaper ? m.newspaper->picture() : nullptr);
    });
}
void difficultyPanelShown(const SceneView& v, JsonWriter& out) {
    fromScript(v.menu, out, [](const StartSceneController& m, JsonWriter& o) { shown(o, m.DifficultyButtons); });
}
void customPanelShown(const SceneView& v, JsonWriter& out) {
    fromScript(v.menu, out, [](const StartSceneController& m, JsonWriter& o) { shown(o, m.CustomNightmareSettings); });
}
void language(const SceneView& v, JsonWriter& out) {
    // The game keeps its current language under "Language" from its first start on;
    // read from the store, so that looking never makes the first-start choice itself.
    // A value of another type reads as the empty text, as getString gives it.
    bool found = false;
    v.store->forEachEntry([&](std::string_view key, const StoredValue& value) {
        // The walk over the entries goes on after a match, so the flag makes sure that at most one
        // value is written under the key.
        if (found || key != keys::kLanguage) return;
        found = true;
        const auto* text = std::get_if<std::string>(&value);
        out.string(text ? std::string_view(*text) : std::string_view());
    });
    // No entry under the key gives null, which differs from the empty text of an entry with
    // another type.
    if (!found) out.null();
}
// Reads a static setting instead of the view, so this field has a value in every scene.
void difficulty(const SceneView&, JsonWriter& out) {
    // What the next night is played on: the menu's choice, or --difficulty.
    out.string(difficultyName(Parameters::Difficulty));
}
void extrasName(const SceneView& v, JsonWriter& out) {
    fromScript(v.extras, out, [](const MenuExtras& e, JsonWriter& o) { text(o, e.nameText); });
}
void extrasDescription(const SceneView& v, JsonWriter& out) {
    fromScript(v.extras, out, [](const MenuExtras& e, JsonWriter& o) { text(o, e.descriptionText); });
}
void extrasPicture(const SceneView& v, JsonWriter& out) {
    fromScript(v.extras, out, [](const MenuExtras& e, JsonWriter& o) { picturePath(o, e.image); });
}
// Filled only when one of the scene's controllers is an EndlessGameController; an ordinary night
// gives null.
void finalTime(const SceneView& v, JsonWriter& out) {
    fromScript(v.endless, out, [](const EndlessGameController& e, JsonWriter& o) { text(o, e.FinalTimeText); });
}

// --- Around the game: advertising and the clipboard ---------------------------------------

void banner(const SceneView& v, JsonWriter& out) {
    // No ad unit and an ad unit without a banner both become an empty optional, and so null.
    const std::optional<BannerAnchor> anchor = v.services.adUnit ? v.services.adUnit->banner() : std::nullopt;
    if (!anchor) {
        out.null();
    } else {
        // Any anchor other than BottomRight is written as BottomCenter, so a further anchor needs
        // a case of its own here.
        out.string(*anchor == BannerAnchor::BottomRight ? "BottomRight" : "BottomCenter");
    }
}
void interstitialShown(const SceneView& v, JsonWriter& out) {
    const RunServices& s = v.services;
    // Null only when neither network exists. With one of them missing, the other decides alone: no
    // ad unit and a placement that is showing gives true.
    if (!s.adUnit && !s.placement) {
        out.null();
        return;
    }
    out.boolean((s.adUnit && s.adUnit->interstitialShown()) || (s.placement && s.placement->interstitialShown()));
}
// An empty clipboard and no clipboard both read as null.
void clipboard(const SceneView& v, JsonWriter& out) {
    if (v.services.clipboard && !v.services.clipboard->text.empty()) {
        out.string(v.services.clipboard->text);
    } else {
        out.null();
    }
}

// Writes the whole settings store as a nested object, in the order forEachEntry visits the
// entries.
void store(const SceneView& v, JsonWriter& out) {
    out.beginObject();
    v.store->forEachEntry([&out](std::string_view key, const StoredValue& value) {
        out.key(key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out.integer(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            out.real(*f);
        } else {
            // Whatever is neither an integer nor a float must be a string: std::get throws on any
            // other type, so a new stored type needs its own branch before this one.
            out.string(std::get<std::string>(value));
        }
    });
    out.endObject();
}

// Row order is the order of the output. Each name becomes a JSON key, so it must be unique, and
// each function must write one value whatever the scene lacks.
constexpr SnapshotField kFields[] = {
    {"scene", scene},
    {"energy", energy},
    {"energyText", energyText},
    {"clock", clock},
    {"hour", hour},
    {"min", min},
    {"curCam", curCam},
    {"camMenuIsOpen", camMenuIsOpen},
    {"leftDoorClosed", leftDoorClosed},
    {"rightDoorClosed", rightDoorClosed},
    {"leftLightOn", leftLightOn},
    {"rightLightOn", rightLightOn},
    {"isGameOver", isGameOver},
    {"victoryShown", victoryShown},
    {"endScreenShown", endScreenShown},
    {"endPicture", endPicture},
    {"positions", positions},
    {"pollyPose", pollyPose},
    {"cameraPictures", cameraPictures},
    {"officeEnemies", officeEnemies},
    {"cameraCaption", cameraCaption},
    {"transcript", transcript},
    {"chargeInteractable", chargeInteractable},
    {"leftDarkShown", leftDarkShown},
    {"rightDarkShown", rightDarkShown},
    {"doorButtonsShown", doorButtonsShown},
    {"camMenuShown", camMenuShown},
    {"whiteNoiseShown", whiteNoiseShown},
    {"camOpenedNumber", camOpenedNumber},
    {"suitShown", suitShown},
    {"ghostShown", ghostShown},
    {"glassShown", glassShown},
    {"interactable", interactable},
    {"newspaperShown", newspaperShown},
    {"newspaperPicture", newspaperPicture},
    {"difficultyPanelShown", difficultyPanelShown},
    {"customPanelShown", customPanelShown},
    {"language", language},
    {"difficulty", difficulty},
    {"extrasName", extrasName},
    {"extrasDescription", extrasDescription},
    {"extrasPicture", extrasPicture},
    {"finalTime", finalTime},
    {"banner", banner},
    {"interstitialShown", interstitialShown},
    {"clipboard", clipboard},
    {"store", store},
};

}  // namespace

// The engine and the settings are kept by address, so both must outlive the view.
SceneView SceneView::of(const Engine& engine, const SettingsStore& settings, RunServices services) {
    SceneView view;
    view.engine = &engine;
    view.store = &settings;
    view.services = services;
    // Without a scene root the view still has its engine, store and services, so fields such as
    // `store` and `clipboard` keep working while the script fields are null.
    if (!engine.root()) return view;
    // Once per scene: the runner may look at the scripts' types, the game never does.
    // Each field takes the first such script in scene order. A script is asked for the
    // two families with classes of their own first, and for the rest only when it is in
    // neither (the game's scripts derive from one class each).
    std::vector<const SceneObject*> stack{engine.root()};
    // Depth-first walk with its own stack instead of recursion. Inactive objects are visited too,
    // since no activity check is made, so scripts on hidden objects are found.
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& owned : o->scripts()) {
            const Script* script = owned.get();
            if (const auto* controller = dynamic_cast<const GameController*>(script)) {
                if (!view.controller) view.controller = controller;
                // Tested inside the GameController branch because an endless controller is one
                // too, and fills both fields. Each field keeps its own first match, so with a
                // plain controller ahead of an endless one they point to different scripts.
                if (!view.endless) view.endless = dynamic_cast<const EndlessGameController*>(controller);
            } else if (const auto* night = dynamic_cast<const NightController*>(script)) {
                if (!view.night) view.night = night;
                // The general `night` pointer and the specific one are set from the same script,
                // so fields shared by all nights and a night's own events both work.
                if (!view.night1) view.night1 = dynamic_cast<const Night1*>(night);
                if (!view.night3) view.night3 = dynamic_cast<const Night3*>(night);
                if (!view.night5) view.night5 = dynamic_cast<const Night5*>(night);
                if (!view.night6) view.night6 = dynamic_cast<const Night6*>(night);
            } else {
                if (!view.callText) view.callText = dynamic_cast<const CallTextScript*>(script);
                if (!view.menu) view.menu = dynamic_cast<const StartSceneController*>(script);
                if (!view.extras) view.extras = dynamic_cast<const MenuExtras*>(script);
            }
        }
        // Children are pushed last to first so that the first is popped next, which keeps scene
        // order: for A, B, C the stack receives C, B, A and A's whole subtree is done before B.
        // The test comes before the decrement, so the unsigned index ends cleanly at 0 and a
        // childless object pushes nothing.
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(&o->childAt(i));
    }
    // Has to follow the walk, since it starts from the controller found there. The noise object is
    // looked up by name, so renaming it in the scene would turn whiteNoiseShown into null.
    if (view.controller && view.controller->camMenu) view.whiteNoise = view.controller->camMenu->child("WhiteNoise");
    return view;
}

// The span points at a table with static storage, so it stays valid for the whole run.
std::span<const SnapshotField> snapshotFields() { return kFields; }

// The caller opens the object beforehand and closes it afterwards; only key and value pairs are
// added here.
void writeState(const SceneView& view, JsonWriter& out) {
    for (const SnapshotField& field : kFields) {
        out.key(field.name);
        field.write(view, out);
    }
}

}  // namespace qm::play
