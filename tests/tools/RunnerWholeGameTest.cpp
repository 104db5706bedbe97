// One scripted run of the whole game through the built program, from a fresh store:
// the menu, night 1 lost, nights 1 to 7 won by the guard, the endless night until an
// attack, the custom night with nobody in it, the extras in Spanish. Once with the
// advertising networks answering and once with them down.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "TraceReader.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "services/Sharing.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The slots of tests/tools/scripts/whole-game.txt, on the runner's clock.
constexpr double kFirstGuardNight = 348;
constexpr double kNightSlot = 346;
constexpr double kEndless = kFirstGuardNight + 7 * kNightSlot;  // 2770
constexpr double kCustom = kEndless + 303;                      // 3073
constexpr double kExtras = kCustom + 346;                       // 3419

std::string description(const char* language, const char* key) {
    MemoryStore store;
    store.setString("Language", language);
    FixedDeviceLanguage device(SystemLanguage::English);
    Parameters::reset();
    Parameters::configure(store, device);
    std::string text(Parameters::Localization().localize(key));
    Parameters::reset();
    return text;
}

Json ints(int last) {
    std::string text = "[";
    for (int i = 0; i <= last; ++i) text += (i ? "," : "") + std::to_string(i);
    return JsonReader::parse(text + "]");
}

struct AdsCase {
    const char* mode;
    bool loads;
};

class WholeGame : public ::testing::TestWithParam<AdsCase> {};

TEST_P(WholeGame, isPlayedFromAFreshStoreThroughEveryScene) {
    const bool loads = GetParam().loads;
    const SimResult r = runSim({"--scene", "StartScene", "--seed", "1", "--until", "3424", "--ads", GetParam().mode,
                                "--script", (fs::path(QM_SCRIPTS_DIR) / "whole-game.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const ParsedTrace trace = ParsedTrace::of(r.out);
    auto at = [&trace](std::string_view kind, double t) -> const Json& {
        for (const Json* line : trace.ofKind(kind)) {
            if (std::abs((*line)["t"].number - t) < 1e-9) return *line;
        }
        throw std::runtime_error("no " + std::string(kind) + " line at " + std::to_string(t));
    };
    const Json banner = loads ? JsonReader::parse(R"("BottomRight")") : Json{};

    // How every night ended, in order. With another seed, or after a change to the game
    // that moves its random draws, the guard may lose a story night: then pick a seed
    // with which it wins all seven and put it in the command above and in the script.
    std::vector<std::string> ends;
    for (const Json* e : trace.ofKind("event")) {
        const std::string& name = (*e)["name"].str();
        if (name == "Night Complete" || name == "Night Lose") {
            ends.push_back(name + " " + (*e)["values"]["Night"].text);
        } else if (name == "Endless Night End") {
            ends.push_back(name);
        }
    }
    EXPECT_EQ(ends,
              (std::vector<std::string>{"Night Lose 1", "Night Complete 1", "Night Complete 2", "Night Complete 3",
                                        "Night Complete 4", "Night Complete 5", "Night Complete 6", "Night Complete 7",
                                        "Endless Night End", "Night Complete 9"}));

    // A fresh menu: night 1 only, in English, the banner at the bottom right once loaded.
    const Json& menu = at("snapshot", 0.5);
    EXPECT_EQ(menu["interactable"], ints(0));
    EXPECT_EQ(menu["language"].str(), "English");
    EXPECT_EQ(menu["banner"], banner);

    // Night 1 lost; back at the menu the advertisement takes the taps until it is closed.
    EXPECT_EQ(at("snapshot", 344)["scene"].str(), "Night1");
    EXPECT_TRUE(at("snapshot", 344)["endScreenShown"].boolean);
    EXPECT_EQ(at("snapshot", 345)["scene"].str(), "StartScene");
    EXPECT_EQ(at("snapshot", 345)["interstitialShown"].boolean, loads);
    const Json& coveredTap = at("action", 345.5)["hit"];
    if (loads) {
        EXPECT_TRUE(coveredTap.isNull());
    } else {
        EXPECT_EQ(coveredTap.str(), "canvas/Night1");
    }
    EXPECT_FALSE(at("snapshot", 346)["interstitialShown"].boolean);
    EXPECT_EQ(at("snapshot", 346)["interactable"], ints(0));

    // Each night won opens the next, and its share reaches the clipboard.
    for (int n = 1; n <= 7; ++n) {
        const double start = kFirstGuardNight + kNightSlot * (n - 1);
        const Json& won = at("snapshot", start + 343);
        EXPECT_EQ(won["scene"].str(), "Night" + std::to_string(n));
        EXPECT_TRUE(won["victoryShown"].boolean) << "night " << n;
        EXPECT_EQ(won["clipboard"].str(), nightShareText(n));
        const Json& back = at("snapshot", start + 345);
        EXPECT_EQ(back["scene"].str(), "StartScene");
        EXPECT_FALSE(back["interstitialShown"].boolean);
        EXPECT_EQ(back["interactable"], ints(n)) << "after night " << n;
    }
    // The guard played those nights and nothing else: idle players never tap.
    const auto taps = trace.ofKind("player");
    ASSERT_FALSE(taps.empty());
    for (const Json* tap : taps) {
        EXPECT_EQ((*tap)["policy"].str(), "guard");
        EXPECT_GE((*tap)["t"].number, kFirstGuardNight);
        EXPECT_LT((*tap)["t"].number, kEndless);
    }

    // The endless night ends in an attack; its time is on the end screen and in the share.
    const Json& endless = at("snapshot", kEndless + 300);
    EXPECT_EQ(endless["scene"].str(), "EndlessNight");
    EXPECT_TRUE(endless["endScreenShown"].boolean);
    const std::string finalTime = endless["finalTime"].str();
    ASSERT_EQ(finalTime.size(), 5u) << finalTime;
    EXPECT_EQ(endless["clipboard"].str(),
              endlessShareText(std::stoi(finalTime.substr(0, 2)), std::stoi(finalTime.substr(3, 2))));
    EXPECT_EQ(at("snapshot", kEndless + 302)["interactable"], ints(8));

    // The custom night with every bird and the toys off, won.
    EXPECT_TRUE(at("snapshot", kCustom + 0.5)["customPanelShown"].boolean);
    const Json& custom = at("snapshot", kCustom + 343);
    EXPECT_EQ(custom["scene"].str(), "CustomNightmare");
    EXPECT_TRUE(custom["victoryShown"].boolean);
    for (const char* key : {"BertHere", "RonaldHere", "PollyHere", "GarryHere", "ToysHere"}) {
        EXPECT_EQ(custom["store"][key].text, "0") << key;
    }
    EXPECT_EQ(at("snapshot", kCustom + 345)["store"]["MaxCompletedLevel"].text, "9");

    // The extras in Spanish, with their banner at the bottom centre; the menu keeps the language.
    const Json& extras = at("snapshot", kExtras + 1);
    EXPECT_EQ(extras["scene"].str(), "MenuExtras");
    EXPECT_EQ(extras["language"].str(), "Español");
    EXPECT_EQ(extras["extrasName"].str(), "Polly");
    EXPECT_EQ(extras["extrasPicture"].str(), "Images/Info/Polly2");
    const std::string spanish = description("Español", "PollyDescription");
    EXPECT_NE(spanish, description("English", "PollyDescription"));
    EXPECT_EQ(extras["extrasDescription"].str(), spanish);
    EXPECT_EQ(extras["banner"], loads ? JsonReader::parse(R"("BottomCenter")") : Json{});
    const Json& last = at("snapshot", kExtras + 3);
    EXPECT_EQ(last["scene"].str(), "StartScene");
    EXPECT_EQ(last["store"]["Language"].str(), "Español");
    EXPECT_EQ(last["banner"], banner);

    // With the networks down no advertisement ever covers the game.
    if (!loads) {
        for (const Json* s : trace.ofKind("snapshot")) EXPECT_FALSE((*s)["interstitialShown"].boolean);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, WholeGame, ::testing::Values(AdsCase{"load", true}, AdsCase{"fail", false}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace qm::test
