/*
 * Plays a series of seeded nights through the runner and reports them as JSON. playNights either
 * calls playNight in a loop or forks children that each play a share of the nights and send one
 * text line per outcome through a pipe. The parent collects the lines, checks that every seed came
 * back and returns a message if anything failed, so the outcomes are complete only when it returns
 * nullopt. A night that reaches neither ending is kept with ended false, and balanceJson counts it
 * apart from wins and losses.
 */
#include "Balance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

#include "play/Json.h"
#include "RunStore.h"
#include "play/Runner.h"
#include "play/Trace.h"
#include "enemies/Birds.h"
#include "office/GameController.h"

namespace qm::sim {

namespace {

// 12 AM to 5 AM.
constexpr std::size_t kHours = 6;

// Without a controller the outcome keeps the hour and energy it had. Used both at the moment of an
// ending and after a run that had none.
void readOffice(const play::Runner& runner, NightOutcome& outcome) {
    if (const GameController* gc = runner.view().controller) {
        outcome.hour = gc->hour;
        outcome.energy = gc->energy;
    }
}

}  // namespace

NightOutcome playNight(const Options& options, std::uint64_t seed, Resources& resources) {
    // Works on a copy, so the caller's options stay as they are for the next seed. The script's
    // actions and the store path are dropped: a night depends on its seed and the remaining
    // options, not on what an earlier night saved.
    Options night = options;
    night.balance = false;
    night.seed = seed;
    night.until = kBalanceNightSeconds;
    night.storePath.reset();
    night.actions.clear();
    std::string error;
    const auto store = openRunStore(night, error);  // in memory: it cannot fail
    // The trace is built as for any run, then dropped.
    play::Trace trace([](std::string_view) { return true; });

    NightOutcome outcome;
    play::Runner runner(night, resources, *store, trace);
    // Must be set before run. It holds references to locals of this function, which stay alive
    // because run returns before they go.
    runner.onEvent = [&](const std::string& name, const EventValues& values) {
        // The first ending decides the night; events that still arrive after it change nothing.
        if (outcome.ended) return;
        if (name == "Night Complete") {
            outcome.won = true;
        } else if (name == "Night Lose") {
            for (const auto& [key, value] : values.items()) {
                // An Enemy value that is not a string is passed over, and the loss is then
                // reported as unknown.
                if (const auto* enemy = std::get_if<std::string>(&value); enemy && key == "Enemy") {
                    outcome.enemy = *enemy;
                }
            }
        } else {
            return;
        }
        outcome.ended = true;
        // Taken inside the event, so that hour, energy and time are those of the ending itself,
        // before the runner is told to stop.
        readOffice(runner, outcome);
        outcome.seconds = runner.engine().time();
        runner.stop();
    };
    runner.run();
    // The run finished without an ending. The state reached is still recorded, but ended stays
    // false.
    if (!outcome.ended) {
        readOffice(runner, outcome);
        outcome.seconds = runner.engine().time();
    }
    return outcome;
}

namespace {

// One outcome per line: index, ended, won, hour, energy, seconds, then the enemy (or
// "-") as the rest of the line. Numbers read back exactly.
std::string outcomeLine(int index, const NightOutcome& o) {
    char line[160];
    // For a loss at index 4 the line begins 4 1 0 3 12.5 250.25: ended, not won, hour 3, energy
    // 12.5, 250.25 seconds. Nine digits are enough for a float and 17 for a double; the name is
    // added outside the buffer, so its length is not bound by it.
    std::snprintf(line, sizeof line, "%d %d %d %d %.9g %.17g ", index, o.ended ? 1 : 0, o.won ? 1 : 0, o.hour,
                  static_cast<double>(o.energy), o.seconds);
    return line + (o.enemy.empty() ? std::string("-") : o.enemy) + "\n";
}

bool readOutcomeLine(const std::string& line, int& index, NightOutcome& o) {
    std::istringstream in(line);
    int ended = 0, won = 0;
    double energy = 0;
    std::string enemy;
    // A line with a field missing or malformed gives false, perhaps with some of o already filled
    // in, so the caller must drop o then.
    if (!(in >> index >> ended >> won >> o.hour >> energy >> o.seconds >> enemy)) return false;
    o.ended = ended == 1;
    o.won = won == 1;
    o.energy = static_cast<float>(energy);
    o.enemy = enemy == "-" ? "" : enemy;
    return true;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        // A signal that interrupts the call has written nothing, so the same part is tried again;
        // any other error gives false, which becomes the child's exit status 1.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::string readAll(int fd) {
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero means that every write end is closed. A read error ends the text here too, and
        // nights lost that way are found by the check for missing seeds.
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text;
}

}  // namespace

std::optional<std::string> playNights(const Options& options, Resources& resources,
                                      std::vector<NightOutcome>& outcomes) {
    const int runs = std::max(0, options.runs);
    // Starts from default outcomes whatever the vector held before, so that results can be stored
    // by index in any order.
    outcomes.assign(static_cast<std::size_t>(runs), NightOutcome{});
    const int jobs = std::clamp(options.jobs, 1, std::max(1, runs));
    if (jobs == 1) {
        for (int i = 0; i < runs; ++i) {
            outcomes[static_cast<std::size_t>(i)] = playNight(options, static_cast<std::uint64_t>(i) + 1, resources);
        }
        return std::nullopt;
    }

    struct Child {
        pid_t pid;
        int fd;
    };
    std::vector<Child> children;
    std::optional<std::string> failure;
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (pipe(fds) != 0) {
            failure = std::string("cannot make a pipe for a balance process: ") + std::strerror(errno);
            break;
        }
        std::fflush(nullptr);  // nothing buffered is written twice
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The child inherits the read ends of the earlier pipes. With them closed the parent
            // is the one reader, so if it dies, a child's write fails instead of waiting on a full
            // pipe.
            for (const Child& c : children) close(c.fd);
            std::string out;
            for (int i = j; i < runs; i += jobs) {
                out += outcomeLine(i, playNight(options, static_cast<std::uint64_t>(i) + 1, resources));
            }
            _exit(writeAll(fds[1], out) ? 0 : 1);
        }
        // Closed before the next fork, so no later child inherits this write end; a copy held open
        // there would delay the end of data until that child exited.
        close(fds[1]);
        // The children already started are still read and waited for below, and the failure is
        // returned after that.
        if (pid < 0) {
            failure = std::string("cannot start a balance process: ") + std::strerror(errno);
            close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0]});
    }

    // Marks the nights that really came back, since a default outcome looks just like an
    // unfinished night.
    std::vector<bool> filled(static_cast<std::size_t>(runs), false);
    for (const Child& c : children) {
        const std::string text = readAll(c.fd);
        close(c.fd);
        int status = 0;
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // The whole text of a child that failed is dropped, even lines that arrived intact, and
        // the first failure is the one told.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (!failure) {
                failure = WIFSIGNALED(status)
                              ? "a balance process was ended by signal " + std::to_string(WTERMSIG(status))
                              : "a balance process failed with status " + std::to_string(WEXITSTATUS(status));
            }
            continue;
        }
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            int index = -1;
            NightOutcome o;
            if (!readOutcomeLine(line, index, o) || index < 0 || index >= runs) continue;
            outcomes[static_cast<std::size_t>(index)] = std::move(o);
            filled[static_cast<std::size_t>(index)] = true;
        }
    }
    if (failure) return failure;
    // Finds the first gap; index 6 is reported as seed 7, because seeds start at 1.
    const auto missing = std::find(filled.begin(), filled.end(), false);
    if (missing != filled.end()) {
        return "the night with seed " + std::to_string(missing - filled.begin() + 1) + " came back from no process";
    }
    return std::nullopt;
}

namespace {

// Linear between the two nearest ranks (the usual spreadsheet quantile).
double quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    // Needs at least one value, as size() - 1 would wrap round on an empty list; balanceJson
    // checks first. For 10, 20, 40 and q = 0.25 the position is 0.5, which gives 15.
    const double at = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const auto hi = static_cast<std::size_t>(std::ceil(at));
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// Energies to a thousandth of a percent: enough for a table, short to read.
double thousandths(double x) { return std::round(x * 1000) / 1000; }

}  // namespace

std::string balanceJson(const Options& options, const std::vector<NightOutcome>& outcomes) {
    int won = 0;
    int unfinished = 0;
    // Every bird of the table is in the report, in the table's order; any other attacker
    // follows them.
    std::vector<std::string> order;
    // The map sorts by name, so the order of the report is kept apart in the list above.
    std::map<std::string, std::vector<int>> losses;
    for (const Bird& bird : birds()) {
        order.push_back(bird.name);
        losses[bird.name] = std::vector<int>(kHours, 0);
    }
    std::vector<double> energyAt6;
    for (const NightOutcome& o : outcomes) {
        // Such a night is no win and no loss but still one of the runs: with 2 won, 1 lost and 1
        // unfinished, survived is 0.5.
        if (!o.ended) {
            ++unfinished;
        } else if (o.won) {
            ++won;
            energyAt6.push_back(o.energy);
        } else {
            const std::string enemy = o.enemy.empty() ? "unknown" : o.enemy;
            // Adds a row of zeros for an attacker not seen before and leaves an existing row as it
            // is; added tells whether the name must also join the order.
            auto [it, added] = losses.try_emplace(enemy, std::vector<int>(kHours, 0));
            if (added) order.push_back(enemy);
            // Hours outside 0 to 5 go to the nearest end, so each loss is counted and the total
            // matches the lost nights.
            it->second[static_cast<std::size_t>(std::clamp(o.hour, 0, static_cast<int>(kHours) - 1))]++;
        }
    }
    // Sorts just the names after the birds' own, so the report does not depend on which seed first
    // met an extra attacker.
    std::sort(order.begin() + static_cast<std::ptrdiff_t>(birds().size()), order.end());

    std::string out;
    play::JsonWriter json(out);
    json.beginObject();
    json.key("scene").string(options.scene);
    json.key("difficulty").string(difficultyName(options.difficulty));
    json.key("policy").string(options.policy);
    json.key("runs").integer(static_cast<std::int64_t>(outcomes.size()));
    json.key("survived")
        .number(outcomes.empty() ? 0.0 : static_cast<double>(won) / static_cast<double>(outcomes.size()));
    json.key("losses").beginObject();
    for (const std::string& enemy : order) {
        const std::vector<int>& byHour = losses[enemy];
        int total = 0;
        for (int n : byHour) total += n;
        json.key(enemy).beginObject();
        json.key("total").integer(total);
        json.key("byHour").beginArray();
        for (int n : byHour) json.integer(n);
        json.endArray();
        json.endObject();
    }
    json.endObject();
    json.key("energyAt6");
    // The key is already written, so one value must follow: null when no night was won, which also
    // keeps the mean from dividing by zero.
    if (energyAt6.empty()) {
        json.null();
    } else {
        double sum = 0;
        for (double e : energyAt6) sum += e;
        json.beginObject();
        json.key("mean").number(thousandths(sum / static_cast<double>(energyAt6.size())));
        json.key("q1").number(thousandths(quantile(energyAt6, 0.25)));
        json.key("median").number(thousandths(quantile(energyAt6, 0.5)));
        json.key("q3").number(thousandths(quantile(energyAt6, 0.75)));
        json.endObject();
    }
    json.key("unfinished").integer(unfinished);
    json.endObject();
    return out;
}

}  // namespace qm::sim
