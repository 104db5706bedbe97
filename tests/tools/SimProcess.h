// Runs the built quillmarsh-sim program for the runner's tests: no shell, the arguments
// as given, standard output and standard error captured, the exit status and peak
// memory returned. Also a temporary directory that removes itself.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace qm::test {

struct SimResult {
    int status = -1;    // the exit status, or -1 when the program did not exit normally
    int signal = 0;     // the signal that ended it, if one did
    bool hung = false;  // it was still running after the hang guard and was killed
    long peakKiB = 0;   // its peak resident memory
    std::string out;
    std::string err;
};

// Where the program's standard output goes: captured, a pipe whose reader has already
// gone, or /dev/full (every write fails with "no space left").
enum class SimOutput { Captured, ClosedPipe, Full };

struct SimRun {
    // Entries ("NAME=value") that replace or add to this process's environment.
    std::vector<std::string> env;
    // A program still running this long after its start is killed and reported as hung,
    // so a test of something that must never block fails instead of stalling the suite.
    // 0: no guard.
    int hangGuardSeconds = 0;
    SimOutput output = SimOutput::Captured;
};

inline SimResult runSim(const std::vector<std::string>& args, const SimRun& how) {
    const std::vector<std::string>& env = how.env;
    std::vector<std::string> argStrings{QM_SIM};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& mine : env) replaced = replaced || mine.substr(0, mine.find('=')) == name;
        if (!replaced) envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (how.output == SimOutput::Full) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    if (how.output != SimOutput::Captured) {
        // Nobody reads the program's output.
        close(outPipe[0]);
        outPipe[0] = -1;
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        if (outPipe[0] >= 0) close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error(std::string("cannot start ") + QM_SIM + ": " + std::strerror(spawned));
    }

    SimResult result;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = outPipe[0] >= 0 ? 2 : 1;
    char buf[65536];
    const auto guardEnd = std::chrono::steady_clock::now() + std::chrono::seconds(how.hangGuardSeconds);
    while (open > 0) {
        int waitMs = -1;
        if (how.hangGuardSeconds > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(guardEnd - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                result.hung = true;
                kill(pid, SIGKILL);
                break;
            }
            waitMs = static_cast<int>(left.count());
        }
        const int ready = poll(fds, 2, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& p : fds) {
        if (p.fd >= 0) close(p.fd);
    }
    int wstatus = 0;
    rusage usage{};
    while (wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
    result.peakKiB = usage.ru_maxrss;
    return result;
}

inline SimResult runSim(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return runSim(args, SimRun{env});
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-sim-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

}  // namespace qm::test
