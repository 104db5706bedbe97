// The browser game's entry: the game and its presentation are made once the page has
// loaded the module; then one frame per animation frame. The page calls in with its
// input, visibility and size (page.js).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "frontends/web/WebApp.h"
#include "frontends/web/WebGame.h"
#include "frontends/web/WebHeadless.h"
#include "frontends/web/WebInspect.h"
#include "present/LayoutReport.h"

extern "C" void qm_audio_resume();  // js/audio.js

namespace {

// clang-format off
EM_JS(int, qm_is_headless, (), { return Module.qmHeadless ? 1 : 0; });
// The page's address parameters in order (a name may repeat), and the fetched script.
EM_JS(int, qm_param_count, (), { return Module.qmParamList.length; });
EM_JS(char*, qm_param, (int index, int part), {
    const text = Module.qmParamList[index][part];
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(char*, qm_script, (), {
    if (typeof Module.qmScript !== "string") return 0;
    const size = lengthBytesUTF8(Module.qmScript) + 1;
    const copy = _malloc(size);
    stringToUTF8(Module.qmScript, copy, size);
    return copy;
});
EM_JS(void, qm_result, (const char* text), {
    document.getElementById("qm-result").textContent = UTF8ToString(text);
});
// clang-format on

std::string taken(char* malloced) {
    std::string text = malloced ? malloced : "";
    std::free(malloced);
    return text;
}

std::unique_ptr<qm::web::HeadlessRun> gRun;

// A slice of the run per turn of the page's event loop, so the page stays alive.
void playSlice(void*) {
    constexpr std::uint64_t kFramesPerSlice = 4000;
    if (gRun->play(kFramesPerSlice)) {
        emscripten_async_call(playSlice, nullptr, 0);
        return;
    }
    qm_result(gRun->endLine().c_str());
    gRun.reset();
}

int headless() {
    qm::web::PageParams params;
    for (int i = 0; i < qm_param_count(); ++i) params.emplace_back(taken(qm_param(i, 0)), taken(qm_param(i, 1)));
    char* script = qm_script();
    const std::optional<std::string> text = script ? std::optional<std::string>(taken(script)) : std::nullopt;
    std::string error;
    gRun = qm::web::HeadlessRun::start(params, text ? &*text : nullptr, error);
    if (!gRun) {
        qm_result(("error: " + error).c_str());
        return 0;
    }
    emscripten_async_call(playSlice, nullptr, 0);
    return 0;
}

std::unique_ptr<qm::web::WebGame> gGame;
std::unique_ptr<qm::web::WebApp> gApp;

EM_BOOL onAnimationFrame(double milliseconds, void*) {
    gApp->frame(milliseconds);
    return EM_TRUE;
}

}  // namespace

extern "C" {

// kind: 0 down, 1 move, 2 up; (x, y) in CSS pixels of the canvas; pointer 0 the mouse.
EMSCRIPTEN_KEEPALIVE void qm_pointer(int kind, float x, float y, int pointer) {
    using K = qm::present::InputEvent::Kind;
    if (gApp) gApp->pointer(kind == 0 ? K::PointerDown : kind == 1 ? K::PointerMove : K::PointerUp, x, y, pointer);
}
EMSCRIPTEN_KEEPALIVE void qm_key(int down, const char* code, int repeat, int shift) {
    if (gApp) gApp->key(down != 0, code, repeat != 0, shift != 0);
}
EMSCRIPTEN_KEEPALIVE void qm_pad_button(int index) {
    if (gApp) gApp->padButton(index);
}
EMSCRIPTEN_KEEPALIVE void qm_pad_stick(float value) {
    if (gApp) gApp->padStick(value);
}
EMSCRIPTEN_KEEPALIVE void qm_visibility(int visible) {
    if (gApp) gApp->visibility(visible != 0);
}
EMSCRIPTEN_KEEPALIVE void qm_resized(int cssWidth, int cssHeight) {
    if (gApp) gApp->resized(cssWidth, cssHeight);
}
// What the page shows, as JSON (WebInspect.h); the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* qm_inspect() {
    static std::string json;
    json = gApp ? qm::web::inspectJson(gGame->engine(), *gApp) : "{}";
    return json.c_str();
}
// The layout report of what is shown now, as JSON (present/LayoutReport.h).
EMSCRIPTEN_KEEPALIVE const char* qm_layout() {
    static std::string json;
    json = gApp ? qm::present::layoutJson(gApp->presenter().layout()) : "[]";
    return json.c_str();
}
// The frames' timing, as JSON (WebInspect.h).
EMSCRIPTEN_KEEPALIVE const char* qm_frame_stats() {
    static std::string json;
    json = gApp ? qm::web::frameStatsJson(*gApp) : "{}";
    return json.c_str();
}
// Starts a scene by name now, as a test or a person at the console asks; 0 when refused.
EMSCRIPTEN_KEEPALIVE int qm_start_scene(const char* name) { return gGame && gGame->engine().startScene(name) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void qm_page_notice(const char* key) {
    if (gApp) gApp->pageNotice(key);
}
// Inside a tap or key handler: the browser lets sound start only there.
EMSCRIPTEN_KEEPALIVE void qm_user_gesture() { qm_audio_resume(); }

}  // extern "C"

int main() {
    if (qm_is_headless()) return headless();
    gGame = std::make_unique<qm::web::WebGame>();
    gApp = std::make_unique<qm::web::WebApp>(*gGame);
    if (!gGame->engine().startScene(gGame->engine().homeScene())) return 1;
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return 0;
}
