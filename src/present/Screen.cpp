#include "present/Screen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <unordered_set>
#include <ostream>

#include "present/DrawHelpers.h"
#include "present/HouseAds.h"
#include "present/OptionsPanel.h"
#include "present/Texts.h"

namespace qm::present {

namespace {

// Frames a new output size must hold before pictures are rasterised again for it; in
// between, the old textures are stretched.
constexpr int kResizeSettleFrames = 12;
// Folders up to this many pictures are prefetched whole (a camera's rooms, not the office's
// thirty-odd pictures).
constexpr std::size_t kSmallFolder = 12;
// Texts unused this long are dropped.
constexpr std::uint64_t kTextKeepFrames = 300;
// How often a budgeted screen looks again at what may show soon.
constexpr std::uint64_t kRefetchFrames = 15;

// Or'ed into the id of each overlay item, with the part number in the low bits. The single parts
// end at 30, well below 0x80 where the option rows begin.
constexpr std::uint64_t kOverlayIds = 0xf000000000000000ull;
enum OverlayPart : std::uint64_t {
    kHelpShade = 1,
    kHelpText,
    kHint,
    kFocusTop,
    kFocusBottom,
    kFocusLeft,
    kFocusRight,
    kNoticeBack,
    kNoticeText,
    kCardBack,
    kCardTitle,
    kCardBody,
    kCardFooter,
    kCardCloseBack,
    kCardCloseText,
    kCaptionBack,
    kCaptionText,
    kOptionsShade,
    kOptionsBack,
    kOptionsTitle,
    kOptionsFooter,
    kOptionsCloseBack,
    kOptionsCloseText,
    kWarningShade,
    kWarningBack,
    kWarningText,
    kWarningDismissBack,
    kWarningDismissText,
    kTitleCardBand,
    kTitleCardText,
    // With eight ids a row, sixteen rows fit before 0x100; a seventeenth would share its ids with
    // the first banners.
    kOptionRowParts = 0x80,  // eight parts per options row from here
    kBanners = 0x100,        // two parts per banner from here
    kPanel = 0x1000,         // a layer's own panel's shapes from here
};

// Every picture and text of the tree, hidden ones included.
template <class F>
void forEachObject(const SceneObject& o, F&& f) {
    // The parent is visited before its children, and children in index order.
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) forEachObject(o.childAt(i), f);
}

}  // namespace

// The size is mixed in with the path because one picture may be held at several sizes at once,
// each as its own entry.
std::size_t Screen::PictureKeyHash::operator()(const PictureKey& k) const {
    std::size_t h = std::hash<std::string>()(k.path);
    h ^= static_cast<std::size_t>(k.width) * 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(k.height) * 0xc2b2ae3d27d4eb4full + (h << 6) + (h >> 2);
    return h;
}

Screen::Screen(PictureRaster& pictures, TextRaster& texts, DrawSink& sink, std::ostream& err)
    : pictures_(pictures), texts_(texts), sink_(sink), err_(err) {
    // There is no scene yet, so this sets up the letterbox and raster scale without prefetching
    // anything.
    updateOutput(nullptr);
}

Screen::~Screen() {
    // Waiting first moves every raster still being made into the cache, where the loop below can
    // release it. Releasing first would leave late arrivals without an owner.
    finishInFlight();
    for (auto& [key, entry] : pictureCache_) {
        if (entry.state == State::Ready) release(entry.info, nullptr);
    }
    for (auto& [key, entry] : textCache_) {
        // A text that gave no raster is still cached, with empty info, and has nothing to give
        // back.
        if (entry.info) release(*entry.info, &texts_);
    }
}

// --- Rasters ------------------------------------------------------------------------

std::size_t PictureBudget::bytes(const PixelRect& viewport) const {
    // SIZE_MAX means no limit, and is returned as it is because adding to it would wrap round to a
    // small budget.
    if (base == SIZE_MAX) return SIZE_MAX;
    // Four bytes a pixel. With screens at 2 and a 1920 by 1080 viewport this adds 2 * 4 * 2073600
    // = 16588800 bytes to the base.
    return base + static_cast<std::size_t>(screens * 4.0 * static_cast<double>(viewport.area()));
}

// A non-null `texts` marks the raster as a text's. The picture budget counts pictures alone, so a
// text's bytes come off the overall total and not off pictureBytes_.
void Screen::release(const RasterInfo& info, TextRaster* texts) {
    if (info.handle == kNoRaster) return;
    if (texts) {
        texts->release(info.handle);
    } else {
        pictures_.release(info.handle);
        // The amount taken off is capped at what is counted, so the unsigned counter cannot wrap
        // below zero and make the budget look overrun.
        pictureBytes_ -= std::min(pictureBytes_, info.bytes);
    }
    totals_.rasterBytes -= info.bytes;
}

void Screen::requestPicture(const PictureKey& key, std::size_t estimate) {
    // An entry in any state counts as held, a failed one too, so a broken picture is not asked for
    // again while its entry lasts.
    if (auto it = pictureCache_.find(key); it != pictureCache_.end()) {
        it->second.lastUsed = frame_;
        return;
    }
    // Zero means the caller has no estimate. The size this key really took last time is preferred;
    // failing that, a 200 by 100 picture is reckoned as 200 * 100 * 4 = 80000 bytes.
    if (estimate == 0) {
        auto known = knownBytes_.find(key);
        estimate = known != knownBytes_.end() ? known->second : static_cast<std::size_t>(key.width) * key.height * 4;
    }
    PictureEntry& entry = pictureCache_[key];
    entry.lastUsed = frame_;
    entry.estimate = estimate;
    // The estimate is charged at once, so makeRoom sees requests still in the air. takeFinished or
    // drop takes it off again.
    pictureBytes_ += estimate;
    entry.ticket = pictures_.request(key.path, key.width, key.height);
    // The ticket leads back to the key when the work is done. An answer whose ticket is not in
    // this map is treated as unwanted.
    inFlight_[entry.ticket] = key;
}

// Ends an entry in any state and invalidates the iterator passed in, so loops over the cache must
// step on before calling it.
void Screen::drop(std::unordered_map<PictureKey, PictureEntry, PictureKeyHash>::iterator it) {
    if (it->second.state == State::Ready) release(it->second.info, nullptr);
    if (it->second.state == State::Pending) {
        // A pending picture has its estimate charged but no raster yet. Forgetting the ticket as
        // well as cancelling it lets takeFinished recognise a result that arrives all the same.
        pictureBytes_ -= std::min(pictureBytes_, it->second.estimate);
        pictures_.cancel(it->second.ticket);
        inFlight_.erase(it->second.ticket);
    }
    pictureCache_.erase(it);
}

// Moves finished pictures into the cache and swaps each one's estimated bytes for its real ones.
void Screen::takeFinished(PictureRaster::Wait wait) {
    for (PictureDone& done : pictures_.collect(wait)) {
        auto flying = inFlight_.find(done.ticket);
        if (flying == inFlight_.end()) {
            // The entry was dropped while the work went on. Its raster goes straight back to the
            // backend and not through release(), because its bytes were never added to the totals.
            if (done.ok) pictures_.release(done.raster.handle);
            continue;
        }
        auto it = pictureCache_.find(flying->second);
        // Copied because the erase on the next line destroys the key this path belongs to, and the
        // error message below still needs it.
        const std::string path = flying->second.path;
        inFlight_.erase(flying);
        // The entry may be gone, or may have been asked for anew under another ticket; then this
        // result is not the one it waits for.
        if (it == pictureCache_.end() || it->second.ticket != done.ticket) {
            if (done.ok) pictures_.release(done.raster.handle);
            continue;
        }
        // The estimate comes off whether or not the picture succeeded; the real size is added
        // further down for a success alone.
        pictureBytes_ -= std::min(pictureBytes_, it->second.estimate);
        it->second.estimate = 0;
        if (!done.ok) {
            // A missing picture is the empty picture; a broken one is told once.
            if (!done.missing) {
                // Trailing line ends and spaces are cut so that the message stays on one line.
                std::string why = done.error;
                while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
                err_ << "quillmarsh: cannot draw picture \"" << path << "\": " << why << "\n";
            }
            // The failed entry stays in the cache, which stops a new request and a new message
            // each frame.
            it->second.state = State::Failed;
            continue;
        }
        it->second.state = State::Ready;
        it->second.info = done.raster;
        totals_.rasterBytes += done.raster.bytes;
        pictureBytes_ += done.raster.bytes;
        // Kept apart from the cache, so a picture that is evicted and wanted again is budgeted by
        // its real size.
        knownBytes_[it->first] = done.raster.bytes;
        // A picture fetched ahead of need counts as prefetched. If picture() asked for it while it
        // was pending, the flag was cleared and it counts as rasterised.
        if (it->second.ahead) {
            ++stats_.prefetched;
            ++totals_.prefetched;
        } else {
            ++stats_.rasterised;
            ++totals_.rasterised;
        }
    }
}

// Waits for one result at a time until no ticket is open. The second condition ends the loop when
// the backend has nothing left in work, where waiting again would have nothing to wait for.
void Screen::finishInFlight() {
    while (!inFlight_.empty() && pictures_.inFlight() > 0) takeFinished(PictureRaster::Wait::ForOne);
}

// Gives the raster to draw for an object in this frame without waiting for one. The result is
// empty when the picture failed, or is pending with no earlier picture to stand in.
std::optional<RasterInfo> Screen::picture(const SceneObject& owner, const std::string& path, int width, int height) {
    PictureKey key{path, width, height};
    auto it = pictureCache_.find(key);
    if (it == pictureCache_.end()) {
        // Shown now and not held: room is made first from what is less likely to show, so
        // the budget is not overrun.
        auto known = knownBytes_.find(key);
        // The answer is not looked at: a picture that shows now is requested even if enough room
        // could not be made.
        makeRoom(known != knownBytes_.end() ? known->second : static_cast<std::size_t>(width) * height * 4, kShown);
        requestPicture(key);
        // Looked up again because the request has just inserted the entry, and the earlier
        // iterator was the end of the map.
        it = pictureCache_.find(key);
    }
    it->second.lastUsed = frame_;
    it->second.ahead = false;  // it is needed now
    it->second.rank = kShown;
    if (it->second.state == State::Ready) {
        // Remembers, by the object's address, the last picture that was ready for it. The pending
        // branch below falls back on this.
        auto shown = lastShown_.find(&owner);
        if (shown == lastShown_.end()) lastShown_.emplace(&owner, key);
        else if (!(shown->second == key)) shown->second = std::move(key);
        return it->second.info;
    }
    if (it->second.state == State::Pending) {
        // Until the new picture is ready the object keeps showing its old one.
        auto shown = lastShown_.find(&owner);
        if (shown != lastShown_.end()) {
            auto old = pictureCache_.find(shown->second);
            if (old != pictureCache_.end() && old->second.state == State::Ready) {
                // Stamping the old picture with this frame keeps makeRoom from dropping it while
                // it is standing in.
                old->second.lastUsed = frame_;
                return old->second.info;
            }
        }
    }
    return std::nullopt;
}

// Unlike a picture, a text missing from the cache is rendered before this returns, so it can be
// drawn in the same frame.
std::optional<RasterInfo> Screen::text(const TextKey& key, int boxWidth) {
    auto it = textCache_.find(key);
    if (it == textCache_.end()) {
        TextRaster::Laid laid = texts_.render(key, boxWidth);
        ++stats_.laidOut;
        ++totals_.laidOut;
        TextEntry entry;
        if (laid.ok) {
            entry.info = laid.raster;
            totals_.rasterBytes += laid.raster.bytes;
        }
        // Stored even when rendering failed, so a text that cannot be laid out is not tried again
        // every frame.
        it = textCache_.emplace(key, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.info;
}

// Answers for texts that have already been through text(), and gives nothing for others, so asking
// never starts a rendering.
std::optional<TextMetrics> Screen::layout(const TextKey& key) {
    if (textCache_.find(key) == textCache_.end()) return std::nullopt;
    return measure(key);
}

TextMetrics Screen::measure(const TextKey& key) {
    auto it = measureCache_.find(key);  // once, not every frame
    if (it == measureCache_.end()) it = measureCache_.emplace(key, MeasureEntry{texts_.measure(key), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.metrics;
}

bool Screen::pictureFailed(const std::string& path, int width, int height) const {
    auto it = pictureCache_.find(PictureKey{path, width, height});
    // A picture that is pending or was never requested has not failed, and gives false. The lookup
    // neither requests it nor refreshes its stamp.
    return it != pictureCache_.end() && it->second.state == State::Failed;
}

// Drops what was last used before the given frame; passing the current frame removes all that this
// frame has not touched. Pending pictures are left alone whatever their stamp.
void Screen::evictUnused(std::uint64_t olderThan) {
    for (auto it = pictureCache_.begin(); it != pictureCache_.end();) {
        if (it->second.lastUsed < olderThan && it->second.state != State::Pending) {
            // The iterator moves on before drop() erases the entry it pointed to; erasing from an
            // unordered_map leaves iterators to the other entries valid.
            drop(it++);
        } else {
            ++it;
        }
    }
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (it->second.lastUsed < olderThan) {
            if (it->second.info) release(*it->second.info, &texts_);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(measureCache_, [&](const auto& entry) { return entry.second.lastUsed < olderThan; });
}

// --- Scenes and sizes ---------------------------------------------------------------

void Screen::setCatalogue(std::vector<std::string> pictures) {
    folders_.clear();
    for (std::string& path : pictures) {
        const auto slash = path.rfind('/');
        // Files each path under the part before its last slash: "a/b/c" goes under "a/b", and a
        // path without a slash under the empty name. The move is just a cast until push_back runs,
        // so substr still reads the whole path.
        folders_[slash == std::string::npos ? std::string() : path.substr(0, slash)].push_back(std::move(path));
    }
}

// Lists the pictures the tree may need, each at its size in pixels, the likeliest first. One key
// can appear more than once; fetch() sorts that out.
std::vector<Screen::Wanted> Screen::wanted(const SceneObject& root) const {
    const float rs = rasterScale_;
    // A folder's pictures that some object of the tree shows come at that object's size,
    // not at every other one's.
    std::unordered_map<std::string, int> shownBy;
    forEachObject(root, [&](const SceneObject& o) {
        if (const Picture* p = o.picture(); p && !p->path.empty()) ++shownBy[p->path];
    });
    std::vector<Wanted> out;
    // `steps`: the hides (an object's own, a picture switched off) between the object and
    // the screen.
    auto walk = [&](auto& self, const SceneObject& o, int steps) -> void {
        steps += o.visible() ? 0 : 1;
        const Picture* p = o.picture();
        const Rect r = o.screenRect();
        if (p && !p->path.empty() && r.w > 0 && r.h > 0) {
            // A tiny object still gets one pixel each way, so no picture is asked for with a zero
            // side.
            const int w = std::max(1, px(r.w * rs)), h = std::max(1, px(r.h * rs));
            const long long area = static_cast<long long>(w) * h;
            // A dead face is drawn while hidden; a switched-off picture is switched on with
            // what shows its object (the static over a camera when it is looked at).
            const bool shown = p->deadWhenHidden || (steps == 0 && p->enabled);
            // A lower rank is likelier. A switched-off picture on a visible object has no hides
            // and is kSoon, as is one behind a single hide; behind two hides it is kLater.
            const int rank = shown ? kShown : steps > 1 ? kLater : kSoon;
            out.push_back({{p->path, w, h}, rank, area, o.childCount() > 0});
            const auto slash = p->path.rfind('/');
            auto folder = folders_.find(slash == std::string::npos ? std::string() : p->path.substr(0, slash));
            // Siblings are added for pictures that show now or soon. For a kLater picture, or a
            // folder of more than twelve, the extra requests are left out.
            if (rank <= kSoon && folder != folders_.end() && folder->second.size() <= kSmallFolder) {
                // Pictures a script may switch this one to.
                for (const std::string& sibling : folder->second) {
                    if (sibling != p->path && !shownBy.count(sibling))
                        out.push_back({{sibling, w, h}, kSoon, area, false});
                }
            }
        }
        // The count is passed by value, so a hide affects the object's own subtree and not its
        // siblings.
        for (std::size_t i = 0; i < o.childCount(); ++i) self(self, o.childAt(i), steps);
    };
    walk(walk, root, 0);
    // Of what may show soon the small first, and of a size a panel (the monitor, its
    // pictures under it) before a lone picture.
    std::stable_sort(out.begin(), out.end(), [](const Wanted& a, const Wanted& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        // Two soon pictures of 10000 and 40000 pixels come in that order. Where rank, area and
        // panel are all equal, the stable sort keeps the order of the tree.
        if (a.area != b.area) return a.area < b.area;
        return a.panel && !b.panel;
    });
    return out;
}

// Tries to make the given bytes fit the budget. False means it cannot be done, and then nothing
// has been dropped.
bool Screen::makeRoom(std::size_t bytes, int rank) {
    const std::size_t budget = budgetBytes();
    if (budget == SIZE_MAX || pictureBytes_ + bytes <= budget) return true;
    // What is least likely to show goes first, and of that what was drawn longest ago;
    // nothing drawn in this frame, nothing that shows now, nothing likelier than `rank`.
    std::vector<decltype(pictureCache_)::iterator> candidates;
    for (auto it = pictureCache_.begin(); it != pictureCache_.end(); ++it) {
        const PictureEntry& e = it->second;
        // The comparison is strict, so a picture cannot push out another of its own rank;
        // otherwise equals would keep replacing each other at every fetch.
        if (e.state == State::Ready && e.rank > rank && e.rank != kShown && e.lastUsed < frame_) {
            candidates.push_back(it);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a->second.rank != b->second.rank) return a->second.rank > b->second.rank;
        if (a->second.lastUsed != b->second.lastUsed) return a->second.lastUsed < b->second.lastUsed;
        // At equal rank and age, the one further down the wanted list goes first.
        return a->second.order > b->second.order;
    });
    std::size_t freeable = 0;
    for (const auto& it : candidates) freeable += it->second.info.bytes;
    // Checked before anything is dropped. With a budget of 100, 90 held and 30 asked for,
    // candidates of 12 and 15 are enough, since 120 is within 127; with the 12 alone the answer is
    // false and it stays.
    if (pictureBytes_ + bytes > budget + freeable) return false;
    for (const auto& it : candidates) {
        // Stops as soon as the request fits. In that example dropping 12 leaves 78 + 30 = 108,
        // still too much; dropping 15 as well leaves 63 + 30 = 93.
        if (pictureBytes_ + bytes <= budget) break;
        drop(it);
    }
    return true;
}

// Ranks what the cache holds by the new list, then requests what is missing. The ranks must be set
// first, because makeRoom chooses its victims by them. The list is expected likeliest first, as
// wanted() returns it.
void Screen::fetch(const std::vector<Wanted>& wanted) {
    std::unordered_map<PictureKey, std::pair<int, std::size_t>, PictureKeyHash> rankOf;
    // try_emplace keeps the first entry for a key, which in a sorted list is its likeliest rank
    // and earliest place.
    for (std::size_t i = 0; i < wanted.size(); ++i) rankOf.try_emplace(wanted[i].key, wanted[i].rank, i);
    for (auto& [key, entry] : pictureCache_) {
        auto found = rankOf.find(key);
        // Not in the scene: the first to go.
        entry.rank = found == rankOf.end() ? kLater + 1 : found->second.first;
        entry.order = found == rankOf.end() ? SIZE_MAX : found->second.second;
    }
    for (const Wanted& w : wanted) {
        if (rankOf[w.key].first != w.rank || pictureCache_.count(w.key)) continue;  // a likelier copy came first
        auto known = knownBytes_.find(w.key);
        const std::size_t estimate =
            known != knownBytes_.end() ? known->second : static_cast<std::size_t>(w.key.width) * w.key.height * 4;
        // What shows now is always asked for; the rest while the budget holds it, in order.
        if (w.rank == kShown || makeRoom(estimate, w.rank)) {
            // The estimate is the same one makeRoom was given, so the bytes charged match the room
            // that was made.
            requestPicture(w.key, estimate);
            PictureEntry& entry = pictureCache_[w.key];
            entry.rank = w.rank;
            entry.order = rankOf[w.key].second;
            entry.ahead = w.rank != kShown;
        } else {
            // Over budget: no cache entry is made and no bytes are charged, so a later fetch
            // considers the picture again.
            pictures_.prepare(w.key.path, w.key.width, w.key.height);
        }
    }
}

void Screen::trimToBudget() {
    const std::size_t budget = budgetBytes();
    if (budget == SIZE_MAX || pictureBytes_ <= budget) return;
    // Asking room for zero bytes frees no more than the overrun. With kShown as the rank, pictures
    // of every other rank may go.
    makeRoom(0, kShown);
}

// Gets a scene's rasters ready in a fixed order: unwanted pictures out, new ones requested, texts
// laid out, and then the wait for pictures.
void Screen::prefetch(const SceneObject& root, Start start) {
    const float rs = rasterScale_;
    const std::vector<Wanted> want = wanted(root);
    // What the old scene alone showed goes before anything new is asked for, so the two
    // scenes' pictures are never held at once.
    std::unordered_set<PictureKey, PictureKeyHash> keep;
    for (const Wanted& w : want) keep.insert(w.key);
    for (auto it = pictureCache_.begin(); it != pictureCache_.end();) {
        if (!keep.count(it->first)) {
            // This also cancels requests of the old scene that are still pending, so the wait
            // below is not spent on them.
            drop(it++);
        } else {
            ++it;
        }
    }
    fetch(want);
    // Texts are laid out here while the workers rasterise.
    std::vector<ShownText> texts;
    // Hidden objects are included, so a text that is switched on later is already laid out.
    forEachObject(root, [&](const SceneObject& o) { textsOf(o, rs, *this, texts); });
    for (const ShownText& t : texts) text(t.key, t.boxWidth);
    // Each raster is taken in as it arrives, so only a few are ever held twice. A quick
    // start shows as soon as what it shows is ready; the rest comes behind it.
    if (start == Start::Quick) {
        auto shownPending = [&] {
            return std::any_of(inFlight_.begin(), inFlight_.end(), [&](const auto& flying) {
                // The rank is read from the cache entry, where fetch() has just set it; the
                // in-flight map holds the key alone.
                auto it = pictureCache_.find(flying.second);
                return it != pictureCache_.end() && it->second.rank == kShown;
            });
        };
        while (shownPending() && pictures_.inFlight() > 0) takeFinished(PictureRaster::Wait::ForOne);
    } else {
        // Any other start waits for every request, including pictures that may show later.
        finishInFlight();
    }
}

void Screen::sceneStarted(const SceneObject& root, Start start) {
    // The new number sets what is touched from here on apart from the old scene's entries, and
    // evictUnused below relies on that.
    ++frame_;
    drawer_.reset();
    compositor_.reset();
    // The map is keyed by object address. An object of the new scene could sit at an old address
    // and would then briefly show the old object's picture.
    lastShown_.clear();
    prefetch(root, start);
    // What the old scene alone used goes now.
    evictUnused(frame_);
}

// Follows the sink's size in two stages: the letterbox changes at once, while the scale that
// rasters are made for waits until the size has settled.
void Screen::updateOutput(const SceneObject* root) {
    const PixelRect output = sink_.output();
    if (!(output == output_)) {
        output_ = output;
        letterbox_ = Letterbox::fit(output.w, output.h);
        compositor_.reset();
        // Each further change starts the count again, so dragging a window edge does not rasterise
        // everything at every step.
        settleFrames_ = 0;
    }
    if (rasterScale_ <= 0) {
        // With no raster scale set yet, the letterbox's is taken without waiting, as there are no
        // old textures to stretch.
        rasterScale_ = letterbox_.scale();
    } else if (rasterScale_ != letterbox_.scale() && ++settleFrames_ >= kResizeSettleFrames) {
        // Going from scale 1.0 to 1.5, the call that sees the change counts as the first; eleven
        // calls keep the 1.0 rasters and the twelfth switches. A resize that leaves the scale as
        // it was does not get here.
        rasterScale_ = letterbox_.scale();
        compositor_.reset();
        // Pictures are keyed by pixel size, so the new scale means new keys. Without a scene,
        // pictures are requested as they are drawn.
        if (root) prefetch(*root);
        evictUnused(frame_);
    }
}

void Screen::invalidate() { compositor_.invalidateBase(); }

void Screen::finishPending() { finishInFlight(); }

// --- Frames -------------------------------------------------------------------------

void Screen::addOverlay(const Overlay& overlay, RasterSource& source, std::vector<DrawItem>& out,
                        LayoutReport* layout) {
    // The blocks below append in stacking order, from the title card at the bottom to the help at
    // the top, so moving a block changes what covers what. Boxes are in logical units, and `s`
    // takes them to output pixels.
    const float s = letterbox_.scale();
    const float rs = rasterScale_;
    auto box = [&](Rect r) { return PixelRect{px(r.x * s), px(r.y * s), px(r.w * s), px(r.h * s)}; };
    // Every part is named for the layout report: its layer, and the part's own name.
    auto noted = [&](bool pushed, const char* layer, const std::string& part, LayoutItem::Kind kind) -> LayoutItem* {
        // Must be called straight after the push it reports, because it reads the rectangle of the
        // last item in `out`. An item that was not pushed is not reported.
        if (!pushed || !layout) return nullptr;
        LayoutItem item;
        item.kind = kind;
        item.layer = layer;
        item.path = std::string(layer) + "/" + part;
        item.rect = logicalRect(out.back().dst, s);
        layout->push_back(std::move(item));
        // The pointer holds until the next item is added to the report, so callers fill it in at
        // once.
        return &layout->back();
    };
    auto addText = [&](const char* layer, const std::string& part, std::uint64_t id, const std::string& str, float size,
                       Rect where, TextAlign align, std::uint32_t color) {
        // The text is fitted at the raster scale, not the output scale, so its layout stays cached
        // while a resize settles.
        const ShownText shown = fitText(source, str, size, align, false, true, {where.w, where.h}, rs);
        auto tex = source.text(shown.key, shown.boxWidth);
        if (!tex) return;
        // Stretches a texture made at the raster scale to the current one: with `rs` at 1.0 and
        // `s` at 1.5, a texture 200 pixels wide is drawn 300 wide.
        const float f = s / rs;
        const bool pushed =
            pushTexture(out, kOverlayIds | id, *tex, {0, 0, tex->width, tex->height},
                        {px(where.x * s) + px(static_cast<float>(tex->offsetX) * f),
                         px(where.y * s) + px(static_cast<float>(tex->offsetY) * f + shown.down * s),
                         px(static_cast<float>(tex->width) * f), px(static_cast<float>(tex->height) * f)},
                        color, std::nullopt);
        if (LayoutItem* item = noted(pushed, layer, part, LayoutItem::Kind::Text)) {
            item->text = str;
            item->box = where;
            item->measured = shown.measured;
            item->size = shown.size;
            // Records whether the measured text stays within its box; the drawing itself does not
            // depend on it.
            item->fits = fitsWithin(shown.measured, where);
        }
    };
    auto fill = [&](const char* layer, const std::string& part, std::uint64_t id, Rect where, std::uint32_t color) {
        noted(pushFill(out, kOverlayIds | id, box(where), color, std::nullopt), layer, part, LayoutItem::Kind::Fill);
    };

    if (!overlay.titleCard.empty() && overlay.titleCardAlpha > 0) {
        // The night's card: its name on a band across the lower middle, under the transcript
        // and over the monitor button, fading in and out.
        fill("title card", "band", kTitleCardBand, {0, 650, kLogicalWidth, 190},
             scaleColor(0xa0000000u, 1, overlay.titleCardAlpha));
        addText("title card", "text", kTitleCardText, overlay.titleCard, 100, {0, 672, kLogicalWidth, 150},
                TextAlign::Center, scaleColor(0xfff0d89au, 1, overlay.titleCardAlpha));
    }
    for (std::size_t i = 0; i < overlay.banners.size(); ++i) {
        const Rect& b = overlay.banners[i];
        const std::string name = std::to_string(i + 1);
        // Each banner takes two ids: the first 0x100 and 0x101, the second 0x102 and 0x103. Names
        // in the report count from 1.
        fill("banner", name + "/back", kBanners + 2 * i, b, 0xf2261c14u);
        addText("banner", name + "/text", kBanners + 2 * i + 1, present::text("ui.ad.banner"), 30,
                {b.x + 20, b.y + 24, b.w - 40, b.h - 30}, TextAlign::Center, 0xfff0d89au);
    }
    if (overlay.card) {
        fill("card", "back", kCardBack, {0, 0, kLogicalWidth, kLogicalHeight}, 0xff140e0bu);
        addText("card", "title", kCardTitle, present::text("ui.ad.title"), 150, {160, 250, 1600, 200},
                TextAlign::Center, 0xfff0d89au);
        addText("card", "body", kCardBody, present::text("ui.ad.tagline") + "\n" + present::text("ui.ad.invite"), 48,
                {160, 500, 1600, 200}, TextAlign::Center, 0xffe8e2d6u);
        addText("card", "footer", kCardFooter,
                present::text("ui.ad.house") + " \u00b7 " + present::text("ui.ad.more") + " \u00b7 " +
                    present::text("ui.ad.back"),
                30, {160, 900, 1600, 60}, TextAlign::Center, 0xffa8a092u);
        fill("card", "close/back", kCardCloseBack, overlay.cardClose, 0xff4a403au);
        addText("card", "close/text", kCardCloseText, "\u2715  " + present::text("ui.common.close"), 40,
                {overlay.cardClose.x, overlay.cardClose.y + 18, overlay.cardClose.w, overlay.cardClose.h - 18},
                TextAlign::Center, 0xfff0ece0u);
    }
    if (overlay.focus) {
        const Rect& f = *overlay.focus;
        // The frame is at least two pixels thick so that it stays visible on a small output: at a
        // scale of 0.25 the five units would come to little more than one pixel.
        const int t = std::max(2, px(5 * s)), m = px(6 * s);
        // Grown by the margin on each side, so the frame stands clear of the focused box.
        const PixelRect r{px(f.x * s) - m, px(f.y * s) - m, px(f.w * s) + 2 * m, px(f.h * s) + 2 * m};
        const std::uint32_t c = 0xffffd24au;
        auto side = [&](const char* name, std::uint64_t id, PixelRect where) {
            noted(pushFill(out, kOverlayIds | id, where, c, std::nullopt), "focus", name, LayoutItem::Kind::Fill);
        };
        side("top", kFocusTop, {r.x, r.y, r.w, t});
        side("bottom", kFocusBottom, {r.x, r.y + r.h - t, r.w, t});
        // The upright sides start below the top bar and end above the bottom one, so no corner is
        // covered twice.
        side("left", kFocusLeft, {r.x, r.y + t, t, r.h - 2 * t});
        side("right", kFocusRight, {r.x + r.w - t, r.y + t, t, r.h - 2 * t});
    }
    if (!overlay.notice.empty()) {
        const Rect& b = overlay.noticeBox;
        fill("notice", "back", kNoticeBack, b, 0xe0181614u);
        addText("notice", "text", kNoticeText, overlay.notice, 36, {b.x + 20, b.y + 20, b.w - 40, b.h - 30},
                TextAlign::Center, 0xfff0ece0u);
    }
    if (!overlay.caption.empty()) {
        const Rect& c = overlay.captionBox;
        fill("caption", "back", kCaptionBack, c, 0xd0000000u);
        addText("caption", "text", kCaptionText, overlay.caption, 36, {c.x + 20, c.y + 10, c.w - 40, c.h - 14},
                TextAlign::Center, 0xfffff4d8u);
    }
    if (!overlay.hint.empty()) {
        addText("hint", "text", kHint, overlay.hint, 26, {1320, 1030, 580, 40}, TextAlign::Right, 0xccd8d4c8u);
    }
    for (std::size_t i = 0; i < overlay.panel.size(); ++i) {
        const OverlayShape& shape = overlay.panel[i];
        const std::string name = std::to_string(i + 1);
        // A shape without text is a filled box; one with text draws the text alone, so a labelled
        // button needs two shapes.
        if (shape.text.empty()) fill("panel", name, kPanel + i, shape.rect, shape.color);
        else addText("panel", name, kPanel + i, shape.text, shape.size, shape.rect, shape.align, shape.color);
    }
    if (overlay.warning) {
        const Rect w = warningPanelRect(), d = warningDismissRect();
        // The shade covers the whole logical area and everything added so far; the options and the
        // help come later and lie above it.
        fill("warning", "shade", kWarningShade, {0, 0, kLogicalWidth, kLogicalHeight}, 0xc0000000u);
        fill("warning", "back", kWarningBack, w, 0xf8201a16u);
        addText("warning", "text", kWarningText,
                present::text("ui.warning.title") + "\n\n" + present::text("ui.warning.body") + "\n" +
                    present::text("ui.warning.options"),
                36, {w.x + 50, w.y + 40, w.w - 100, 260}, TextAlign::Center, 0xfff0ece0u);
        fill("warning", "continue/back", kWarningDismissBack, d, 0xff4a403au);
        addText("warning", "continue/text", kWarningDismissText, present::text("ui.common.continue"), 38,
                {d.x, d.y + 16, d.w, d.h - 16}, TextAlign::Center, 0xfff0ece0u);
    }
    if (overlay.options) {
        const OptionsView& v = *overlay.options;
        const Rect p = optionsPanelRect(), c = optionsCloseRect();
        fill("options", "shade", kOptionsShade, {0, 0, kLogicalWidth, kLogicalHeight}, 0xa0000000u);
        fill("options", "back", kOptionsBack, p, 0xf8201a16u);
        addText("options", "title", kOptionsTitle, present::text("ui.options.title"), 48, {p.x, p.y + 30, p.w, 70},
                TextAlign::Center, 0xfff0d89au);
        // Bounded both by the rows the panel has places for and by the rows the view supplies, so
        // a shorter view leaves the rest blank.
        for (int row = 0; row < kOptionRows && row < static_cast<int>(v.rows.size()); ++row) {
            const OptionsView::Row& shown = v.rows[static_cast<std::size_t>(row)];
            // The third row, for example, starts at 0x80 + 16 = 0x90. Offsets 0 to 6 are in use,
            // and a part keeps its id even when others of its row are left out.
            const std::uint64_t id = kOptionRowParts + 8 * static_cast<std::uint64_t>(row);
            const std::string name = "row " + std::to_string(row + 1);
            const Rect r = optionsRowRect(row);
            if (row == v.selected) fill("options", name + "/selected", id, r, 0xff3a322cu);
            addText("options", name + "/name", id + 1, shown.name, 34, {r.x + 20, r.y + 14, 560, r.h - 14},
                    TextAlign::Left, row == v.selected ? 0xffffd24au : 0xffe8e2d6u);
            const Rect m = optionsMinusRect(row), plus = optionsPlusRect(row);
            const std::uint32_t valueColor = shown.enabled ? 0xfff0ece0u : 0xff8a8276u;
            if (shown.steps && shown.enabled) {
                // The value is centred in the gap between the buttons: with minus at 1000 and 60
                // wide, and plus at 1300, the box starts at 1060 and is 240 wide.
                addText("options", name + "/value", id + 2, shown.value, 34,
                        {m.x + m.w, r.y + 14, plus.x - m.x - m.w, r.h - 14}, TextAlign::Center, valueColor);
                fill("options", name + "/minus/back", id + 3, m, 0xff4a403au);
                addText("options", name + "/minus/text", id + 4, "\u2212", 34, {m.x, m.y + 10, m.w, m.h - 10},
                        TextAlign::Center, 0xfff0ece0u);
                fill("options", name + "/plus/back", id + 5, plus, 0xff4a403au);
                addText("options", name + "/plus/text", id + 6, "+", 34, {plus.x, plus.y + 10, plus.w, plus.h - 10},
                        TextAlign::Center, 0xfff0ece0u);
            } else if (shown.enabled) {
                // A row without steps has no buttons, so its value takes their place as well, from
                // the left edge of minus to the right edge of plus.
                addText("options", name + "/value", id + 2, shown.value, 34,
                        {m.x, r.y + 14, plus.x + plus.w - m.x, r.h - 14}, TextAlign::Center, valueColor);
            } else {
                // A row that stays as it is: its value, or why, in a smaller line to the right.
                addText("options", name + "/value", id + 2, shown.value, 26,
                        {r.x + 380, r.y + 20, plus.x + plus.w - r.x - 380, r.h - 20}, TextAlign::Right, valueColor);
            }
        }
        addText("options", "footer", kOptionsFooter, present::text("ui.options.footer"), 26, {p.x, c.y - 60, p.w, 40},
                TextAlign::Center, 0xffa8a092u);
        fill("options", "close/back", kOptionsCloseBack, c, 0xff4a403au);
        addText("options", "close/text", kOptionsCloseText, present::text("ui.common.close"), 38,
                {c.x, c.y + 14, c.w, c.h - 14}, TextAlign::Center, 0xfff0ece0u);
    }
    if (!overlay.help.empty()) {
        // Added last, so the help lies over every other overlay.
        fill("help", "shade", kHelpShade, {0, 0, kLogicalWidth, kLogicalHeight}, 0xd8000000u);
        addText("help", "text", kHelpText, overlay.help, 32, {200, 80, 1520, 940}, TextAlign::Left, 0xfff0ece0u);
    }
}

// What the layout report draws with: every picture its whole box (nothing is
// rasterised), every text measured and placed as the backend places it.
class Screen::Measuring : public RasterSource {
public:
    explicit Measuring(Screen& screen) : screen_(screen) {}
    std::optional<RasterInfo> picture(const SceneObject&, const std::string& path, int width, int height) override {
        // A picture known to have failed is left out, as it is when drawing. One still pending is
        // reported with its full box.
        if (screen_.pictureFailed(path, width, height)) return std::nullopt;
        RasterInfo info;
        info.handle = kMeasured;
        info.width = width;
        info.height = height;
        return info;
    }
    std::optional<RasterInfo> text(const TextKey& key, int boxWidth) override {
        const TextMetrics m = measure(key);
        // A text with no extent gives no raster, so it adds nothing to the report.
        if (m.width <= 0 || m.height <= 0) return std::nullopt;
        RasterInfo info = measuredText(key, m, boxWidth);
        info.handle = kMeasured;
        return info;
    }
    // Answers for every text, where the screen's own layout() answers just for those already
    // rendered; a report may be asked for before anything was drawn.
    std::optional<TextMetrics> layout(const TextKey& key) override { return measure(key); }
    // Uses the screen's measure cache, so reports and frames share the same metrics.
    TextMetrics measure(const TextKey& key) override { return screen_.measure(key); }

private:
    // Marks a raster that no backend made. Items carrying it must not reach the sink or be
    // released.
    static constexpr RasterHandle kMeasured = ~RasterHandle{0};
    Screen& screen_;
};

// Goes through the same drawer and overlay code as draw(), so the reported places follow what is
// drawn. The items themselves are thrown away and the frame counter stays as it is.
LayoutReport Screen::report(const SceneObject* root, const Overlay& overlay, double gameTime) {
    // This counts towards the settling of a new output size just as a drawn frame does.
    updateOutput(root);
    Measuring source(*this);
    std::vector<DrawItem> items;
    LayoutReport report;
    DrawContext context;
    context.scale = letterbox_.scale();
    context.rasterScale = rasterScale_;
    context.gameTime = gameTime;
    context.pressed = overlay.pressed;
    context.layout = &report;
    if (root) drawer_.collect(*root, context, source, items);
    addOverlay(overlay, source, items, &report);
    return report;
}

// Returns true when the sink was given a frame, and false when nothing had changed since the last
// plan.
bool Screen::draw(const SceneObject* root, const Overlay& overlay, double gameTime, bool show) {
    // Counted first, so whatever this frame uses carries a newer stamp than everything before it;
    // makeRoom spares entries with the current stamp.
    ++frame_;
    // Cleared before updateOutput, which may prefetch and count rasters that belong to this frame.
    stats_ = {};
    updateOutput(root);
    // Done before the items are collected, so a picture that has just finished can already show in
    // this frame.
    takeFinished();
    // Without a budget this is skipped, since nothing was held back for lack of room when the
    // scene was prefetched.
    if (root && frame_ % kRefetchFrames == 0 && budgetBytes() != SIZE_MAX) {
        // What may show soon has changed with the scene: ask for it within the budget, ahead.
        fetch(wanted(*root));
        trimToBudget();
    }
    if (frame_ % 60 == 0 && frame_ > kTextKeepFrames) {
        // Texts that changed (a ticking clock) leave their old layouts behind; what the
        // scene still holds, shown or hidden, stays.
        std::vector<ShownText> live;
        if (root) forEachObject(*root, [&](const SceneObject& o) { textsOf(o, rasterScale_, *this, live); });
        for (const ShownText& t : live) {
            // Only the stamp of a layout already held is renewed; a text without one is not
            // rendered here.
            if (auto it = textCache_.find(t.key); it != textCache_.end()) it->second.lastUsed = frame_;
        }
        for (auto it = textCache_.begin(); it != textCache_.end();) {
            // Written as a sum because the frame numbers are unsigned. At frame 660 a layout last
            // used at 359 goes, while one used at 360 stays.
            if (it->second.lastUsed + kTextKeepFrames < frame_) {
                if (it->second.info) release(*it->second.info, &texts_);
                it = textCache_.erase(it);
            } else {
                ++it;
            }
        }
        std::erase_if(measureCache_,
                      [&](const auto& entry) { return entry.second.lastUsed + kTextKeepFrames < frame_; });
    }

    items_.clear();
    DrawContext context;
    context.scale = letterbox_.scale();
    context.rasterScale = rasterScale_;
    context.gameTime = gameTime;
    context.pressed = overlay.pressed;
    // The screen is its own raster source here, so collecting items is what requests missing
    // pictures and lays out new texts.
    if (root) drawer_.collect(*root, context, *this, items_);
    addOverlay(overlay, *this, items_, nullptr);
    stats_.items = static_cast<int>(items_.size());

    const PixelRect& vp = letterbox_.viewport();
    // Items are placed relative to the viewport's corner; the sink gets the viewport itself and
    // can add its offset.
    const PixelRect local{0, 0, vp.w, vp.h};
    CompositorPlan plan = compositor_.plan(items_, local, drawer_.pan());
    if (plan.unchanged) {
        // Leaves before the sink is called, so a still picture costs the collecting and planning
        // alone.
        ++totals_.framesSkipped;
        return false;
    }
    if (!baseWorks_ && plan.useBase) {
        // No base can be made here: everything is drawn in full, and planned afresh each frame.
        compositor_.reset();
        plan.useBase = plan.rebuild = false;
        plan.base.clear();
        plan.baseDirty.clear();
        plan.full = true;
        plan.damage.clear();
        // Every item is listed for direct drawing, 0 to n - 1, which keeps their stacking order.
        plan.direct.resize(items_.size());
        std::iota(plan.direct.begin(), plan.direct.end(), std::size_t{0});
    }
    stats_.full = plan.full;
    if (plan.full) {
        // A full frame counts the whole viewport, 2073600 pixels at 1920 by 1080; otherwise the
        // areas of the damaged rectangles are added up.
        stats_.drawnArea = static_cast<long long>(vp.w) * vp.h;
    } else {
        for (const PixelRect& r : plan.damage) stats_.drawnArea += r.area();
    }
    const SinkResult result = sink_.draw(items_, plan, vp, show);
    // The sink could not keep a base. Nothing here sets the flag back, so later frames take the
    // full path above, and the compositor forgets a plan that relied on the base.
    if (result.baseLost) {
        baseWorks_ = false;
        compositor_.reset();
        stats_.drawnItems = static_cast<int>(items_.size());
    } else {
        stats_.drawnItems = static_cast<int>(plan.direct.size());
    }
    if (result.baseComposed) {
        stats_.baseComposed = true;
        ++totals_.baseComposed;
    }
    stats_.drawn = true;
    ++totals_.framesDrawn;
    return true;
}

}  // namespace qm::present
