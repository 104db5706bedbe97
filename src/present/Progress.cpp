/*
 * Turns the night record into text and back, and runs the board that fills the record from the
 * scene and paints it on the scene. sceneStarted walks the tree once and sorts the tagged objects
 * into two lists: watched_, which learn reads, and shown_, which show writes. Each afterFrame then
 * runs learn before show, so a win noted in a frame is on the marks in that same frame. Button
 * listeners and the board meet only in the shared number behind chosen_: a press writes the entry,
 * and the next show reads it.
 */
#include "present/Progress.h"

#include <algorithm>
#include <charconv>

#include "present/Texts.h"

namespace qm::present {

namespace {

// The place in this list is the difficulty's bit number and the name is what the kept text holds.
// Reordering or renaming changes how texts already written are read; kDifficultyKeys must follow
// the same order.
constexpr const char* kDifficultyNames[ProgressRecord::kDifficulties] = {"easy", "normal", "hard"};
constexpr const char* kDifficultyKeys[ProgressRecord::kDifficulties] = {"ui.difficulty.easy", "ui.difficulty.normal",
                                                                        "ui.difficulty.hard"};
constexpr std::string_view kWonPrefix = "won.";
constexpr std::string_view kBestTime = "bestTime";

// A night's marks while it has not been won on their difficulty: there, but unlit.
constexpr Color kLit{1, 1, 1, 1};
constexpr Color kUnlit{0.3f, 0.3f, 0.3f, 0.8f};

// The carriage return counts as space so that lines ending in "\r\n" read the same once they are
// split at the newline.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Plain decimal digits only: no sign, no spaces, nothing beyond int.
std::optional<int> digits(std::string_view s) {
    // from_chars would take a leading minus by itself, so the first character is checked here.
    if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too large for int sets ec, and trailing characters leave end short of the text's
    // end; both refuse the whole text, so "12x" is not read as 12.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// "easy,hard" as difficulty bits; nullopt for an empty list or an unknown name.
std::optional<std::uint8_t> difficultyBits(std::string_view list) {
    // Each name sets one bit: "easy,hard" gives 1 | 4 = 5. Spaces around a name are trimmed and a
    // name given twice changes nothing.
    std::uint8_t bits = 0;
    while (true) {
        const std::size_t comma = list.find(',');
        const std::string_view name = trim(list.substr(0, comma));
        int d = 0;
        while (d < ProgressRecord::kDifficulties && name != kDifficultyNames[d]) ++d;
        // An empty piece matches no name, so an empty list and a trailing comma ("easy,") both end
        // here.
        if (d == ProgressRecord::kDifficulties) return std::nullopt;
        bits = static_cast<std::uint8_t>(bits | (1u << d));
        if (comma == std::string_view::npos) return bits;
        list.remove_prefix(comma + 1);
    }
}

// The nearest button the object lies on, its own included.
const Button* buttonUnder(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (const Button* b = p->button()) return b;
    }
    return nullptr;
}

// The same climb, but giving the object that carries the button, so that sceneStarted can compare
// objects and add a listener.
SceneObject* buttonObjectUnder(SceneObject& o) {
    for (SceneObject* p = &o; p; p = p->parent()) {
        if (p->button()) return p;
    }
    return nullptr;
}

// An object that lies on no button counts as unlocked: show then draws its mark and hides its
// lock.
bool locked(const SceneObject& o) {
    const Button* b = buttonUnder(o);
    return b && !b->interactable;
}

// Visits the parent before its children and does not look at whether they are active, so screens
// still hidden at the start are found too. f goes down by reference, one callable for the whole
// walk.
template <class F>
void forEachObject(SceneObject& o, F&& f) {
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) forEachObject(o.childAt(i), f);
}

// Does nothing on an object without a text, and writes only on a difference, as show calls it
// every frame.
void setText(SceneObject& o, std::string value) {
    if (Text* t = o.text(); t && t->text != value) t->text = std::move(value);
}

}  // namespace

// --- The record ----------------------------------------------------------------------

bool ProgressRecord::wonOn(int entry, int difficulty) const {
    // Out-of-range numbers, such as a tag left at -1, read as not won, so callers may pass a tag's
    // numbers unchecked. For won = 5, difficulty 1 gives (5 >> 1) & 1 = 0 and difficulty 2 gives
    // 1.
    if (entry < 0 || entry >= kEntries || difficulty < 0 || difficulty >= kDifficulties) return false;
    return (won[static_cast<std::size_t>(entry)] >> difficulty) & 1u;
}

bool ProgressRecord::addWin(int entry, int difficulty) {
    if (entry < 0 || entry >= kEntries || difficulty < 0 || difficulty >= kDifficulties) return false;
    // A known win answers false so that learn does not have the record kept again for nothing.
    if (wonOn(entry, difficulty)) return false;
    won[static_cast<std::size_t>(entry)] |= static_cast<std::uint8_t>(1u << difficulty);
    return true;
}

bool ProgressRecord::addTime(int minutes) {
    // With bestMinutes at -1 a first time of 0 still counts. An equal time is no news, which lets
    // learn offer the same text frame after frame.
    if (minutes < 0 || minutes <= bestMinutes) return false;
    bestMinutes = minutes;
    return true;
}

// Writes nights by rising entry and difficulties in bit order, so equal records give equal text. A
// won value of 5 at entry 3 becomes "won.3=easy,hard".
std::string formatProgress(const ProgressRecord& record) {
    std::string out;
    for (int entry = 0; entry < ProgressRecord::kEntries; ++entry) {
        if (record.won[static_cast<std::size_t>(entry)] == 0) continue;
        out += std::string(kWonPrefix) + std::to_string(entry) + "=";
        bool first = true;
        for (int d = 0; d < ProgressRecord::kDifficulties; ++d) {
            if (!record.wonOn(entry, d)) continue;
            if (!first) out += ',';
            out += kDifficultyNames[d];
            first = false;
        }
        out += '\n';
    }
    if (record.bestMinutes >= 0) out += std::string(kBestTime) + "=" + std::to_string(record.bestMinutes) + "\n";
    return out;
}

// Takes the text line by line; lineNumber also counts blank and skipped lines, so the number in
// the problem matches the text as an editor shows it. On success `problem` is left untouched.
ProgressRecord parseProgress(std::string_view text, std::string* problem) {
    ProgressRecord record;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // The last line may lack its newline; then everything left is taken off, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        bool readable = eq != std::string_view::npos;
        if (readable) {
            const std::string_view name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
            if (name.starts_with(kWonPrefix)) {
                const std::optional<int> entry = digits(name.substr(kWonPrefix.size()));
                const std::optional<std::uint8_t> bits = difficultyBits(value);
                readable = entry && *entry < ProgressRecord::kEntries && bits;
                // Two lines for one night add up, while a second bestTime line replaces the first.
                if (readable) record.won[static_cast<std::size_t>(*entry)] |= *bits;
            } else if (name == kBestTime) {
                const std::optional<int> minutes = digits(value);
                readable = minutes.has_value();
                if (readable) record.bestMinutes = *minutes;
            }
        }
        if (!readable) {
            if (problem) *problem = "progress line " + std::to_string(lineNumber) + " cannot be read";
            // Drops what earlier lines had already put in the record: the result is all or
            // nothing.
            return {};
        }
    }
    return record;
}

std::optional<int> minutesOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Two to seven digits of hours keep the sum within int: 9999999 * 60 + 59 is just under 600
    // million. The size check asks for exactly two characters after the colon.
    if (colon == std::string_view::npos || colon < 2 || colon > 7 || text.size() != colon + 3) return std::nullopt;
    const std::optional<int> hours = digits(text.substr(0, colon));
    const std::optional<int> minutes = digits(text.substr(colon + 1));
    if (!hours || !minutes || *minutes >= 60) return std::nullopt;
    return *hours * 60 + *minutes;
}

// Expects minutes of 0 or more; show handles the -1 of an empty record before calling it. 98 gives
// 1 and 38, each padded to two digits, and hours of three digits stay as they are.
std::string timeText(int minutes) {
    const int hours = minutes / 60, rest = minutes % 60;
    std::string h = std::to_string(hours), m = std::to_string(rest);
    if (h.size() < 2) h.insert(0, 1, '0');
    if (m.size() < 2) m.insert(0, 1, '0');
    return h + ":" + m;
}

// --- The board -----------------------------------------------------------------------

ProgressBoard::ProgressBoard(ProgressRecord record, ProgressKeeper* keeper) : record_(record), keeper_(keeper) {}

// Must run before learn and show can do anything for a scene, since both go by the pointers
// gathered here. Those pointers belong to this root's tree and are dropped when the next one
// comes.
void ProgressBoard::sceneStarted(SceneObject& root) {
    root_ = &root;
    watched_.clear();
    shown_.clear();
    // A new scene's buttons share a new choice: the old scene's listeners went with it.
    chosen_ = std::make_shared<int>(-1);
    std::vector<SceneObject*> listenedTo;
    forEachObject(root, [&](SceneObject& o) {
        switch (o.progress.role) {
        case ProgressRole::None: return;
        case ProgressRole::WonScreen:
        // Noting the present state means a won screen that is already up when the scene is first
        // seen counts as no win; learn waits for it to come up.
        case ProgressRole::FinalTime: watched_.push_back({&o, o.activeInHierarchy()}); return;
        case ProgressRole::WonMark: {
            // Pressing the button a night's marks lie on picks that night.
            SceneObject* button = buttonObjectUnder(o);
            // Several marks, one per difficulty, may lie on one button. The button gets a single
            // listener, with the entry of the first mark found.
            if (button && std::find(listenedTo.begin(), listenedTo.end(), button) == listenedTo.end()) {
                listenedTo.push_back(button);
                // The listener holds its own share of the number and no pointer to the board, so
                // it depends on neither the board nor a later scene's choice.
                button->button()->addListener([chosen = chosen_, entry = o.progress.entry] { *chosen = entry; });
            }
            break;
        }
        case ProgressRole::Lock:
        case ProgressRole::BestTime:
        case ProgressRole::ChosenNote: break;
        }
        shown_.push_back(&o);
    });
    show();
}

void ProgressBoard::afterFrame(SceneObject& root) {
    if (&root != root_) sceneStarted(root);
    learn();
    show();
}

void ProgressBoard::learn() {
    bool changed = false;
    for (Watched& w : watched_) {
        const bool active = w.object->activeInHierarchy();
        const ProgressTag& tag = w.object->progress;
        // A win is taken at the moment the screen turns from hidden to active, not for as long as
        // it stays up.
        if (learning_ && active && tag.role == ProgressRole::WonScreen && !w.wasActive) {
            changed |= record_.addWin(tag.entry, tag.difficulty);
        }
        // Read every frame it shows: the game may write a later time into it again.
        if (learning_ && active && tag.role == ProgressRole::FinalTime && w.object->text()) {
            if (const std::optional<int> minutes = minutesOf(w.object->text()->text))
                changed |= record_.addTime(*minutes);
        }
        // Updated even while learning is off; otherwise a won screen that came up during a replay
        // would look new, and count, once learning is turned on again.
        w.wasActive = active;
    }
    // At most one call a frame, however many objects brought news. The keeper may be null; the
    // record then lives in memory only.
    if (changed && keeper_) keeper_->keep(record_);
}

void ProgressBoard::show() {
    for (SceneObject* o : shown_) {
        const ProgressTag& tag = o->progress;
        switch (tag.role) {
        case ProgressRole::WonMark:
            if (Picture* p = o->picture()) {
                // Mark and lock are opposites: on a button that cannot be pressed the marks vanish
                // and the lock shows. This is read afresh each frame, so a button unlocked later
                // changes its look by itself.
                p->enabled = !locked(*o);
                p->tint = record_.wonOn(tag.entry, tag.difficulty) ? kLit : kUnlit;
            }
            break;
        case ProgressRole::Lock:
            if (Picture* p = o->picture()) p->enabled = locked(*o);
            break;
        case ProgressRole::BestTime:
            setText(*o, record_.bestMinutes < 0
                            ? std::string()
                            : text("ui.menu.bestEndless", {{"time", timeText(record_.bestMinutes)}}));
            break;
        case ProgressRole::ChosenNote: {
            const int entry = *chosen_;
            const int d = tag.difficulty;
            // Before a night is picked the note is blank, and the range check guards the index
            // into kDifficultyKeys below.
            if (entry < 0 || d < 0 || d >= ProgressRecord::kDifficulties) {
                setText(*o, {});
            } else if (record_.wonOn(entry, d)) {
                setText(*o, text("ui.menu.wonOn", {{"difficulty", text(kDifficultyKeys[d])}}));
            } else {
                setText(*o, text("ui.menu.notWon"));
            }
            break;
        }
        default: break;
        }
    }
}

}  // namespace qm::present
