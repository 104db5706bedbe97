// Process start to the first presented frame of the main menu: runs the game ten times
// as `quillmarsh --frames 1` and times each from the spawn to its "first frame shown"
// line. The player's files are kept out of it (its config and data go to a temporary
// directory). Without a display it uses SDL's offscreen driver.
//   desktop_startup_bench [--runs N] [--software|--auto]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DesktopBench.h"

extern char** environ;

int main(int argc, char** argv) {
    int runs = 10;
    std::string renderer = "software";
    // Unmatched arguments are ignored, so --software simply leaves the default in place.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--auto")) renderer = "auto";
    }
    // The process id in the name keeps two benchmarks running at once out of each other's
    // directory. All runs of one benchmark share it.
    const auto home = std::filesystem::temp_directory_path() / ("qm-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    // Set in this process's own environment, which every spawned game inherits through environ.
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        int out[2];
        if (pipe(out) != 0) return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, standard output becomes the pipe's write end and standard error is
        // discarded, so only standard output reaches the reader below.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // argv needs writable char pointers, so args points into this string and renderer; both
        // must outlive the spawn call.
        std::string game = QM_GAME_BINARY;
        std::vector<char*> args = {game.data(),
                                   const_cast<char*>("--frames"),
                                   const_cast<char*>("1"),
                                   const_cast<char*>("--windowed"),
                                   const_cast<char*>("--renderer"),
                                   renderer.data(),
                                   nullptr};
        pid_t pid = 0;
        const double start = qm::bench::nowSeconds();
        if (posix_spawn(&pid, game.c_str(), &actions, nullptr, args.data(), environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", game.c_str());
            return 1;
        }
        // The parent must drop its own write end, or a game that exits without printing a newline
        // would never bring the read loop to end of file.
        close(out[1]);
        std::string line;
        // Reading byte by byte stops right at the first newline, and the clock is read before
        // waitpid, so the game's shutdown is not timed.
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        const double shown = qm::bench::nowSeconds();
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        // Only the first line counts; a game that closes its output silently leaves it empty and
        // fails here too.
        if (line.find("first frame shown") == std::string::npos) {
            std::fprintf(stderr, "run %d: the game said \"%s\" instead of showing a frame\n", r, line.c_str());
            return 1;
        }
        times.push_back((shown - start) * 1000);
    }
    std::filesystem::remove_all(home);
    // By nearest rank, ten runs give the 5th smallest time as the median (ceil(0.5 * 10) = 5), not
    // a mean of the middle two.
    std::printf("start to first menu frame (%s video, %s renderer), %d runs: median %.1f ms, min %.1f, max %.1f\n",
                display ? "display" : "offscreen", renderer.c_str(), runs, qm::bench::quantile(times, 0.5),
                qm::bench::quantile(times, 0.0), qm::bench::quantile(times, 1.0));
    return 0;
}
