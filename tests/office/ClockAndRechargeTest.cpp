// The clock from 12 AM to the 6 AM victory, the progress it stores, the recharge
// button, the phone call with its transcript, and the goose mask.
#include <gtest/gtest.h>

#include <set>

#include "OfficeFixture.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::test {
namespace {

// --- A whole quiet night -------------------------------------------------------------

struct NightLength {
    DifficultyLevel difficulty;
    // The same difficulty in the form in which the analytics events carry it.
    EnumValue reported;
    // The clock starts at 00:01, so this is 59 game minutes: 59 s on Normal, 59 x 0.95 = 56.05 on
    // Easy and 59 x 1.05 = 61.95 on Hard.
    double oneAm;  // seconds until the clock reads 01:00 AM
    // 359 game minutes at the same pace, for instance 359 x 1.05 = 376.95 on Hard.
    double sixAm;  // seconds until the 6 AM victory
    // On Normal the base load of 0.05 a second takes 17.95 in 359 s; the 82.05 left is reported as
    // 8.
    int energy;    // the energy reported at the victory, in tenths
};

class QuietNight : public OfficeTest, public ::testing::WithParamInterface<NightLength> {};

// Each turn of the clock is checked one frame before it is due and again when it is due, so a pace
// that is slightly off fails in either direction. Nobody touches a button, which leaves the base
// load as the only drain.
TEST_P(QuietNight, runsFromTwelveToSixAtTheDifficultysPaceAndIsWon) {
    const NightLength& p = GetParam();
    startNight(1, p.difficulty);
    EXPECT_EQ(textOf(at::kClockText), "00:01 AM");  // the first minute shows at once

    runUntil(p.oneAm - kFrame);
    EXPECT_EQ(textOf(at::kClockText), "00:59 AM");
    runUntil(p.oneAm);
    EXPECT_EQ(textOf(at::kClockText), "01:00 AM");

    runUntil(p.sixAm - kFrame);
    EXPECT_EQ(textOf(at::kClockText), "05:59 AM");
    EXPECT_FALSE(shown(at::kVictory));
    // Still the only event one frame before the end: a quiet night reports nothing along the way.
    EXPECT_EQ(eventNames(), std::vector<std::string>{"Night start"});

    runUntil(p.sixAm);
    EXPECT_EQ(textOf(at::kClockText), "06:00 AM");
    EXPECT_TRUE(shown(at::kVictory));
    EXPECT_FALSE(shown(at::kDoorButtons));
    EXPECT_FALSE(shown(at::kNight));  // the birds are switched off
    EXPECT_EQ(storedProgress(), 1);
    // Must hold before the events are indexed below. A won night sends the same Night End as a
    // lost one, followed by Night Complete in place of Night Lose.
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"Night start", "Night End", "Night Complete"}));
    EXPECT_EQ(valuesOf(analytics.events[1]), (Values{{"Night", 1}, {"Difficulty", p.reported}}));
    EXPECT_EQ(valuesOf(analytics.events[2]),
              (Values{{"Night", 1}, {"Energy", p.energy}, {"Difficulty", p.reported}, {"First Complete", true}}));

    // The clock wakes once more, finds the night over and keeps showing 6 AM.
    runUntil(p.sixAm + 10);
    EXPECT_EQ(textOf(at::kClockText), "06:00 AM");
    // The late wake-up must not send the end of the night a second time.
    EXPECT_EQ(analytics.events.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(EachDifficulty, QuietNight,
                         ::testing::Values(NightLength{DifficultyLevel::Easy, easy(), 56.05, 341.05, 9},
                                           NightLength{DifficultyLevel::Normal, normal(), 59, 359, 8},
                                           NightLength{DifficultyLevel::Hard, hard(), 61.95, 376.95, 8}),
                         [](const auto& info) { return std::string(difficultyName(info.param.difficulty)); });

using Clock = OfficeTest;

// The stored value only rises: winning night 3 lifts 2 to 3 but leaves 5 alone. A win counts as a
// first completion in just those cases where the value rises.
TEST_F(Clock, aNightWonAgainOrBelowTheProgressKeepsTheStoredValueAndIsNoFirstCompletion) {
    struct Case {
        const char* what;
        int storedBefore;  // -1: nothing stored yet
        int night;
        int storedAfter;
        bool firstComplete;
    };
    // The fresh install has to stay first. The store is kept from case to case, so after any win
    // there would be a value in it, and -1 does not clear it.
    const Case cases[] = {
        {"a fresh install wins night 1", -1, 1, 1, true},
        {"night 1 replayed", 1, 1, 1, false},
        {"night 3 after night 5", 5, 3, 5, false},
        {"night 3 after night 2", 2, 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.storedBefore >= 0) store.setInt(keys::kMaxCompletedLevel, c.storedBefore);
        startNight(c.night, DifficultyLevel::Normal);
        // The moment of the victory on Normal.
        runUntil(359);
        ASSERT_TRUE(shown(at::kVictory));
        EXPECT_EQ(storedProgress(), c.storedAfter);
        const auto complete = eventsNamed("Night Complete");
        ASSERT_EQ(complete.size(), 1u);
        // The values keep the order in which they were sent, with the night first and the
        // first-completion flag last.
        EXPECT_EQ(valuesOf(complete[0]).front(), (std::pair<std::string, EventValue>{"Night", c.night}));
        EXPECT_EQ(valuesOf(complete[0]).back(),
                  (std::pair<std::string, EventValue>{"First Complete", c.firstComplete}));
    }
}

TEST_F(Clock, aSecondVictoryChangesNothingAndSendsNothing) {
    startNight(2, DifficultyLevel::Normal);
    runUntil(359);
    ASSERT_TRUE(shown(at::kVictory));
    const std::size_t events = analytics.events.size();
    // Put below the night just won, so that a second victory that stored its progress would show
    // up as 2.
    store.setInt(keys::kMaxCompletedLevel, 0);
    gc->victory();
    EXPECT_EQ(analytics.events.size(), events);
    EXPECT_EQ(storedProgress(), 0);
}

// --- The recharge ----------------------------------------------------------------------

using Recharge = OfficeTest;

// The energy is reported as it was before the press. 45 is 4.5 tenths and goes to the even 4, 55
// is 5.5 and goes to 6, and 25 is 2.5 and goes to 2. At 99.5 the added percent is cut off at 100.
TEST_F(Recharge, aPressAddsOnePercentUpToAHundredAndReportsTheEnergyFromBefore) {
    struct Case {
        float before;
        float after;
        int reported;  // tenths, an exact half going to the even neighbour
    };
    const Case cases[] = {
        {100, 100, 10}, {99.5f, 100, 10}, {45, 46, 4}, {55, 56, 6}, {25, 26, 2}, {34.9f, 35.9f, 3},
    };
    startNight(2, DifficultyLevel::Hard);
    // A game minute lasts 1.05 s on Hard. The six presses, 6 seconds apart, run from 130 to 160 s,
    // or 02:04 to 02:33, so each of them reports hour 2.
    runUntil(130);  // 02:04 AM on Hard
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        gc->energy = c.before;
        // Leaves just the coming press to be compared, without the night's start or the earlier
        // cases.
        analytics.events.clear();
        press(at::kChargeButton);
        EXPECT_FLOAT_EQ(gc->energy, c.after);
        ASSERT_EQ(eventNames(), std::vector<std::string>{"Charge Energy"});
        EXPECT_EQ(valuesOf(analytics.events[0]),
                  (Values{{"Night", 2}, {"Time", 2}, {"Difficulty", hard()}, {"Energy", c.reported}}));
        // The wait on Hard is 5.5 seconds. A shorter pause here would have the next press ignored.
        runUntil(now() + 6);  // until the button works again
    }
}

TEST_F(Recharge, theButtonIgnoresPressesForTheDifficultysWait) {
    struct Case {
        DifficultyLevel difficulty;
        double wait;
    };
    const Case cases[] = {{DifficultyLevel::Easy, 4.5}, {DifficultyLevel::Normal, 5.0}, {DifficultyLevel::Hard, 5.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(difficultyName(c.difficulty));
        startNight(1, c.difficulty);
        runUntil(10);
        // Far below 100, so that the cap cannot hide an added percent.
        gc->energy = 50;
        const double pressed = now();
        press(at::kChargeButton);
        EXPECT_FALSE(gc->ChargeButton->interactable);

        runUntil(pressed + c.wait - kFrame);
        // Read again just before the press, because the load has been draining energy since the
        // first one.
        const float early = gc->energy;
        press(at::kChargeButton);  // taken by the button, and ignored
        EXPECT_EQ(gc->energy, early);
        EXPECT_EQ(eventsNamed("Charge Energy").size(), 1u);

        // The wait counts from the press that was accepted. The ignored one a frame earlier has
        // not started it again.
        runUntil(pressed + c.wait);
        EXPECT_TRUE(gc->ChargeButton->interactable);
        const float onTime = gc->energy;
        press(at::kChargeButton);
        EXPECT_FLOAT_EQ(gc->energy, onTime + 1);
        EXPECT_EQ(eventsNamed("Charge Energy").size(), 2u);
    }
}

// --- The phone call, its transcript and the goose mask ---------------------------------------

using PhoneCall = OfficeTest;

TEST_F(PhoneCall, thePhoneRingsAtTheStartAndTheNightsCallBeginsWhenTheRingEndsInThePlayersVoice) {
    useGameFiles();  // the ring's length and the recordings are the game's own
    struct Case {
        SystemLanguage device;
        int night;
        const char* recording;
    };
    const Case cases[] = {
        {SystemLanguage::English, 1, "audio/calls/en/call1"},
        {SystemLanguage::Spanish, 4, "audio/calls/es/call4"},
        {SystemLanguage::Ukrainian, 7, "audio/calls/uk/call7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recording);
        // Store and device language are both set before the night starts, so that nothing left
        // from the previous case decides the voice.
        store = MemoryStore();  // a first start on this device
        language.set(c.device);
        startNight(c.night, DifficultyLevel::Normal);
        // The call is asked for by its name without a language. The recording really used is in
        // the play's source, which is where the language is checked.
        const std::string call = "audio/calls/call" + std::to_string(c.night);
        const auto rings = playsOf(sound::kRing);
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_TRUE(rings[0].heard);
        EXPECT_EQ(rings[0].time, 0.0);

        // The ring starts at 0 and lasts 6 seconds; the call may not begin over its last frame.
        runUntil(6.0 - kFrame);
        EXPECT_TRUE(playsOf(call).empty());
        runUntil(6.0);
        const auto calls = playsOf(call);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].heard);
        EXPECT_EQ(calls[0].source, c.recording);
        EXPECT_NEAR(calls[0].time, 6.0, 1e-9);
        EXPECT_EQ(calls[0].player, &object("GameController"));
    }
}

TEST_F(PhoneCall, theTranscriptShowsTheNightsCallInThePlayersLanguage) {
    language.set(SystemLanguage::Spanish);
    startNight(3);
    const std::string& transcript = textOf(at::kTranscriptText);
    // Without this, a missing text that came back empty on both sides would pass the comparison
    // below.
    EXPECT_FALSE(transcript.empty());
    EXPECT_EQ(transcript, Parameters::Localization().localize("call3"));
    // The comparison above uses the language currently set, whichever that is, so the language has
    // to be checked by itself.
    EXPECT_EQ(Parameters::Localization().Language(), "Español");
}

TEST_F(PhoneCall, aTapOnTheTranscriptWhileTheMonitorIsOpenDoesNotMoveIt) {
    startNight();
    Animator& panel = *object(at::kTranscript).animator();
    press(at::kTranscript);
    EXPECT_TRUE(panel.getBool("IsOpen"));

    press(at::kMonitorButton);
    tap(at::kTranscript);           // the monitor lies over it
    object(at::kTranscript).tap();  // and the panel itself refuses while the monitor is open
    EXPECT_TRUE(panel.getBool("IsOpen"));

    // With the monitor closed again the panel answers once more, and the tap closes it.
    press(at::kMonitorButton);
    press(at::kTranscript);
    EXPECT_FALSE(panel.getBool("IsOpen"));
}

TEST_F(PhoneCall, quickTapsOnTheGooseMaskAreHeardOverEachOther) {
    startNight();
    runUntil(1.0);
    press(at::kGooseMask);
    runUntil(1.1);
    press(at::kGooseMask);
    const auto honks = playsOf(sound::kGooseMask);
    ASSERT_EQ(honks.size(), 2u);
    for (const auto& h : honks) {
        EXPECT_TRUE(h.heard);
        EXPECT_EQ(h.kind, PlayKind::OneShot);  // a copy of its own, not a restart
    }
    // The second tap comes 0.1 s after the first, while the first honk is still sounding.
    EXPECT_LT(honks[1].time, honks[0].time + honks[0].length);
}

}  // namespace
}  // namespace qm::test
