// A scripted night in the desktop game's headless window with the software renderer:
// the monitor opened, every camera looked at, lights, doors, the transcript and the
// view dragged around, over and over until 6 AM. Prints the work time per frame (input,
// the engine's frame, drawing, presenting; the loop's pacing left out) as percentiles,
// the rasterisations and layouts per frame, and the process's peak memory.
//   desktop_night_bench [--size WxH] [--night NAME] [--seconds S] [--display] [--cache DIR]
// --display opens a real window on $DISPLAY (presenting through X11) instead of SDL's
// offscreen driver; sound stays off either way. --cache keeps the pictures drawn in DIR
// (as the game keeps them in the player's cache folder); a second run finds them there.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "DesktopBench.h"
#include "frontends/desktop/DesktopGame.h"
#include "present/KeyMap.h"
#include "platform/engine/SceneObject.h"
#include "frontends/desktop/DesktopApp.h"

namespace {

using qm::desktop::DesktopApp;

void key(DesktopApp& app, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    app.handleEvent(e);
}

void press(DesktopApp& app, SDL_Scancode code) {
    key(app, code, true);
    key(app, code, false);
}

// What the player does at each tick (a tenth of a second) of a 24-second round.
void play(DesktopApp& app, int tick) {
    static const SDL_Scancode rooms[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
                                         SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9};
    const int t = tick % 240;
    if (t == 0 || t == 90) press(app, SDL_SCANCODE_SPACE);  // monitor open, then shut
    if (t > 0 && t < 90 && t % 9 == 0) press(app, rooms[(t / 9) % 9]);
    if (t == 100 || t == 112) press(app, SDL_SCANCODE_Q);
    if (t == 120 || t == 132) press(app, SDL_SCANCODE_E);
    if (t == 140 || t == 160) press(app, SDL_SCANCODE_A);
    if (t == 150 || t == 170) press(app, SDL_SCANCODE_D);
    if (t == 180 || t == 200) press(app, SDL_SCANCODE_T);
    if (t == 205) key(app, SDL_SCANCODE_C, true);  // look right, then left
    if (t == 212) key(app, SDL_SCANCODE_C, false);
    if (t == 214) key(app, SDL_SCANCODE_Z, true);
    if (t == 228) key(app, SDL_SCANCODE_Z, false);
    if (t == 230) press(app, SDL_SCANCODE_R);
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720;
    std::string night = "Night1";
    double seconds = 6 * 60 * 0.95;  // 12 AM to 6 AM on Easy
    bool display = false;
    std::string cache;  // the pictures' cache on disk; none unless given
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--display")) display = true;
        else if (i + 1 >= argc) break;
        else if (!std::strcmp(argv[i], "--size")) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (!std::strcmp(argv[i], "--night")) night = argv[++i];
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--cache")) cache = argv[++i];
    }
    std::ostringstream quiet;
    qm::DesktopGame game(qm::PlayerFiles::Leave, quiet);
    qm::desktop::DesktopOptions options;
    options.headless = !display;
    options.renderer = qm::desktop::RendererChoice::Software;
    options.window.width = width;
    options.window.height = height;
    options.window.fullscreen = false;
    options.bindings = qm::present::gameKeyMap();
    options.ads = game.houseAds();
    options.pictures = game.resources().picturePaths();
    options.hints = false;
    options.seed = 1;  // the same night every run
    options.cacheDir = cache;
    DesktopApp app(game.engine(), game.resources(), options, quiet);
    if (!app.ok()) {
        std::cerr << app.error() << "\n";
        return 1;
    }
    game.attach(app);
    const double windowMemory = qm::bench::residentMegabytes();
    if (std::getenv("QM_TRACE_MEMORY")) qm::bench::printMappings("window open");

    std::vector<double> frames;
    std::vector<double> drawnFrames;  // the frames that drew something
    std::vector<double> starts;       // the frames that loaded the night again after an attack
    int rasterFrames = 0, layoutFrames = 0, rasterised = 0, laidOut = 0, maxRaster = 0, maxLayout = 0;
    int drawn = 0, composed = 0, restarts = 0, monitorFrames = 0;
    long maxLayoutFrame = 0;
    const bool traceMemory = std::getenv("QM_TRACE_MEMORY") != nullptr;
    if (traceMemory) std::printf("peak %.1f MB before the night\n", qm::bench::peakMegabytes());
    const double t0 = qm::bench::nowSeconds();
    game.engine().startScene(night);
    if (traceMemory) std::printf("peak %.1f MB once it has started\n", qm::bench::peakMegabytes());
    const double firstLoad = qm::bench::nowSeconds() - t0;
    const double loadedMemory = qm::bench::residentMegabytes();
    const double dt = 1.0 / 60.0;
    const auto total = static_cast<long>(seconds / dt);
    for (long k = 0; k < total; ++k) {
        if (k % 6 == 0) play(app, static_cast<int>(k / 6));
        bool restart = false;
        if (const qm::SceneObject* end = game.engine().root()->find("endScreen"); end && end->activeInHierarchy()) {
            // Caught: the night begins again, so the office stays on screen all along.
            game.engine().loadScene(night);
            restart = true;
            ++restarts;
        }
        if (std::getenv("QM_TRACE_MEMORY") && k % 300 == 0) {
            const struct mallinfo2 heap = mallinfo2();
            std::printf("t=%.0f rss=%.1f tex=%.1f heap-used=%.1f heap-free=%.1f mmapped=%.1f restarts=%d\n", k * dt,
                        qm::bench::residentMegabytes(),
                        static_cast<double>(app.screen().totals().rasterBytes) / 1048576.0,
                        static_cast<double>(heap.uordblks) / 1048576.0, static_cast<double>(heap.fordblks) / 1048576.0,
                        static_cast<double>(heap.hblkhd) / 1048576.0, restarts);
        }
        const double a = qm::bench::nowSeconds();
        app.step(dt);
        if (traceMemory) {
            static double lastPeak = 0;
            if (const double peak = qm::bench::peakMegabytes(); peak > lastPeak + 1) {
                std::printf("peak %.1f MB after frame %ld (%.2f s)%s\n", peak, k, k * dt, restart ? ", a restart" : "");
                lastPeak = peak;
            }
        }
        const double spent = qm::bench::nowSeconds() - a;
        (restart ? starts : frames).push_back(spent * 1000);
        const auto& s = app.screen().lastFrame();
        if (const char* slow = std::getenv("QM_TRACE_FRAMES"); slow && spent * 1000 > std::atof(slow)) {
            std::printf(
                "slow frame %ld (%.2f s): %.2f ms, %s, %.0f%% of the viewport, %d of %d items over the base%s%s\n", k,
                k * dt, spent * 1000, s.full ? "full" : "damage", 100.0 * s.drawnArea / (width * height), s.drawnItems,
                s.items, s.baseComposed ? ", base composed" : "", s.rasterised ? ", rasterised" : "");
        }
        if (restart) continue;
        rasterised += s.rasterised;
        laidOut += s.laidOut;
        rasterFrames += s.rasterised > 0;
        layoutFrames += s.laidOut > 0;
        maxRaster = std::max(maxRaster, s.rasterised);
        if (s.laidOut > maxLayout) maxLayoutFrame = k;
        maxLayout = std::max(maxLayout, s.laidOut);
        if (const qm::SceneObject* m = game.engine().root()->find("camMenu"); m && m->activeInHierarchy())
            ++monitorFrames;
        drawn += s.drawn;
        if (s.drawn) drawnFrames.push_back(spent * 1000);
        composed += s.baseComposed;
    }

    if (std::getenv("QM_TRACE_MEMORY")) qm::bench::printMappings("night over");
    using qm::bench::quantile;
    std::printf("desktop night, %s at %dx%d, %s video, renderer %s, %zu frames (%.0f s of game time)\n", night.c_str(),
                width, height, SDL_GetCurrentVideoDriver(), app.rendererName().c_str(), frames.size(), seconds);
    std::printf("  night start (first load): %.1f ms\n", firstLoad * 1000);
    std::printf("  frame time ms: p50 %.2f  p90 %.2f  p99 %.2f  p99.9 %.2f  max %.2f\n", quantile(frames, 0.5),
                quantile(frames, 0.9), quantile(frames, 0.99), quantile(frames, 0.999), quantile(frames, 1.0));
    std::printf("  frames that drew, ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", quantile(drawnFrames, 0.5),
                quantile(drawnFrames, 0.9), quantile(drawnFrames, 0.99), quantile(drawnFrames, 1.0));
    const auto over = [&](double ms) {
        return std::count_if(frames.begin(), frames.end(), [&](double f) { return f > ms; });
    };
    std::printf("  frames over 8 ms: %ld, over 16 ms: %ld, over 33 ms: %ld\n", static_cast<long>(over(8)),
                static_cast<long>(over(16)), static_cast<long>(over(33)));
    std::printf("  frames drawn: %d, base layer composed: %d times, monitor open in %d frames\n", drawn, composed,
                monitorFrames);
    std::printf(
        "  rasterisations: %d in %d frames (at most %d in one); layouts: %d in %d frames (at most %d, "
        "at %.2f s)\n",
        rasterised, rasterFrames, maxRaster, laidOut, layoutFrames, maxLayout, maxLayoutFrame * dt);
    if (restarts) {
        std::printf("  caught %d times; each restart's load frame (left out above): max %.1f ms\n", restarts,
                    quantile(starts, 1.0));
    }
    std::printf("  resident memory: %.1f MB with the window open, %.1f MB once the night is loaded\n", windowMemory,
                loadedMemory);
    std::printf("  texture memory now: %.1f MB\n", static_cast<double>(app.screen().totals().rasterBytes) / 1048576.0);
    std::printf("  peak memory (max RSS): %.1f MB\n", qm::bench::peakMegabytes());
    return 0;
}
