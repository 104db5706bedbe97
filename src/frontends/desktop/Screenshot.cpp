/*
 * Produces a screenshot without a window: a small timed script is parsed, the chosen scene runs
 * frame by frame at a fixed 60 frames per second with the script's taps, keys and focus changes
 * fed in, and the last frame is written as a PNG, with a JSON layout beside it if asked for. Time
 * comes from counting frames, not from a real clock. Both outputs go to a temporary file first and
 * are then renamed into place, so a failed write does not leave a half-written file under the
 * final name.
 */
#include "frontends/desktop/Screenshot.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "frontends/desktop/DesktopApp.h"
#include "platform/engine/SceneObject.h"
#include "platform/files/ReadableFile.h"
#include "platform/store/SettingsStore.h"
#include "present/LayoutReport.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::desktop {

namespace {

// 1 MiB; the message for a script that is too large names this figure, so the two change together.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
constexpr double kScreenshotDt = 1.0 / 60.0;

// Takes the whole word or nothing: "1.5s" fails because stod stops before the s, "inf" and "nan"
// fail the finite test, and text that is no number or out of range makes stod throw. `out` may
// have been changed even when the result is false.
bool parseNumber(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

}  // namespace

// Reads one action a line, as a time, a verb and the rest, and returns the actions in time order.
// The first bad line discards everything read so far, so a caller sees either a whole script or an
// error with no lines.
ScriptParse parseScript(const std::string& text) {
    ScriptParse out;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in a message matches the one an editor
        // shows.
        ++number;
        // Files with CRLF line ends leave a carriage return here, which would otherwise become
        // part of a path or key name.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            out.lines.clear();
            out.error = "line " + std::to_string(number) + ": " + why;
            return out;
        };
        ScriptLine line;
        line.line = number;
        if (!parseNumber(first, line.time) || line.time < 0)
            return fail("a time in seconds comes first, not '" + first + "'");
        std::string verb;
        if (!(words >> verb)) return fail("an action follows the time (tap, key, tap-at or focus)");
        std::string rest;
        // The rest of the line is kept as one string, so object paths and key names may contain
        // spaces, as in "Left Shift". With nothing after the verb it stays empty, which the
        // branches below refuse.
        std::getline(words >> std::ws, rest);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
        if (verb == "tap" || verb == "tap-path") {
            if (rest.empty()) return fail("tap needs the path of an object, e.g. Office/doorButtons/LeftDoorButton");
            line.action = ScriptLine::Action::TapPath;
            line.path = rest;
        } else if (verb == "key") {
            if (rest.empty()) return fail("key needs a key name, e.g. Space or A");
            line.action = ScriptLine::Action::Key;
            line.path = rest;
        } else if (verb == "tap-at") {
            std::istringstream xy(rest);
            std::string xs, ys, extra;
            double x = 0, y = 0;
            // Exactly two words are needed: "960 540" passes, while "960,540" is a single word and
            // "960 540 1" has one too many.
            if (!(xy >> xs >> ys) || (xy >> extra) || !parseNumber(xs, x) || !parseNumber(ys, y)) {
                return fail("tap-at needs two numbers, a logical point such as 960 540");
            }
            line.action = ScriptLine::Action::TapAt;
            line.point = {static_cast<float>(x), static_cast<float>(y)};
        } else if (verb == "focus") {
            if (rest != "on" && rest != "off") return fail("focus is on or off");
            line.action = ScriptLine::Action::Focus;
            line.focus = rest == "on";
        } else {
            return fail("unknown action '" + verb + "' (tap, key, tap-at or focus)");
        }
        out.lines.push_back(std::move(line));
    }
    // Lines may be written in any order. The stable sort keeps lines of equal time in file order,
    // so a focus change and a tap at the same second happen as written. takeScreenshot's single
    // forward pass relies on this order.
    std::stable_sort(out.lines.begin(), out.lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
    return out;
}

namespace {

// Something other than a regular file in `file`'s place is never written over.
bool refusesToWrite(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // symlink_status looks at the link itself, so a symbolic link is refused as well, even one
    // that points to a regular file. A path where nothing exists yet passes.
    const auto status = std::filesystem::symlink_status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = file.string() + " exists and is not a regular file; not writing over it";
        return true;
    }
    return false;
}

// Being in the target's own directory keeps the rename within one file system. The process id
// keeps two runs apart: out/shot.png in process 42 goes through out/.shot.png.tmp42.
std::filesystem::path tempBeside(const std::filesystem::path& file) {
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    return dir / ("." + file.filename().string() + ".tmp" + std::to_string(::getpid()));
}

// Moves the finished temporary file over the target, replacing an older one, and removes the
// temporary file if that fails.
bool renameOver(const std::filesystem::path& temp, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built first because the remove below reuses `ec` and would overwrite the
        // reason.
        error = "cannot put " + file.filename().string() + " at " + file.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

// Writes the text beside the target, then renames it into place. The inner block closes the stream
// before the rename.
bool writeTextFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    if (refusesToWrite(file, error)) return false;
    const std::filesystem::path temp = tempBeside(file);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings out errors, such as a full disk, that buffered output
        // would otherwise hide until the stream closes.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    return renameOver(temp, file, error);
}

// Expects width * height packed 0xAARRGGBB pixels and refuses any other count, since Cairo would
// read past the end of a shorter buffer.
bool writePng(const std::filesystem::path& file, const std::vector<std::uint32_t>& pixels, int width, int height,
              std::string& error) {
    std::error_code ec;
    if (refusesToWrite(file, error)) return false;
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "the frame has the wrong size";
        return false;
    }
    // The frame is opaque, so its straight pixels are already Cairo's premultiplied ones.
    std::vector<std::uint32_t> opaque(pixels);
    // Whatever alpha was read back is forced to 255: 0x00102030 becomes 0xff102030. With a lower
    // alpha Cairo would take the colours as premultiplied and write different ones.
    for (auto& p : opaque) p |= 0xff000000u;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(opaque.data()),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    const std::filesystem::path temp = tempBeside(file);
    // Creating the surface needs no check of its own: on failure Cairo returns a surface in an
    // error state, and this call reports that status.
    const cairo_status_t status = cairo_surface_write_to_png(surface, temp.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + temp.string() + ": " + cairo_status_to_string(status);
        std::filesystem::remove(temp, ec);
        return false;
    }
    return renameOver(temp, file, error);
}

// Returns 0 when all is written, 2 when the script or scene in the request is unusable, and 1 when
// the app, the capture or an output file fails. The request is checked before the engine's store
// is touched. Settings and language are applied before the scene starts, so it starts with them in
// place.
int takeScreenshot(Engine& engine, const Resources& resources, const CommandLine& request, ScreenshotSetup setup,
                   std::ostream& err) {
    ScriptParse script;
    if (!request.script.empty()) {
        // Read without waiting: a pipe or device in the script's place is refused, not waited on.
        const FileContents text = readWholeFile(request.script, kMaxScriptBytes);
        if (!text.bytes) {
            err << "quillmarsh: --script " << request.script.string() << ": "
                << (text.tooLarge ? std::string("over 1 MiB; that is not a script") : text.error) << "\n";
            return 2;
        }
        script = parseScript(*text.bytes);
        if (!script.error.empty()) {
            err << "quillmarsh: " << request.script.string() << ", " << script.error << "\n";
            return 2;
        }
    }
    if (engine.sceneIndex(request.scene) < 0) {
        err << "quillmarsh: there is no scene named \"" << request.scene << "\"\n";
        return 2;
    }
    // The store is the screenshot's own, in memory: what the scene reads when it starts.
    if (SettingsStore* store = engine.services().store) {
        // Each value goes to the setter of its own type; what is neither an integer nor a float is
        // taken as a string.
        for (const StoredEntry& entry : request.settings) {
            if (const auto* i = std::get_if<std::int32_t>(&entry.value)) store->setInt(entry.key, *i);
            else if (const auto* f = std::get_if<float>(&entry.value)) store->setFloat(entry.key, *f);
            else store->setString(entry.key, std::get<std::string>(entry.value));
        }
    }
    if (!request.language.empty()) Parameters::Localization().Language(request.language);

    DesktopOptions options;
    options.headless = true;
    options.window.width = request.width;
    options.window.height = request.height;
    options.window.progress = request.progress;
    options.renderer = RendererChoice::Software;
    options.bindings = std::move(setup.bindings);
    options.hints = false;
    options.pictures = std::move(setup.pictures);
    options.ads = setup.ads;
    options.captions = setup.captions;
    options.seed = request.seed;
    DesktopApp app(engine, resources, options, err);
    if (!app.ok()) {
        err << "quillmarsh: " << app.error() << "\n";
        return 1;
    }
    // Runs once the app exists but before the scene starts, so whatever the caller attaches is
    // there from the first frame.
    if (setup.attach) setup.attach(app);
    engine.startScene(request.scene);

    // Frames on the script's clock; the game's clock only moves while focused.
    const auto lastFrame = static_cast<std::uint64_t>(std::floor(request.at / kScreenshotDt + 1e-9));
    // Counts the frames frameAt accepted, which is the game's time, while `k` is the script's. If
    // focus goes off at 1 s and on at 2 s and frameAt declines the frames between, the game
    // resumes at 1 s as the script reaches 2 s.
    std::uint64_t focused = 0;
    std::size_t next = 0;
    // The end frame is included: a shot at 2 s runs frames 0 to 120, which is 121 passes.
    for (std::uint64_t k = 0; k <= lastFrame; ++k) {
        // Multiplied out each time, not summed, so rounding errors do not build up over a long
        // run.
        const double t = static_cast<double>(k) * kScreenshotDt;
        // Performs every line that has come due before this frame runs; `next` only moves forward,
        // so each runs once. A line at 0.51 s waits for frame 31 (0.517 s), as frame 30 is at 0.5
        // s. The small margin keeps rounding from delaying a line by a frame. Lines later than the
        // last frame are not performed.
        for (; next < script.lines.size() && script.lines[next].time <= t + 1e-9; ++next) {
            const ScriptLine& line = script.lines[next];
            switch (line.action) {
            case ScriptLine::Action::TapPath: {
                // Looked up when the tap is due, as the scene may have changed since the start. A
                // missing or inactive object gives a message and the run goes on, without changing
                // the exit code.
                SceneObject* target = engine.root() ? engine.root()->find(line.path) : nullptr;
                if (!target || !target->activeInHierarchy()) {
                    err << "quillmarsh: script line " << line.line << ": " << line.path << " is not on the screen at "
                        << t << " s; nothing tapped\n";
                    break;
                }
                // Tapped at the centre of its current rectangle, through the same queue tap-at
                // uses.
                engine.queueTap(target->screenRect().center());
                break;
            }
            case ScriptLine::Action::Key: {
                const SDL_Scancode code = SDL_GetScancodeFromName(line.path.c_str());
                if (code == SDL_SCANCODE_UNKNOWN) {
                    err << "quillmarsh: script line " << line.line << ": no key is called \"" << line.path << "\"\n";
                    break;
                }
                // The frames between are not drawn; a key acts on what the player would see (a
                // scrolling text scrolls only where it shows).
                app.redraw();
                // Press and release are both sent before the next frame, so a script can strike a
                // key but not hold one down.
                SDL_Event e{};
                e.type = SDL_KEYDOWN;
                e.key.keysym.scancode = code;
                e.key.keysym.sym = SDL_GetKeyFromScancode(code);
                app.handleEvent(e);
                e.type = SDL_KEYUP;
                app.handleEvent(e);
                break;
            }
            case ScriptLine::Action::TapAt: engine.queueTap(line.point); break;
            case ScriptLine::Action::Focus: {
                // As the window's own focus: a night left this way comes back paused.
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = line.focus ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
                app.handleEvent(e);
                break;
            }
            }
        }
        // Runs after the actions due at this time, so a tap or focus change is already in place
        // for the frame of the same moment.
        if (app.frameAt(static_cast<double>(focused) * kScreenshotDt, false)) ++focused;
    }
    // The last frame asks for whatever pictures it shows; wait for them, then draw it.
    app.redraw();
    app.screen().finishPending();
    app.redraw();
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    if (!app.capture(pixels, w, h)) {
        err << "quillmarsh: cannot read the frame back: " << SDL_GetError() << "\n";
        return 1;
    }
    std::string error;
    // The PNG goes first, so it stays on disk even if the layout below cannot be written.
    if (!writePng(request.screenshot, pixels, w, h, error)) {
        err << "quillmarsh: " << error << "\n";
        return 1;
    }
    // The layout is taken after the last redraw, with no frame run since, so it belongs to the
    // frame in the PNG.
    if (!request.layout.empty() &&
        !writeTextFile(request.layout, present::layoutJson(app.presenter().layout()), error)) {
        err << "quillmarsh: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace qm::desktop
