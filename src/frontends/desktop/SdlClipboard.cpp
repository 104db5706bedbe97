/*
 * Puts text on the system clipboard, turning SDL's zero-on-success result into true.
 */
#include "frontends/desktop/SdlClipboard.h"

#include <SDL.h>

namespace qm::desktop {

bool SdlClipboard::setText(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace qm::desktop
