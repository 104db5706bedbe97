// Scene objects: looking children up by name and path, the effective visibility of a
// tree, positions, and components.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace qm::test {
namespace {

// Root
//   Door          (the first "Door")
//   Panel
//     Door        (a grandchild of the root)
//       Knob
//   Door          (the second "Door")
//   Bell
class SceneObjects : public ::testing::Test {
protected:
    void SetUp() override {
        h.engine.addScene("Office", [this](SceneObject& root, Engine&) {
            firstDoor = &root.addChild("Door");
            panel = &root.addChild("Panel");
            panelDoor = &panel->addChild("Door");
            knob = &panelDoor->addChild("Knob");
            secondDoor = &root.addChild("Door");
            bell = &root.addChild("Bell");
        });
        // Runs the builder at once, which fills the pointers. On failure the ASSERT leaves SetUp,
        // and GoogleTest then skips the test body.
        ASSERT_TRUE(h.driver.start("Office"));
        root = h.engine.root();
    }

public:
    // Public because each TEST_F body is in a derived class, and C++ doesn't let that class form
    // &SceneObjects::door-style member pointers to protected members of its base.
    Harness h;
    // None of these pointers own anything: the objects belong to the scene and are gone once it is
    // unloaded.
    SceneObject* root = nullptr;
    SceneObject* firstDoor = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* panelDoor = nullptr;
    SceneObject* knob = nullptr;
    SceneObject* secondDoor = nullptr;
    SceneObject* bell = nullptr;
};

TEST_F(SceneObjects, childFindsTheFirstDirectChildByNameAndNeverAGrandchild) {
    const struct {
        // A row names a fixture member rather than an object; this->*c.parent then reads the
        // pointer SetUp stored there.
        SceneObject* SceneObjects::*parent;
        const char* name;
        SceneObject* SceneObjects::*expected;  // nullptr member: none
    } cases[] = {
        {&SceneObjects::root, "Door", &SceneObjects::firstDoor},
        {&SceneObjects::root, "Bell", &SceneObjects::bell},
        {&SceneObjects::root, "Knob", nullptr},
        {&SceneObjects::root, "Missing", nullptr},
        {&SceneObjects::root, "", nullptr},
        {&SceneObjects::root, "door", nullptr},
        {&SceneObjects::panel, "Door", &SceneObjects::panelDoor},
        {&SceneObjects::panel, "Knob", nullptr},
        {&SceneObjects::bell, "Door", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null member pointer must not be applied with ->*, so rows that expect no child are
        // turned into a plain nullptr first.
        SceneObject* expected = c.expected ? this->*c.expected : nullptr;
        EXPECT_EQ((this->*c.parent)->child(c.name), expected);
    }
}

// Each part of the path must be a direct child of the object before it: "Panel/Knob" fails because
// Knob is under Panel's Door, and a miss at any step gives nullptr.
TEST_F(SceneObjects, findWalksAPathOfDirectChildren) {
    const struct {
        const char* path;
        SceneObject* SceneObjects::*expected;
    } cases[] = {
        {"Door", &SceneObjects::firstDoor},
        {"Panel/Door", &SceneObjects::panelDoor},
        {"Panel/Door/Knob", &SceneObjects::knob},
        {"Panel/Knob", nullptr},
        {"Knob", nullptr},
        {"Missing/Door", nullptr},
        {"Panel/Door/Knob/Missing", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SceneObject* expected = c.expected ? this->*c.expected : nullptr;
        EXPECT_EQ(root->find(c.path), expected);
    }
    // The path starts at the object find is called on, not at the scene root.
    EXPECT_EQ(panel->find("Door/Knob"), knob);
}

TEST_F(SceneObjects, pathNamesTheObjectFromTheSceneRoot) {
    EXPECT_EQ(knob->path(), "Panel/Door/Knob");
    EXPECT_EQ(firstDoor->path(), "Door");
    // The root's own name isn't part of a path, so the result can go straight back into
    // root->find. This needs names that are unique among siblings: "Door" leads to the first of
    // the root's two.
    EXPECT_EQ(root->find(knob->path()), knob);
}

TEST_F(SceneObjects, anObjectIsActiveWhenItAndAllItsAncestorsAreShown) {
    const struct {
        bool panelShown, doorShown, knobShown, knobActive;
    } cases[] = {
        {true, true, true, true},   {false, true, true, false},  {true, false, true, false},
        {true, true, false, false}, {false, false, true, false}, {true, true, true, true},
    };
    // The rows run in turn on the same objects, so each sets all three flags. The last row shows
    // everything again and checks that knob becomes active once more after being hidden.
    for (const auto& c : cases) {
        panel->setVisible(c.panelShown);
        panelDoor->setVisible(c.doorShown);
        knob->setVisible(c.knobShown);
        EXPECT_EQ(knob->activeInHierarchy(), c.knobActive) << c.panelShown << c.doorShown << c.knobShown;
        // Hiding an ancestor leaves the object's own flag alone.
        EXPECT_EQ(knob->visible(), c.knobShown);
        // Visibility passes downwards only: with Door hidden in the third row, panel stays active.
        EXPECT_EQ(panel->activeInHierarchy(), c.panelShown);
    }
}

TEST_F(SceneObjects, aPositionIsRelativeToTheParent) {
    panel->position = {100, 50, 0};
    panelDoor->position = {10, 20, 1};
    knob->position = {1, 2, 3};
    // Sums the positions along the chain: 100+10+1 = 111, 50+20+2 = 72, 0+1+3 = 4.
    EXPECT_EQ(knob->worldPosition(), (Vec3{111, 72, 4}));
    EXPECT_EQ(firstDoor->worldPosition(), (Vec3{0, 0, 0}));
}

TEST_F(SceneObjects, addingAComponentAgainKeepsTheOneThereIs) {
    Text& text = bell->addText();
    text.text = "Ding";
    // Comparing addresses shows that the second call returns the existing component, and the text
    // set before it is still there.
    EXPECT_EQ(&bell->addText(), &text);
    EXPECT_EQ(bell->text()->text, "Ding");
    AudioPlayer& audio = bell->addAudio();
    EXPECT_EQ(&bell->addAudio(), &audio);
    // Asking for a component that was never added gives nullptr and doesn't create one.
    EXPECT_EQ(firstDoor->text(), nullptr);
    EXPECT_EQ(firstDoor->audio(), nullptr);
}

// Two kinds of script, one deriving from the other, and one unrelated.
class Lock : public Script {};
class TimeLock : public Lock {};
class Chime : public Script {};

TEST_F(SceneObjects, aScriptIsFoundByItsTypeOrABaseOfItOnTheObjectItself) {
    Chime& chime = firstDoor->addScript<Chime>();
    TimeLock& timeLock = firstDoor->addScript<TimeLock>();
    // Added after the TimeLock on purpose: a search for the exact type would return this one, a
    // search that accepts derived types the TimeLock.
    firstDoor->addScript<Lock>();
    // Placed between panel and knob, so one Lock serves to check both that a parent doesn't see
    // its child's script and that a child doesn't see its parent's.
    panelDoor->addScript<Lock>();

    EXPECT_EQ(firstDoor->script<Chime>(), &chime);
    EXPECT_EQ(firstDoor->script<TimeLock>(), &timeLock);
    // The first that is one: the TimeLock was added before the plain Lock.
    EXPECT_EQ(firstDoor->script<Lock>(), &timeLock);
    EXPECT_EQ(firstDoor->script<Script>(), &chime);
    // Neither the object's children nor its parent are looked at.
    EXPECT_EQ(panel->script<Lock>(), nullptr);
    EXPECT_EQ(knob->script<Lock>(), nullptr);
    EXPECT_EQ(bell->script<Script>(), nullptr);
}

}  // namespace
}  // namespace qm::test
