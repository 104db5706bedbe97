/*
 * Plays many seeded nights without a screen and sums them up as JSON. playNights gives night i the
 * seed i + 1 and runs playNight either in this process or in forked children, which send their
 * outcomes back through pipes as lines of text. The index at the head of each line puts an outcome
 * in its place, so the order does not depend on which child ends first. Parameters is state shared
 * by the whole process, so nights in one process must follow one another, each setting it up
 * afresh. balanceJson then works from the outcomes alone.
 */
#include "Balance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "Player.h"
#include "office/GameController.h"
#include "platform/engine/Headless.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "scenes/GameScenes.h"
#include "settings/Parameters.h"

namespace qm::player {

namespace {

// Gives null when there is no root, no child of that name or no such script on it. The pointer is
// borrowed from the scene and must not outlive the engine.
GameController* findController(Engine& engine) {
    SceneObject* o = engine.root() ? engine.root()->child("GameController") : nullptr;
    if (!o) return nullptr;
    for (const auto& s : o->scripts()) {
        if (auto* gc = dynamic_cast<GameController*>(s.get())) return gc;
    }
    return nullptr;
}

// Fixes the order of the losses in the report, where each name appears even with no loss to its
// count.
const char* const kEnemies[] = {"Bert", "Ronald", "Polly", "Garry"};

}  // namespace

NightOutcome playNight(const std::string& scene, DifficultyLevel difficulty, const std::string& policy,
                       unsigned long long seed, double dt) {
    // Static, so the nights of one process share a single set of resources instead of building it
    // for each night.
    static FileResources resources(defaultAssetRoots());
    MemoryStore store;
    RecordingAnalytics analytics;
    FixedDeviceLanguage language(SystemLanguage::English);
    Parameters::resetForTests();
    Parameters::configure(store, language);
    Parameters::Difficulty = difficulty;
    Engine engine(resources, Services{&store, &analytics, &language});
    registerGameScenes(engine);
    // Seeded before the scene starts, so that random numbers drawn during the start also depend on
    // the seed.
    engine.random().reseed(seed);
    HeadlessDriver driver(engine, dt);
    NightOutcome outcome;
    if (!driver.start(scene)) return outcome;
    GameController* gc = findController(engine);
    std::unique_ptr<Player> player = makePlayer(policy);
    if (!gc || !player) return outcome;

    // Counts the plays already handed to the player. If 3 were handed over and there are now 5,
    // the span below starts at the fourth and holds two, so no sound is heard twice.
    std::size_t seen = 0;
    double endedAt = -1;
    while (driver.nextFrameTime() <= 420) {
        const auto& plays = driver.plays();
        player->beforeFrame(engine, driver.nextFrameTime(),
                            std::span<const PlayRecord>(plays.data() + seen, plays.size() - seen));
        seen = plays.size();
        driver.step();
        // Keeps the time of the first frame with the game over; -1 means not yet. The loop then
        // runs on for 2.5 s, about 150 frames at 1/60 s, and events sent in that time still count
        // because they are read after the loop.
        if (gc->isGameOver && endedAt < 0) endedAt = driver.time();
        if (endedAt >= 0 && driver.time() > endedAt + 2.5) break;  // past the attack's wait
    }
    // Parameters was configured with the store and language of this function, which are about to
    // go, so it is reset before returning.
    Parameters::resetForTests();
    outcome.energy = gc->energy;
    outcome.hour = gc->hour;
    // A night that reaches 420 s with neither event stays not won and without an enemy;
    // balanceJson then counts it among the runs but as no loss.
    for (const auto& e : analytics.events) {
        if (e.name == "Night Complete") outcome.won = true;
        if (e.name == "Night Lose") {
            for (const auto& [name, value] : e.values.items()) {
                if (name == "Enemy") outcome.enemy = std::get<std::string>(value);
            }
        }
    }
    return outcome;
}

std::vector<NightOutcome> playNights(const BalanceOptions& options) {
    const int runs = std::max(0, options.runs);
    std::vector<NightOutcome> outcomes(static_cast<std::size_t>(runs));
    // At least one job and no more than there are nights: 8 jobs for 3 runs become 3. With no runs
    // this gives one job, and the plain loop returns an empty list.
    const int jobs = std::clamp(options.jobs, 1, std::max(1, runs));
    if (jobs == 1) {
        for (int i = 0; i < runs; ++i) {
            outcomes[static_cast<std::size_t>(i)] = playNight(options.scene, options.difficulty, options.policy,
                                                              static_cast<unsigned long long>(i + 1), options.dt);
        }
        return outcomes;
    }
    // Processes, not threads: the game's parameters are one per run of the game.
    struct Child {
        pid_t pid;
        int fd;
    };
    std::vector<Child> children;
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::string out;
            // Deals the nights out in turn: with 10 runs and 4 jobs, child 1 plays indexes 1, 5
            // and 9, which are seeds 2, 6 and 10.
            for (int i = j; i < runs; i += jobs) {
                const NightOutcome o = playNight(options.scene, options.difficulty, options.policy,
                                                 static_cast<unsigned long long>(i + 1), options.dt);
                char line[128];
                // Nine significant digits bring a float back exactly. The dash holds the place of
                // an empty name, which the reading by words would otherwise miss.
                std::snprintf(line, sizeof line, "%d %d %d %.9g %s\n", i, o.won ? 1 : 0, o.hour,
                              static_cast<double>(o.energy), o.enemy.empty() ? "-" : o.enemy.c_str());
                out += line;
            }
            std::size_t written = 0;
            // A pipe may take just part of the text in one write, so the rest is offered again
            // from where it stopped.
            while (written < out.size()) {
                const ssize_t n = write(fds[1], out.data() + written, out.size() - written);
                if (n <= 0) break;
                written += static_cast<std::size_t>(n);
            }
            // Leaves without running the parent's exit handlers or flushing the copy of its stdio
            // buffers that the fork made.
            _exit(0);
        }
        // The parent must let go of the write end, or its read would never see the end of the data
        // and would wait for ever.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0]});
    }
    for (const Child& c : children) {
        std::string text;
        char buf[4096];
        ssize_t n;
        while ((n = read(c.fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
        close(c.fd);
        waitpid(c.pid, nullptr, 0);
        std::istringstream in(text);
        int index, won, hour;
        double energy;
        std::string enemy;
        while (in >> index >> won >> hour >> energy >> enemy) {
            if (index < 0 || index >= runs) continue;
            outcomes[static_cast<std::size_t>(index)] = {won == 1, enemy == "-" ? "" : enemy, hour,
                                                         static_cast<float>(energy)};
        }
    }
    return outcomes;
}

namespace {

// Interpolates between the two nearest ranks of a sorted copy: for 10, 20, 30, 40 and q = 0.25 the
// position is 0.75, which gives 17.5.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const auto hi = static_cast<std::size_t>(std::ceil(at));
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

std::string number(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", x);
    return buf;
}

}  // namespace

std::string balanceJson(const BalanceOptions& options, const std::vector<NightOutcome>& outcomes) {
    int won = 0;
    std::map<std::string, std::vector<int>> losses;
    for (const char* e : kEnemies) losses[e] = std::vector<int>(6, 0);
    std::vector<double> energyAt6;
    for (const auto& o : outcomes) {
        if (o.won) {
            ++won;
            energyAt6.push_back(o.energy);
        } else if (!o.enemy.empty()) {
            auto& byHour = losses[o.enemy];
            if (byHour.size() < 6) byHour.resize(6, 0);
            // An hour outside the night goes to the nearest slot, so 6 is counted under 5 and the
            // index stays inside the six counters.
            byHour[static_cast<std::size_t>(std::clamp(o.hour, 0, 5))]++;
        }
    }
    double mean = 0;
    for (double e : energyAt6) mean += e;
    if (!energyAt6.empty()) mean /= static_cast<double>(energyAt6.size());

    std::string out = "{\"scene\":" + jsonString(options.scene) + ",\"difficulty\":" +
                      jsonString(std::string(difficultyName(options.difficulty))) +
                      ",\"policy\":" + jsonString(options.policy) + ",\"runs\":" + std::to_string(outcomes.size()) +
                      ",\"survived\":" +
                      number(outcomes.empty() ? 0.0 : static_cast<double>(won) / static_cast<double>(outcomes.size())) +
                      ",\"losses\":{";
    bool first = true;
    for (const char* e : kEnemies) {
        const auto& byHour = losses[e];
        int total = 0;
        for (int c : byHour) total += c;
        if (!first) out += ',';
        first = false;
        out += jsonString(e) + ":{\"total\":" + std::to_string(total) + ",\"byHour\":[";
        for (std::size_t h = 0; h < byHour.size(); ++h) out += (h ? "," : "") + std::to_string(byHour[h]);
        out += "]}";
    }
    out += "},\"energyAt6\":";
    // With no night won there is no energy to describe, and null keeps that apart from a mean of
    // 0.
    if (energyAt6.empty()) {
        out += "null";
    } else {
        out += "{\"mean\":" + number(mean) + ",\"q1\":" + number(quantile(energyAt6, 0.25)) +
               ",\"median\":" + number(quantile(energyAt6, 0.5)) + ",\"q3\":" + number(quantile(energyAt6, 0.75)) + "}";
    }
    out += "}";
    return out;
}

}  // namespace qm::player
