// Fuzzes the desktop preferences parser with any bytes as desktop.ini. Promises: every
// number lands inside its range however it was written, the first problem is named in
// one short line, and what the game writes back reads again as the same preferences
// with no problem at all.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "frontends/desktop/DesktopPrefs.h"

using qm::desktop::DesktopPrefs;
using qm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const DesktopPrefs prefs = qm::desktop::parseDesktopPrefs(text, &problem);
    check(prefs.width >= DesktopPrefs::kMinWidth && prefs.width <= DesktopPrefs::kMaxSide, "the width is held");
    check(prefs.height >= DesktopPrefs::kMinHeight && prefs.height <= DesktopPrefs::kMaxSide, "the height is held");
    for (const int volume : {prefs.masterVolume, prefs.musicVolume, prefs.effectsVolume}) {
        check(volume >= 0 && volume <= DesktopPrefs::kMaxVolume, "a volume is held within 0 to 100");
    }
    check(problem.find('\n') == std::string::npos && problem.find('\r') == std::string::npos, "a problem is one line");
    check(problem.size() < 256, "a problem is short");

    std::string again;
    check(qm::desktop::parseDesktopPrefs(qm::desktop::formatDesktopPrefs(prefs), &again) == prefs,
          "what the game writes reads back the same");
    check(again.empty(), "what the game writes has no problem");
    return 0;
}
