/*
 * Turns the scene tree into a flat list of pixel rectangles to draw. advance moves the slides,
 * lunges and fades on by the time passed and leaves them in anims_ and darkness_; collect then
 * places each object by walking the tree, and emits the items in the engine's draw order. Placing
 * and emitting are apart because a slide carries children along by tree, while layers decide what
 * covers what. fitText picks the text size for both textsOf and the drawing, so the two agree on
 * keys. The push functions apply the clip and drop what would not show.
 */
#include "present/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "present/DrawHelpers.h"

namespace qm::present {

namespace {

// These numbers go into the low four bits of partId, so they must stay below 16 and differ within
// one object. Toggle, dropdown and slider share the widget numbers, which counts on an object
// having one of them at most.
enum Part : unsigned {
    kPicture = 0,
    kPictureRolled = 1,
    kText = 2,
    kWidgetBack = 3,
    kWidgetFront = 4,
    kWidgetMark = 5,
    kWidgetText = 6,
    // 7 to 14: the looks of SceneLooks.cpp
};

// Alpha, red, green, blue from the top byte down, as packColor packs them; the panel's 0xcc is an
// alpha of 204 / 255, or 80 percent.
constexpr std::uint32_t kWidgetLight = 0xffd8d4c8u;
constexpr std::uint32_t kWidgetDark = 0xff202226u;
constexpr std::uint32_t kWidgetPanel = 0xcc202226u;
constexpr std::uint32_t kWidgetTrack = 0xff55585cu;

float approach(float value, float target, double dt, double seconds) {
    const float step = static_cast<float>(dt / seconds);
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

// A width of -1 stands for text that does not wrap. The size is held to at least one pixel,
// whatever the scale.
TextKey keyFor(const std::string& str, int pixelSize, TextAlign align, bool bold, bool wrap, float logicalWidth,
               float rs) {
    return {str, std::max(1, pixelSize), wrap && logicalWidth > 0 ? px(logicalWidth * rs) : -1, align, bold};
}

Vec2 logicalSize(const TextMetrics& m, float rs) {
    return {static_cast<float>(m.width) / rs, static_cast<float>(m.height) / rs};
}

bool isControl(const SceneObject& o) { return o.button() || o.toggle() || o.dropdown() || o.slider(); }

// Half the box's height within 16 to 64, so a box 60 high gets 30. textsOf and emitParts both take
// size and label from these two functions, which keeps what is measured equal to what is drawn.
float dropdownSize(const Rect& r) { return std::clamp(r.h * 0.5f, 16.0f, 64.0f); }
std::string dropdownLabel(const Dropdown& d) { return "\u2039  " + d.selectedText() + "  \u203a"; }

}  // namespace

// Lays the text out at its full size and, if that spills, searches whole raster pixel sizes for
// the largest that fits. Box and results are in logical units, while the key holds raster pixels;
// rs turns one into the other.
ShownText fitText(RasterSource& measure, const std::string& text, float size, TextAlign align, bool bold, bool wrap,
                  Vec2 box, float rs) {
    const int full = std::max(1, px(size * rs));
    auto laidOut = [&](int pixels) {
        ShownText shown{
            keyFor(text, pixels, align, bold, wrap, box.x, rs), px(box.x * rs), static_cast<float>(pixels) / rs, {}, 0};
        shown.measured = logicalSize(measure.measure(shown.key), rs);
        return shown;
    };
    // A paragraph wraps at its box's width, so only its height can spill.
    const Rect within{0, 0, wrap ? std::numeric_limits<float>::infinity() : box.x, box.y};
    // Most of the work is saved here: a text that fits as made is measured once and never shrunk.
    const ShownText asMade = laidOut(full);
    if (fitsWithin(asMade.measured, within)) return asMade;
    // The largest size from the least one up that fits; the least one if none does.
    int low = std::min(full, std::max(1, px(std::max(kMinTextSize, size * kMinTextShare) * rs)));
    int high = full - 1;
    ShownText best = laidOut(low);
    if (fitsWithin(best.measured, within)) {
        while (low < high) {
            // Rounds up so that low = mid always gains: from low 15 and high 16, mid is 16, where
            // rounding down would try 15 forever. The search relies on larger sizes measuring no
            // smaller.
            const int mid = (low + high + 1) / 2;
            ShownText tried = laidOut(mid);
            if (fitsWithin(tried.measured, within)) {
                low = mid;
                best = std::move(tried);
            } else {
                high = mid - 1;
            }
        }
    }
    // Keeps a shrunk line in the middle of the height it would have had: 40 high as made and 28
    // now puts it 6 lower. Wrapped text keeps its top edge.
    if (!wrap) best.down = std::max(0.0f, (asMade.measured.y - best.measured.y) / 2);
    return best;
}

// Adds the layouts that emitParts would choose for this object at the same raster scale. The
// arguments to fitText must stay the same in both places, or the keys gathered here would not be
// those drawn.
void textsOf(const SceneObject& object, float rasterScale, RasterSource& measure, std::vector<ShownText>& out) {
    const Rect r = object.screenRect();
    if (const Text* t = object.text(); t && !t->text.empty()) {
        // A scrolling text may be as long as it likes: its box shows it a part at a time.
        const float high = t->scrolls ? std::numeric_limits<float>::infinity() : r.h;
        out.push_back(fitText(measure, t->text, t->fontSize, t->align, t->bold, t->wrap, {r.w, high}, rasterScale));
    }
    if (const Dropdown* d = object.dropdown()) {
        out.push_back(fitText(measure, dropdownLabel(*d), dropdownSize(r), TextAlign::Center, false, false, {r.w, r.h},
                              rasterScale));
    }
}

Rect logicalRect(PixelRect r, float scale) {
    return {static_cast<float>(r.x) / scale, static_cast<float>(r.y) / scale, static_cast<float>(r.w) / scale,
            static_cast<float>(r.h) / scale};
}

// Channels outside 0 to 1 are clamped so that none spills into its neighbour's byte. White with an
// alpha of 0.8 gives 0xccffffff.
std::uint32_t packColor(const Color& c) {
    auto ch = [](float v, int shift) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(v * 255.0f), 0l, 255l)) << shift;
    };
    return ch(c.a, 24) | ch(c.r, 16) | ch(c.g, 8) | ch(c.b, 0);
}

// The object's address moved up by four bits, with the part in the gap: address 0x1000 and part 2
// give 0x10002. The id stays the same from frame to frame as long as the object stays where it is.
std::uint64_t partId(const void* object, unsigned part) {
    return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object)) << 4) | part;
}

// True means exactly one item was added at the end of `out`; drawText counts on this when it notes
// the item's index.
bool pushTexture(std::vector<DrawItem>& out, std::uint64_t id, const RasterInfo& texture, PixelRect src, PixelRect dst,
                 std::uint32_t color, const std::optional<PixelRect>& clip) {
    if (dst.empty() || src.empty() || (color >> 24) == 0) return false;
    if (clip) {
        const PixelRect cut = dst.intersect(*clip);
        if (cut.empty()) return false;
        if (!(cut == dst)) {
            // Cut the source by the same share, so a scaled texture stays in step.
            const double sx = static_cast<double>(src.w) / dst.w, sy = static_cast<double>(src.h) / dst.h;
            // Both edges are rounded and the size taken from their difference, so neighbouring
            // cuts meet without a gap. A source 200 wide shown 100 wide has sx 2; cutting 25
            // pixels off the left skips 50 of the source.
            const int x0 = src.x + static_cast<int>(std::lround((cut.x - dst.x) * sx));
            const int y0 = src.y + static_cast<int>(std::lround((cut.y - dst.y) * sy));
            const int x1 = src.x + static_cast<int>(std::lround((cut.x + cut.w - dst.x) * sx));
            const int y1 = src.y + static_cast<int>(std::lround((cut.y + cut.h - dst.y) * sy));
            src = {x0, y0, x1 - x0, y1 - y0};
            dst = cut;
            // A thin sliver can round to no source pixels at all.
            if (src.empty()) return false;
        }
    }
    DrawItem item;
    item.id = id;
    item.kind = DrawItem::Kind::Raster;
    item.raster = texture.handle;
    item.src = src;
    item.dst = dst;
    item.color = color;
    // Both must be solid: an opaque texture drawn with a lowered alpha lets what is behind it
    // through.
    item.opaque = texture.opaque && (color >> 24) == 0xff;
    out.push_back(item);
    return true;
}

bool pushFill(std::vector<DrawItem>& out, std::uint64_t id, PixelRect dst, std::uint32_t color,
              const std::optional<PixelRect>& clip) {
    if (clip) dst = dst.intersect(*clip);
    if (dst.empty() || (color >> 24) == 0) return false;
    DrawItem item;
    item.id = id;
    item.kind = DrawItem::Kind::Fill;
    item.dst = dst;
    item.color = color;
    item.opaque = (color >> 24) == 0xff;
    out.push_back(item);
    return true;
}

void SceneDrawer::advance(const SceneObject& root, double dt) { advanceOne(root, dt); }

bool SceneDrawer::fadesWithBlinks(const SceneObject& object) {
    const Picture* p = object.picture();
    return p && p->softened;
}

// No value means no fade is at work: collect then draws the object at full strength, and place
// treats a hidden one as plainly hidden.
std::optional<float> SceneDrawer::darkness(const SceneObject& object) const {
    if (!reducedFlashing_) return std::nullopt;
    auto it = darkness_.find(&object);
    if (it == darkness_.end()) return std::nullopt;
    return it->second;
}

void SceneDrawer::advanceOne(const SceneObject& object, double dt) {
    // Only reached under an active parent: a hidden object here was hidden itself.
    if (fadesWithBlinks(object)) {
        const float target = object.activeInHierarchy() ? 1.0f : 0.0f;
        auto it = darkness_.find(&object);
        // Without reduced flashing, or at first sight, the value jumps to its target. It is kept
        // up even while unused, so that turning the setting on starts from what is on the screen.
        if (!reducedFlashing_ || it == darkness_.end()) darkness_[&object] = target;
        else it->second = approach(it->second, target, dt, kDarkFadeSeconds);
    }
    if (!object.activeInHierarchy()) {
        // A lunge starts again each time it shows.
        if (const Animator* a = object.animator(); a && a->kind == AnimationKind::Lunge) anims_.erase(&object);
        // Nothing below a hidden object is advanced; its slides and fades wait as they are.
        return;
    }
    if (const Animator* a = object.animator()) {
        if (a->kind == AnimationKind::Lunge) {
            Anim& anim = anims_[&object];
            // A negative value means not yet seen. The first frame shows the lunge at time 0, and
            // only later frames add to it.
            anim.shown = anim.shown < 0 ? 0 : anim.shown + dt;
        }
        const bool door = a->kind == AnimationKind::DoorSlide, transcript = a->kind == AnimationKind::TranscriptSlide;
        if (door || transcript) {
            Anim& anim = anims_[&object];
            const float target = a->flagSet() ? 1.0f : 0.0f;
            // At first sight a door stands where its flag puts it instead of sliding there; after
            // that it follows the flag over kDoorSeconds. The transcript below works the same way.
            if (door) anim.door = anim.door < 0 ? target : approach(anim.door, target, dt, kDoorSeconds);
            if (transcript) {
                anim.transcript =
                    anim.transcript < 0 ? target : approach(anim.transcript, target, dt, kTranscriptSeconds);
            }
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) advanceOne(object.childAt(i), dt);
}

std::optional<float> SceneDrawer::openness(const SceneObject& object) const {
    auto it = anims_.find(&object);
    if (it == anims_.end()) return std::nullopt;
    if (it->second.door >= 0) return it->second.door;
    if (it->second.transcript >= 0) return it->second.transcript;
    return std::nullopt;
}

// Starts from empty lists each frame: place fills placed_ with what shows and pending_ with hidden
// objects that still need drawing, then both are merged into one order by layer.
void SceneDrawer::collect(const SceneObject& root, const DrawContext& context, RasterSource& textures,
                          std::vector<DrawItem>& out) {
    // Where everything sits follows the tree (a slide carries the children along);
    // the order things are drawn in is the engine's, layers first.
    placed_.clear();
    pending_.clear();
    scrolls_.beginFrame();
    const OrthoCamera* camera = root.engine().mainCamera();
    hasCamera_ = camera != nullptr;
    worldOrigin_ = camera ? camera->worldToScreen(Vec3{0, 0, 0}) : Vec2{0, 0};
    // The camera's offset is rounded to whole pixels once for the whole frame. boxOf rounds each
    // world object relative to the origin and adds this, so objects in the world keep their
    // distances while the camera pans instead of jittering by a pixel.
    pan_ = {px(worldOrigin_.x * context.scale), px(worldOrigin_.y * context.scale)};
    place(root, Frame{}, context);
    // A hidden darkness still fading out, or a hidden control's dead face, is drawn where
    // its layer would have it.
    std::size_t pending = 0;
    auto emitFading = [&](std::optional<int> beforeLayer) {
        for (; pending < pending_.size(); ++pending) {
            const Pending& p = pending_[pending];
            // Stops at the first waiting object of the same layer or a higher one, so a waiting
            // object is drawn after the visible ones of its own layer. With one waiting on layer 2
            // and objects on 1, 2, 2 and 5, it comes just before the 5.
            if (beforeLayer && p.object->effectiveLayer() >= *beforeLayer) break;
            // A fading object has an entry in darkness_, as place lets it wait only when one above
            // 0 was found.
            emit(*p.object, p.where, context, textures, out, p.dead ? 1.0f : darkness_[p.object], p.dead);
        }
    };
    // Must come before the first emitFading, which walks the list once and never goes back. A
    // stable sort keeps tree order within a layer.
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
        return a.object->effectiveLayer() < b.object->effectiveLayer();
    });
    for (const SceneObject* o : root.engine().drawOrder()) {
        if (pending < pending_.size()) emitFading(o->effectiveLayer());
        auto it = placed_.find(o);
        // Objects that place did not reach, such as those under a hidden parent, have no box and
        // are skipped.
        if (it == placed_.end()) continue;
        float alpha = 1;
        if (auto d = darkness(*o)) alpha = *d;
        emit(*o, it->second, context, textures, out, alpha);
    }
    // Draws those still waiting on the topmost layer or above it.
    emitFading(std::nullopt);
}

// Gives the object its box and clip, then hands its children the frame with any slide added, so
// nested slides add up. A hidden object ends the walk down this branch: it waits in pending_ while
// it fades, or else goes to placeDead.
void SceneDrawer::place(const SceneObject& object, const Frame& frame, const DrawContext& context) {
    const bool active = object.activeInHierarchy();
    std::optional<float> fading;
    if (!active) {
        fading = darkness(object);
        if (!fading || *fading <= 0) {
            placeDead(object, frame, context);
            return;
        }
    }
    PixelRect box = boxOf(object, context.scale, frame.shiftY);
    if (!active) {
        pending_.push_back({&object, Placed{box, frame.clip}, false});
        return;
    }

    // A slide moves the object and everything under it up, cut to the object's rectangle.
    Frame inner = frame;
    if (object.animator()) {
        auto it = anims_.find(&object);
        std::optional<int> hidden;
        int tab = 0;
        if (it != anims_.end() && it->second.door >= 0) {
            // Fully open, the door has moved up by its whole height and out of its clip; a door
            // 200 high at 0.25 has moved 50.
            hidden = px(it->second.door * static_cast<float>(box.h));
        } else if (it != anims_.end() && it->second.transcript >= 0) {
            tab = std::min(box.h, px(kTranscriptTab * context.scale));
            // Only the part above the tab slides away: 300 high with a tab of 40, shut, moves up
            // 260 and leaves its lowest 40 pixels in view.
            hidden = px((1 - it->second.transcript) * static_cast<float>(box.h - tab));
        }
        if (hidden) {
            // The clip must take the box before it moves, since the opening stays where it is.
            // Moving the box first would carry the clip along and cut nothing.
            inner.clip = frame.clip ? frame.clip->intersect(box) : box;
            inner.shiftY += *hidden;
            box.y -= *hidden;
        }
        // Stored before the clip is narrowed below, because the object's own picture includes the
        // tab.
        placed_[&object] = Placed{box, inner.clip};
        // What lies on a transcript never shows on its tab: shut, only the tab is left.
        if (tab > 0) inner.clip = inner.clip->intersect({box.x, box.y, box.w, box.h - tab});
    } else {
        placed_[&object] = Placed{box, inner.clip};
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) place(object.childAt(i), inner, context);
}

// Writes one layout entry for each item the object added from `first` on. The text notes hold
// rising indices into `out`, so one walk through both lists pairs them; an item without a note is
// a fill or a picture by its kind.
void SceneDrawer::note(const SceneObject& object, std::size_t first, TextNotes& texts, const DrawContext& context,
                       const std::vector<DrawItem>& out) {
    const std::string path = object.path();
    auto text = texts.begin();
    for (std::size_t i = first; i < out.size(); ++i) {
        LayoutItem item;
        if (text != texts.end() && text->first == i) {
            item = std::move(text->second);
            ++text;
        } else {
            item.kind = out[i].kind == DrawItem::Kind::Fill ? LayoutItem::Kind::Fill : LayoutItem::Kind::Picture;
        }
        item.path = path;
        item.drawLayer = object.effectiveLayer();
        item.rect = logicalRect(out[i].dst, context.scale);
        item.control = isControl(object);
        context.layout->push_back(std::move(item));
    }
}

// A positive shiftY moves the box up. World objects are rounded relative to the world's origin and
// then given the shared pan_; the rest are rounded where they stand.
PixelRect SceneDrawer::boxOf(const SceneObject& object, float s, int shiftY) const {
    const Rect r = object.screenRect();
    if (hasCamera_ && object.effectiveSpace() == Space::World) {
        return {px((r.x - worldOrigin_.x) * s) + pan_.x, px((r.y - worldOrigin_.y) * s) + pan_.y - shiftY, px(r.w * s),
                px(r.h * s)};
    }
    return {px(r.x * s), px(r.y * s) - shiftY, px(r.w * s), px(r.h * s)};
}

void SceneDrawer::emit(const SceneObject& object, const Placed& where, const DrawContext& context,
                       RasterSource& textures, std::vector<DrawItem>& out, float alpha, bool dead) {
    const std::size_t first = out.size();
    emitParts(object, where, context, textures, out, alpha, dead);
    if (hasCamera_ && object.effectiveSpace() == Space::World) {
        // Marks the items whose place includes pan_. The condition must match the one in boxOf,
        // and it covers everything emitParts added for the object.
        for (std::size_t i = first; i < out.size(); ++i) out[i].world = true;
    }
}

// Adds the object's items from back to front: picture, flash, mark, text, then widget. `alpha`
// fades the picture alone; `dead` draws only the picture, shaded, even if it is disabled.
void SceneDrawer::emitParts(const SceneObject& object, const Placed& where, const DrawContext& context,
                            RasterSource& textures, std::vector<DrawItem>& out, float alpha, bool dead) {
    const Rect r = object.screenRect();
    const float s = context.scale, rs = context.rasterScale;
    const PixelRect box = lunged(object, where.box, context);
    const int rasterW = px(r.w * rs), rasterH = px(r.h * rs);
    const std::optional<PixelRect>& clip = where.clip;
    const std::size_t first = out.size();
    TextNotes texts;  // the report's notes of the texts drawn

    if (const Picture* picture = object.picture();
        picture && (picture->enabled || dead) && !picture->path.empty() && rasterW > 0 && rasterH > 0) {
        if (auto tex = textures.picture(object, picture->path, rasterW, rasterH)) {
            std::uint32_t color = packColor(picture->tint);
            if (alpha < 1) color = scaleColor(color, 1.0f, std::max(0.0f, alpha));
            if (dead) {
                color = scaleColor(color, kDeadShade, 1.0f);
            } else if (const Button* b = object.button()) {
                // Tested before the press, so a button that cannot be pressed does not darken
                // under the pointer.
                if (!b->interactable) color = scaleColor(color, 0.7f, 0.5f);
                else if (context.pressed == &object) color = scaleColor(color, 0.75f, 1.0f);
            }
            // The texture may be the visible part of the picture only.
            const int fullW = tex->fullWidth > 0 ? tex->fullWidth : tex->width;
            const int fullH = tex->fullHeight > 0 ? tex->fullHeight : tex->height;
            const double fx = static_cast<double>(box.w) / fullW, fy = static_cast<double>(box.h) / fullH;
            const int dx0 = box.x + static_cast<int>(std::lround(tex->offsetX * fx));
            const int dy0 = box.y + static_cast<int>(std::lround(tex->offsetY * fy));
            const PixelRect shown{dx0, dy0,
                                  box.x + static_cast<int>(std::lround((tex->offsetX + tex->width) * fx)) - dx0,
                                  box.y + static_cast<int>(std::lround((tex->offsetY + tex->height) * fy)) - dy0};
            const Animator* a = object.animator();
            if (a && a->kind == AnimationKind::Flicker && a->plays() > 0 && reducedFlashing_) {
                // Calm static: a slow drift and a soft swell, never a jump in brightness.
                const double t = std::max(0.0, context.gameTime - a->lastPlay());
                // Runs from 0 to 1 and back, starting at 0, so the alpha below swells between 0.8
                // and 1 once onset has reached 1.
                const double swell = 0.5 - 0.5 * std::cos(2 * 3.14159265358979 * kCalmNoiseHz * t);
                const double onset = std::min(1.0, t / kDarkFadeSeconds);  // it comes up, not on
                color = scaleColor(color, 1.0f, static_cast<float>(onset * (0.8 + 0.2 * swell)));
                // Drifts a fifth of the texture's height a second, a full round in five seconds.
                const int roll = static_cast<int>(static_cast<std::uint64_t>(t * 0.2 * tex->height) %
                                                  static_cast<std::uint64_t>(std::max(1, tex->height)));
                // The same share of the height in screen pixels. The picture is drawn in two
                // pieces that wrap around: with a texture 200 high shown 100 high and a roll of
                // 50, rows 50 to 199 fill the upper 75 pixels and rows 0 to 49 the lower 25. At a
                // roll of 0 the second piece is empty and pushTexture drops it.
                const int dRoll = static_cast<int>(std::lround(static_cast<double>(roll) * shown.h / tex->height));
                pushTexture(out, partId(&object, kPicture), *tex, {0, roll, tex->width, tex->height - roll},
                            {shown.x, shown.y, shown.w, shown.h - dRoll}, color, clip);
                pushTexture(out, partId(&object, kPictureRolled), *tex, {0, 0, tex->width, roll},
                            {shown.x, shown.y + shown.h - dRoll, shown.w, dRoll}, color, clip);
            } else if (a && a->kind == AnimationKind::Flicker && a->plays() > 0) {
                // The noise rolls and flickers, a new look about 24 times a second.
                const auto step = static_cast<std::uint64_t>(std::max(0.0, (context.gameTime - a->lastPlay()) * 24));
                // The look depends only on the step and the play count, so frames within one step
                // look alike whatever the frame rate, and each new play has its own run of looks.
                const std::uint64_t h = mixBits(step * 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(a->plays()));
                const int roll = static_cast<int>(h % static_cast<std::uint64_t>(std::max(1, tex->height)));
                // Between 0.65 and 1. This alpha hides the parameter of the same name, whose fade
                // is already in `color`.
                const float alpha = 0.65f + 0.35f * static_cast<float>((h >> 16) % 101) / 100.0f;
                color = scaleColor(color, 1.0f, alpha);
                const int dRoll = static_cast<int>(std::lround(static_cast<double>(roll) * shown.h / tex->height));
                pushTexture(out, partId(&object, kPicture), *tex, {0, roll, tex->width, tex->height - roll},
                            {shown.x, shown.y, shown.w, shown.h - dRoll}, color, clip);
                pushTexture(out, partId(&object, kPictureRolled), *tex, {0, 0, tex->width, roll},
                            {shown.x, shown.y + shown.h - dRoll, shown.w, dRoll}, color, clip);
            } else {
                // A lunge may reach past its rectangle; it is cut to it.
                const std::optional<PixelRect> cut =
                    box == where.box ? clip : (clip ? clip->intersect(where.box) : where.box);
                pushTexture(out, partId(&object, kPicture), *tex, {0, 0, tex->width, tex->height}, shown, color, cut);
            }
        }
    }
    // A dead face ends here, without text, widget or an entry in the layout report.
    if (dead) return;
    emitFlash(object, where, out);
    emitMark(object, where, context, out);

    // `where` is the box the text is placed in, `fit` the size it must fit.
    auto drawText = [&](unsigned part, const std::string& str, float fontSize, Color color, TextAlign align, bool bold,
                        bool wrap, PixelRect where, Vec2 fit) {
        if (str.empty() || color.a <= 0) return;
        // The fit is measured against the logical size, while the texture comes back in raster
        // pixels; f turns those into screen pixels, so a raster scale of 2 on a screen scale of 1
        // halves them.
        const ShownText shown = fitText(textures, str, fontSize, align, bold, wrap, fit, rs);
        auto tex = textures.text(shown.key, shown.boxWidth);
        if (!tex) return;
        const float f = s / rs;
        PixelRect dst{where.x + px(static_cast<float>(tex->offsetX) * f),
                      where.y + px(static_cast<float>(tex->offsetY) * f + shown.down * s),
                      px(static_cast<float>(tex->width) * f), px(static_cast<float>(tex->height) * f)};
        if (pushTexture(out, partId(&object, part), *tex, {0, 0, tex->width, tex->height}, dst, packColor(color),
                        clip) &&
            context.layout) {
            LayoutItem note;
            note.kind = LayoutItem::Kind::Text;
            note.text = str;
            const Rect placed = logicalRect(box, s);
            note.box = {placed.x, placed.y, fit.x, fit.y};
            note.measured = shown.measured;
            note.size = shown.size;
            // False when even the least size fitText may choose spills out of the box.
            note.fits = fitsWithin(shown.measured, note.box);
            // Valid only because pushTexture has just said that it added an item; its index is
            // what note matches against.
            texts.emplace_back(out.size() - 1, std::move(note));
        }
    };

    if (const Text* text = object.text(); text && text->scrolls) {
        emitScrolling(object, where, context, textures, out, texts);
    } else if (text) {
        drawText(kText, text->text, text->fontSize, text->color, text->align, text->bold, text->wrap, box, {r.w, r.h});
    }

    if (const Toggle* toggle = object.toggle()) {
        // Centred on its object, which is usually the toggle's own picture.
        const int side = std::min(std::min(box.w, box.h) * 3 / 5, px(64 * s));
        const PixelRect mark{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side, side};
        const int border = std::max(1, px(3 * s));
        pushFill(out, partId(&object, kWidgetBack), mark, kWidgetLight, clip);
        pushFill(out, partId(&object, kWidgetFront),
                 {mark.x + border, mark.y + border, mark.w - 2 * border, mark.h - 2 * border}, kWidgetDark, clip);
        if (toggle->isOn()) {
            // A quarter left free on each side makes the tick half as wide as the square: 9 free
            // and 18 filled for 36.
            const int in = side / 4;
            pushFill(out, partId(&object, kWidgetMark), {mark.x + in, mark.y + in, side - 2 * in, side - 2 * in},
                     kWidgetLight, clip);
        }
    }
    if (const Dropdown* dropdown = object.dropdown()) {
        // An object with a picture already has its own background.
        if (!object.picture()) pushFill(out, partId(&object, kWidgetBack), box, kWidgetPanel, clip);
        const float size = dropdownSize(r);
        // Centres one line by taking its height as 1.3 times the font size: at scale 1, size 30 in
        // a box 60 high takes 39 and starts 10 pixels down.
        const PixelRect line{box.x, box.y + (box.h - px(size * 1.3f * s)) / 2, box.w, box.h};
        drawText(kWidgetText, dropdownLabel(*dropdown), size, Color{0.85f, 0.83f, 0.78f, 1}, TextAlign::Center, false,
                 false, line, {r.w, r.h});
    }
    if (const Slider* slider = object.slider()) {
        const float range = slider->maxValue - slider->minValue;
        // A slider whose ends are equal has no share to work out and stands at the left, which
        // also avoids dividing by zero.
        const float share = range > 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
        const int trackH = std::max(2, px(8 * s));
        const int midY = box.y + box.h / 2;
        pushFill(out, partId(&object, kWidgetBack), {box.x, midY - trackH / 2, box.w, trackH}, kWidgetTrack, clip);
        const int filled = px(share * static_cast<float>(box.w));
        pushFill(out, partId(&object, kWidgetFront), {box.x, midY - trackH / 2, filled, trackH}, kWidgetLight, clip);
        const int knob = std::min(box.h, px(36 * s));
        // Centred on the end of the filled part: a share of 0.25 on 400 pixels puts its middle at
        // 100. At either end half the knob reaches past the box, so it is cut only by the object's
        // clip.
        pushFill(out, partId(&object, kWidgetMark), {box.x + filled - knob / 2, midY - knob / 2, knob, knob},
                 0xfff0ece0u, clip);
    }
    // Comes last, once all the object's items are in `out`, since it walks from `first` to the
    // end.
    if (context.layout) note(object, first, texts, context, out);
}

}  // namespace qm::present
