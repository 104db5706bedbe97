// Fuzzes the replay reader with any bytes as a replay file, as they are and with their
// last 8 bytes replaced by the checksum of the rest, so that the fuzzer reaches past the
// checksum into every value. Promises: a refused file is
// refused in one short line; an accepted one gives exactly the events and frames it
// counts, every frame's time a number that never goes back, every point a number, and
// written out again it reads back as the same start and events.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "replay/Replay.h"

using qm::fuzz::check;
using qm::replay::Event;

namespace {

// The corpus is written under rules 1; the promises hold for any rules.
constexpr std::uint32_t kRules = 1;

std::vector<Event> eventsOf(const qm::replay::Replay& r) {
    std::vector<Event> out;
    auto events = r.events();
    for (Event e; events.next(e);) out.push_back(e);
    return out;
}

// The end mark's checksum: 64-bit FNV-1a of every byte before it.
std::string sealed(std::string bytes) {
    if (bytes.size() < 8) return bytes;
    bytes.resize(bytes.size() - 8);
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(h >> (8 * i)));
    return bytes;
}

void checkOne(std::string bytes) {
    const qm::replay::Replay r = qm::replay::Replay::parse(std::move(bytes), kRules);
    if (!r.ok()) {
        const std::string& why = r.refused().why;
        check(!why.empty() && why.size() < 512, "a refusal is a short line");
        check(why.find('\n') == std::string::npos && why.find('\r') == std::string::npos, "a refusal is one line");
        return;
    }
    const std::vector<Event> events = eventsOf(r);
    check(events.size() == r.eventCount(), "the events read are the events counted");
    std::uint64_t frames = 0;
    double last = r.start().time;
    check(std::isfinite(last) && last >= 0, "the night starts at a time");
    for (const Event& e : events) {
        if (e.kind == Event::Kind::Frame) {
            check(std::isfinite(e.time) && e.time >= last, "a frame's time is a number that never goes back");
            last = e.time;
        }
        if (e.kind == Event::Kind::Frame || e.kind == Event::Kind::StillFrame) ++frames;
        check(std::isfinite(e.point.x) && std::isfinite(e.point.y), "a point is a number");
    }
    check(frames == r.frames(), "the frames read are the frames counted");

    qm::replay::Writer again(r.start());
    for (const Event& e : events) check(again.add(e), "what was read can be written");
    const qm::replay::Replay back = qm::replay::Replay::parse(again.finish(), kRules);
    check(back.ok(), "what was read and written again reads");
    const std::vector<Event> backEvents = eventsOf(back);
    check(backEvents.size() == events.size(), "written again, the same number of events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        check(backEvents[i] == events[i] &&
                  std::bit_cast<std::uint64_t>(backEvents[i].time) == std::bit_cast<std::uint64_t>(events[i].time),
              "written again, the same events to the bit");
    }
    check(back.start().scene == r.start().scene && back.start().random == r.start().random &&
              back.start().settings.size() == r.start().settings.size() &&
              std::bit_cast<std::uint64_t>(back.start().time) == std::bit_cast<std::uint64_t>(r.start().time),
          "written again, the same start");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkOne(bytes);
    checkOne(sealed(bytes));
    return 0;
}
