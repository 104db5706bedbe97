/*
 * Turns the state of the running scene into JSON members, one for each row of a table.
 * SceneView::of walks the scene tree and keeps plain pointers to the scripts that hold the state;
 * writeState then goes through kFields in order and hands each writer that view. A writer must put
 * out exactly one value, since its key is already written, so the helpers turn a missing script or
 * object into null. The view owns nothing and reads live objects, so it must be built again for a
 * new scene and not be used once its scene, engine or store is gone.
 */
#include "Snapshot.h"

#include <variant>
#include <vector>

#include "enemies/NightController.h"
#include "office/CallTextScript.h"
#include "office/Doors.h"
#include "office/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"
#include "platform/store/SettingsStore.h"
#include "settings/TranslatableText.h"

namespace qm::sim {

namespace {

// --- Small writers -----------------------------------------------------------------

void shown(JsonWriter& out, const SceneObject* o) {
    // False means the object is there but not active; null means the scene has no such object.
    if (o) {
        out.boolean(o->activeInHierarchy());
    } else {
        out.null();
    }
}

// Writes the string the label holds whether or not the label is on screen, so a reader who needs
// that must look at a field that tells it.
void text(JsonWriter& out, const Text* t) {
    if (t) {
        out.string(t->text);
    } else {
        out.null();
    }
}

// Lists direct children only, in child order. A missing parent gives null, while a parent with no
// active child gives an empty array, so the two cases stay apart in the output.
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
    // The callback gets a reference and need not test the controller, but pointers inside the
    // controller can still be null and are tested by the callback or its helper.
    if (v.controller) {
        get(*v.controller, out);
    } else {
        out.null();
    }
}

// Does the same for the NightController, which is looked up on its own: either script may be null
// while the other is found.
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
// Null stands for four cases: no controller, no end screen, no picture on it, or an empty path.
// Whether the screen is active is not tested, so a path can appear while endScreenShown is false.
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

// All four names sit in one nested object; without a NightController the whole object is null, not
// its members.
void positions(const SceneView& v, JsonWriter& out) {
    fromNight(v, out, [](const NightController& n, JsonWriter& o) {
        o.beginObject();
        o.key("Bert").string(n.bertPosition);
        o.key("Ronald").string(n.ronaldPosition);
        o.key("Polly").string(n.pollyPosition);
        o.key("Garry").string(n.garryPosition);
        o.endObject();
    });
}
void pollyPose(const SceneView& v, JsonWriter& out) {
    fromNight(v, out, [](const NightController& n, JsonWriter& o) { o.integer(n.pollyPose); });
}

void cameraPictures(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { activeChildNames(o, gc.camView); });
}
void officeEnemies(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) { activeChildNames(o, gc.enemies); });
}
void cameraCaption(const SceneView& v, JsonWriter& out) {
    fromController(v, out, [](const GameController& gc, JsonWriter& o) {
        // Two pointers can be null here: the test covers CameraText itself, and text() covers the
        // label it points to.
        text(o, gc.CameraText ? gc.CameraText->text : nullptr);
    });
}
// Does not go through the controller, so a scene with a CallTextScript and no GameController still
// gives its text.
void transcript(const SceneView& v, JsonWriter& out) {
    if (v.callText) {
        text(out, v.callText->text);
    } else {
        out.null();
    }
}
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
        // Reached when the scene has no controller, the controller has no camMenu, or camMenu has
        // no child of that name.
        out.null();
        return;
    }
    const Picture* picture = v.whiteNoise->picture();
    // An object that exists without a picture gives false, not null, and the middle test keeps the
    // null picture from being read.
    out.boolean(v.whiteNoise->activeInHierarchy() && picture && picture->enabled);
}

// Reads the store afresh at each call, so values changed during the run show up. Members come in
// the order entries() gives them.
void store(const SceneView& v, JsonWriter& out) {
    out.beginObject();
    for (const StoredEntry& entry : v.store->entries()) {
        out.key(entry.key);
        if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
            out.integer(*i);
        } else if (const auto* f = std::get_if<float>(&entry.value)) {
            out.real(*f);
        } else {
            // The last alternative is taken to be a string; std::get throws if the entry holds
            // another type, so a new value type needs its own branch above.
            out.string(std::get<std::string>(entry.value));
        }
    }
    out.endObject();
}

// Row order is the order of members in the output. Names must differ, or the object would hold the
// same key twice.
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
    {"store", store},
};

}  // namespace

SceneView SceneView::of(const Engine& engine, const SettingsStore& settings) {
    SceneView view;
    view.engine = &engine;
    view.store = &settings;
    // With no scene loaded the engine and store are already set, so the "scene" and "store" fields
    // still work and the others come out null.
    if (!engine.root()) return view;
    // Once per scene: the runner may look at the scripts' types, the game never does.
    std::vector<const SceneObject*> stack{engine.root()};
    // Depth first with an explicit stack, a parent before its children. Inactive objects are
    // visited too, so a script on a hidden object is found.
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& script : o->scripts()) {
            // The first match in walk order wins, as the cast is tried only while the pointer is
            // null.
            if (!view.controller) view.controller = dynamic_cast<const GameController*>(script.get());
            if (!view.night) view.night = dynamic_cast<const NightController*>(script.get());
            if (!view.callText) view.callText = dynamic_cast<const CallTextScript*>(script.get());
        }
        // Pushed last to first so that the first child is popped next: children A, B, C go on as
        // C, B, A, and A's whole subtree is searched before B. The test compares before it
        // decrements, so zero children end the loop at once despite the unsigned index.
        for (std::size_t i = o->childCount(); i-- > 0;) stack.push_back(&o->childAt(i));
    }
    // Must wait until the walk is over, because it starts from the controller the walk finds.
    if (view.controller && view.controller->camMenu) view.whiteNoise = view.controller->camMenu->child("WhiteNoise");
    return view;
}

// The span points into a static table, so it stays valid for the whole program.
std::span<const SnapshotField> snapshotFields() { return kFields; }

// Neither opens nor closes an object: the caller must have one open and may add members of its own
// before or after.
void writeState(const SceneView& view, JsonWriter& out) {
    for (const SnapshotField& field : kFields) {
        out.key(field.name);
        field.write(view, out);
    }
}

}  // namespace qm::sim
