// The layout of the front end's screens: in every state, each button, toggle, slider
// and list on top lies on the screen, and a finger on its middle reaches it.
#include <functional>

#include "MenuTestSupport.h"

namespace qm::test {
namespace {

// Brings up each screen state and checks that its controls can be seen and touched. A case names
// the scene, an optional step that shows a panel, and the layer whose controls count. The test
// loads the scene, runs the step, lists the active objects in drawing order, then looks twice at
// the controls among them: once for later objects that cover them, once for their place on the
// screen and the hit test at their centre.
struct Screen {
    const char* name;
    const char* scene;
    std::function<void(SceneObject& root)> open;  // brings the state up
    const char* layer;                            // the part on top, whose controls count
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class Layout : public MenuTest, public ::testing::WithParamInterface<Screen> {
protected:
    // Every active object under `o`, in drawing order (parents before children).
    static void drawn(SceneObject& o, std::vector<SceneObject*>& out) {
        // A hidden object ends the walk here, and its children are left out with it.
        if (!o.activeInHierarchy()) return;
        out.push_back(&o);
        for (std::size_t i = 0; i < o.childCount(); ++i) drawn(o.childAt(i), out);
    }
    static bool isControl(const SceneObject& o) { return o.button() || o.toggle() || o.slider() || o.dropdown(); }
    static bool within(const SceneObject& inner, const SceneObject& outer) {
        for (const SceneObject* p = &inner; p; p = p->parent()) {
            if (p == &outer) return true;
        }
        return false;
    }
    static bool overlap(const Rect& a, const Rect& b) {
        // Strict comparisons let neighbours touch: with a from 0 to 10 and b starting at 10, 10 <
        // 10 fails and there is no overlap.
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

TEST_P(Layout, everyControlIsOnScreenAndReachable) {
    storeProgress(8);
    startScene(GetParam().scene);
    if (GetParam().open) GetParam().open(*engine.root());
    std::vector<SceneObject*> order;
    // An empty layer name stands for the whole scene, as the extras case uses it.
    drawn(*GetParam().layer ? object(GetParam().layer) : *engine.root(), order);
    std::vector<SceneObject*> found;
    for (SceneObject* o : order) {
        if (isControl(*o)) found.push_back(o);
    }
    // Without a control the loops below would check nothing and pass.
    ASSERT_FALSE(found.empty());
    const Rect screen{0, 0, kLogicalWidth, kLogicalHeight};
    for (std::size_t k = 0; k < order.size(); ++k) {
        SceneObject* o = order[k];
        if (!isControl(*o)) continue;
        // Nothing drawn later covers it, apart from its own label.
        for (std::size_t later = k + 1; later < order.size(); ++later) {
            const SceneObject& over = *order[later];
            // A control's own children may lie over it, and an object with neither picture nor
            // text hides nothing.
            if (within(over, *o) || (!over.picture() && !over.text())) continue;
            EXPECT_FALSE(overlap(over.screenRect(), o->screenRect())) << over.path() << " covers " << o->path();
        }
    }
    for (SceneObject* o : found) {
        const Rect r = o->screenRect();
        EXPECT_TRUE(r.w > 0 && r.h > 0) << o->path();
        // The far edges may equal the screen's size, so a control flush with the right or bottom
        // edge passes.
        EXPECT_TRUE(screen.contains({r.x, r.y}) && r.x + r.w <= kLogicalWidth && r.y + r.h <= kLogicalHeight)
            << o->path();
        SceneObject* hit = engine.hitTest(r.center());
        EXPECT_EQ(hit, o) << o->path() << " is under " << (hit ? hit->path() : "nothing");
    }
}

INSTANTIATE_TEST_SUITE_P(
    MenuScenes, Layout,
    ::testing::Values(Screen{"menu", "StartScene", nullptr, "canvas"},
                      Screen{"difficulty", "StartScene",
                             [](SceneObject& root) { root.child("DifficultyButtons")->show(); }, "DifficultyButtons"},
                      Screen{"newspaper", "StartScene", [](SceneObject& root) { root.child("newspaper")->show(); },
                             "newspaper"},
                      Screen{"customPanel", "StartScene",
                             [](SceneObject& root) {
                                 // The canvas is hidden first, as tapping Custom does; the two
                                 // panels above are shown without hiding it.
                                 root.child("canvas")->hide();
                                 root.child("CustomNightmareSettings")->show();
                             },
                             "CustomNightmareSettings"},
                      Screen{"extras", "MenuExtras", nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::test
