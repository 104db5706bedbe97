/*
 * Writes two JSON reports on the running page: the scene with its active objects, and the frame
 * timings. Both build one string from left to right through the small helpers at the top, which
 * place the commas by looking at what is already written. Nothing in the game is changed by
 * asking.
 */
#include "frontends/web/WebInspect.h"

#include <algorithm>
#include <functional>

#include "platform/engine/JsonString.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"

namespace qm::web {

namespace {

// The last character tells whether a comma is due: none after "{", one after any finished value.
// The string must therefore already hold the opening brace, as back() needs a character to read.
void field(std::string& out, const char* name) {
    if (out.back() != '{') out += ',';
    appendJsonString(out, name);
    out += ':';
}

void number(std::string& out, const char* name, double value) {
    field(out, name);
    // Six decimals are written for whole numbers too: 3 becomes 3.000000.
    out += std::to_string(value);
}

void text(std::string& out, const char* name, std::string_view value) {
    field(out, name);
    appendJsonString(out, value);
}

void object(std::string& out, const SceneObject& o, const present::Presenter& presenter) {
    out += '{';
    text(out, "name", o.name());
    const Rect r = o.screenRect();
    number(out, "x", r.x);
    number(out, "y", r.y);
    number(out, "w", r.w);
    number(out, "h", r.h);
    if (const Picture* p = o.picture()) text(out, "picture", p->path);
    if (const Text* t = o.text()) text(out, "text", t->text);
    if (o.role != ControlRole::None) {
        number(out, "role", static_cast<int>(o.role));
        number(out, "roleIndex", o.roleIndex);
    }
    // Written only when true, so a reader takes a missing "taps" as no.
    if (o.takesTaps()) number(out, "taps", 1);
    if (auto open = presenter.screen().openness(o)) number(out, "openness", *open);
    out += '}';
}

}  // namespace

std::string inspectJson(const Engine& engine, const WebApp& app) {
    const present::Presenter& presenter = app.presenter();
    const present::Letterbox& cssBox = app.cssBox();
    std::string out = "{";
    text(out, "scene", engine.root() ? engine.activeSceneName() : "");
    field(out, "scenes");
    out += '[';
    for (std::size_t i = 0; i < engine.sceneNames().size(); ++i) {
        if (i > 0) out += ',';
        appendJsonString(out, engine.sceneNames()[i]);
    }
    out += ']';
    number(out, "time", engine.time());
    number(out, "frames", static_cast<double>(engine.frameCount()));
    number(out, "focused", presenter.gameFocused() ? 1 : 0);
    number(out, "scale", cssBox.scale());
    number(out, "left", cssBox.viewport().x);
    number(out, "top", cssBox.viewport().y);
    const present::RenderTotals& totals = presenter.screen().totals();
    number(out, "rasterised", static_cast<double>(totals.rasterised));
    number(out, "laidOut", static_cast<double>(totals.laidOut));
    number(out, "framesDrawn", static_cast<double>(totals.framesDrawn));
    number(out, "rasterBytes", static_cast<double>(totals.rasterBytes));
    field(out, "objects");
    out += '[';
    bool first = true;
    // The tree comes out as one flat list, each parent ahead of its children, with no record of
    // the nesting. The flag for the first comma is shared by all depths for that reason. A
    // std::function is used because the lambda has to call itself by name.
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        // An inactive object ends the walk here, so its whole branch is left out.
        if (!o.activeInHierarchy()) return;
        if (!first) out += ',';
        first = false;
        object(out, o, presenter);
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(o.childAt(i));
    };
    if (engine.root()) walk(*engine.root());
    out += "]}";
    return out;
}

std::string frameStatsJson(const WebApp& app) {
    // Taken by value: sorting the app's own list would lose the order in which the frames were
    // drawn.
    auto percentile = [](std::vector<float> ms, double p) {
        if (ms.empty()) return 0.0;
        std::sort(ms.begin(), ms.end());
        // Picks the nearest rank, without interpolating. For 200 frames at 0.99, 0.99 * 199 + 0.5
        // is 197.51, so index 197, the third longest; for 5 frames it is 4.46, so index 4, the
        // longest.
        const auto i = static_cast<std::size_t>(p * static_cast<double>(ms.size() - 1) + 0.5);
        return static_cast<double>(ms[std::min(i, ms.size() - 1)]);
    };
    const std::vector<float>& ms = app.drawnFrameMs();
    std::string out = "{";
    number(out, "drawn", static_cast<double>(ms.size()));
    number(out, "p50", percentile(ms, 0.5));
    number(out, "p99", percentile(ms, 0.99));
    number(out, "max", percentile(ms, 1.0));
    number(out, "making", static_cast<double>(app.makingFrameMs().size()));
    number(out, "makingP99", percentile(app.makingFrameMs(), 0.99));
    number(out, "firstFrameAt", app.firstFrameAt());
    number(out, "longestStall", app.longestStallMs());
    // The builtin counts pages of 64 KiB: 3 pages are 196608 bytes. Multiplying as double avoids
    // overflowing a 32-bit size at 65536 pages.
    number(out, "wasmBytes", static_cast<double>(__builtin_wasm_memory_size(0)) * 65536.0);
    out += '}';
    return out;
}

}  // namespace qm::web
