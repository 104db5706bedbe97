// The desktop game's entry point: the command line, then the game in a window on the
// main menu, or a screenshot of one scene written headlessly.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "frontends/desktop/DesktopGame.h"
#include "frontends/desktop/CommandLine.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/DesktopPrefs.h"
#include "frontends/desktop/Screenshot.h"
#include "present/KeyMap.h"
#include "scenes/SoundCaptions.h"

int main(int argc, char** argv) {
    using namespace qm::desktop;
    // The program's own name in argv[0] is left out, so the parser sees only real arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed.line) {
        std::cerr << "quillmarsh: " << parsed.error << "\n";
        // Status 2 stands for a request that cannot be used, here and for a refused replay; 1 is
        // for a failure while starting.
        return 2;
    }
    const CommandLine& line = *parsed.line;
    switch (line.mode) {
    case RunMode::Help: std::cout << usageText(); return 0;
    case RunMode::Version: std::cout << "Quillmarsh " << QM_VERSION << "\n"; return 0;
    case RunMode::Screenshot: {
        qm::DesktopGame game(qm::PlayerFiles::Leave, std::cerr);
        game.engine().setDevelopmentEnvironment(line.dev);
        // The attach hook captures the game by reference, which holds because the game lives in
        // this block until takeScreenshot has returned.
        ScreenshotSetup setup{qm::present::gameKeyMap(), game.resources().picturePaths(), game.houseAds(),
                              qm::soundCaptions(), [&game](DesktopApp& app) { game.attach(app); }};
        return takeScreenshot(game.engine(), game.resources(), line, std::move(setup), std::cerr);
    }
    case RunMode::Play: break;
    }

    // A replay is checked before anything opens; one of other rules is told in the window.
    qm::ReplayToWatch replay;
    if (!line.replay.empty()) {
        replay = qm::openReplayToWatch(line.replay, std::cerr);
        if (replay.refused) return 2;
    }

    qm::DesktopGame game(qm::PlayerFiles::Use, std::cerr);
    game.engine().setDevelopmentEnvironment(line.dev);
    DesktopOptions options;
    options.prefsFile = desktopPrefsFile();
    options.cacheDir = playerCacheDir();
    options.window = loadDesktopPrefs(options.prefsFile, std::cerr);
    // The command line wins over the loaded preference only when it says something: without a
    // fullscreen choice the optional is empty and the saved value stays.
    if (line.fullscreen) options.window.fullscreen = *line.fullscreen;
    options.renderer = line.renderer;
    options.bindings = qm::present::gameKeyMap();
    options.captions = qm::soundCaptions();
    options.ads = game.houseAds();
    options.pictures = game.resources().picturePaths();
    options.maxFrames = line.frames;
    options.seed = line.seed;
    options.announceFirstFrame = line.frames > 0;
    options.firstStartWarning = true;
    options.replays = game.replayHooks();
    DesktopApp app(game.engine(), game.resources(), options, std::cerr);
    // A failed construction shows in ok(), so it is checked before the game is attached to the app
    // or anything runs.
    if (!app.ok()) {
        std::cerr << "quillmarsh: " << app.error() << "\n";
        return 1;
    }
    // The game is attached first, then the home scene starts, then the replay is handed over, so
    // watch() is reached only with a started scene. Without a replay on the command line it gets a
    // default ReplayToWatch. The result of run() becomes the exit status.
    game.attach(app);
    if (!game.engine().startScene(game.engine().homeScene())) return 1;
    game.watch(std::move(replay));
    return app.run();
}
