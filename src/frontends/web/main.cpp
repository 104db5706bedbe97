// The browser game's entry: the game and its presentation are made once the page has
// loaded the module; then one frame per animation frame. The page calls in with its
// input, visibility and size (page.js).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "frontends/web/WebApp.h"
#include "frontends/web/WebGame.h"
#include "frontends/web/WebInspect.h"

extern "C" void qm_audio_resume();  // js/audio.js

namespace {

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
    gGame = std::make_unique<qm::web::WebGame>();
    gApp = std::make_unique<qm::web::WebApp>(*gGame);
    if (!gGame->engine().startScene(gGame->engine().homeScene())) return 1;
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return 0;
}
