// The main menu standing still in the real frame loop (60 fps cap, software renderer,
// headless window): the processor time it takes, as a share of one core.
//   desktop_idle_bench [--seconds S] [--display]
// --display opens a real window on $DISPLAY instead of SDL's offscreen driver.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>

#include <SDL.h>

#include "DesktopBench.h"
#include "frontends/desktop/DesktopGame.h"
#include "present/KeyMap.h"
#include "frontends/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    double seconds = 10;
    bool display = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--display")) display = true;
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    std::ostringstream quiet;
    qm::DesktopGame game(qm::PlayerFiles::Leave, quiet);
    qm::desktop::DesktopOptions options;
    options.headless = !display;
    options.renderer = qm::desktop::RendererChoice::Software;
    options.bindings = qm::present::gameKeyMap();
    options.ads = game.houseAds();
    options.pictures = game.resources().picturePaths();
    qm::desktop::DesktopApp app(game.engine(), game.resources(), options, quiet);
    if (!app.ok()) {
        std::cerr << app.error() << "\n";
        return 1;
    }
    game.attach(app);
    game.engine().startScene("StartScene");
    app.runFrames(120);  // the menu settles: banner loaded, layers flattened

    const auto drawnBefore = app.screen().totals().framesDrawn;
    const double cpu0 = qm::bench::cpuSeconds(), wall0 = qm::bench::nowSeconds();
    app.runFrames(static_cast<long>(seconds * 60));
    const double cpu = qm::bench::cpuSeconds() - cpu0, wall = qm::bench::nowSeconds() - wall0;
    std::printf("idle menu (%s video) for %.1f s of wall time (%ld frames): %.2f%% of one core; %llu frames drawn\n",
                SDL_GetCurrentVideoDriver(), wall, static_cast<long>(seconds * 60), 100.0 * cpu / wall,
                static_cast<unsigned long long>(app.screen().totals().framesDrawn - drawnBefore));
    return 0;
}
