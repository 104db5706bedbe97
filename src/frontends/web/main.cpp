// The browser game's entry: builds the game once the page has loaded the module, then
// runs one frame per animation frame. The page calls in for visibility changes.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>

#include "frontends/web/WebGame.h"

namespace {

std::unique_ptr<qm::web::WebGame> gGame;

EM_BOOL onAnimationFrame(double milliseconds, void*) {
    gGame->frame(milliseconds / 1000.0);
    return EM_TRUE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void qm_visibility(int visible) {
    if (gGame) gGame->visibility(visible != 0);
}

int main() {
    gGame = std::make_unique<qm::web::WebGame>();
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return 0;
}
