// The drawer's looks that a scene builder asks for by tag: a lunge's zoom, shake and
// flash, a marked button's outline, a scrolling text with its bar, a dead control's face.
#include <algorithm>
#include <cmath>

#include "present/DrawHelpers.h"
#include "present/SceneDrawer.h"

namespace qm::present {

namespace {

enum Part : unsigned {
    kFlash = 7,
    kMarkFill = 8,
    kMarkTop = 9,
    kMarkBottom = 10,
    kMarkLeft = 11,
    kMarkRight = 12,
    kScrollTrack = 13,
    kScrollThumb = 14,
};

constexpr std::uint32_t kFlashColor = 0xfffff8eeu;
constexpr std::uint32_t kMarkColor = 0xff9effc8u;
constexpr std::uint32_t kMarkFillColor = 0x3c6cffa8u;
constexpr std::uint32_t kTrackColor = 0x70303a38u;
constexpr std::uint32_t kThumbColor = 0xe0a8c8b6u;

// Out fast, past the mark a little, and back: the bird's lunge.
float easeOutBack(float u) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float v = u - 1;
    return 1 + c3 * v * v * v + c1 * v * v;
}

PixelRect toPixels(const Rect& r, float s) { return {px(r.x * s), px(r.y * s), px(r.w * s), px(r.h * s)}; }

Rect toLogical(const PixelRect& r, float s) {
    return {static_cast<float>(r.x) / s, static_cast<float>(r.y) / s, static_cast<float>(r.w) / s,
            static_cast<float>(r.h) / s};
}

}  // namespace

void SceneDrawer::placeDead(const SceneObject& object, const Frame& frame, const DrawContext& context) {
    if (const Picture* p = object.picture(); p && p->deadWhenHidden) {
        pending_.push_back({&object, Placed{boxOf(object, context.scale, frame.shiftY), frame.clip}, true});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) placeDead(object.childAt(i), frame, context);
}

PixelRect SceneDrawer::lunged(const SceneObject& object, PixelRect box, const DrawContext& context) const {
    const Animator* a = object.animator();
    if (!a || a->kind != AnimationKind::Lunge) return box;
    auto it = anims_.find(&object);
    if (it == anims_.end() || it->second.shown < 0 || it->second.shown >= kLungeSeconds) return box;
    const auto u = static_cast<float>(it->second.shown / kLungeSeconds);
    const float zoom = kLungeFrom + (1 - kLungeFrom) * easeOutBack(u);
    // A new jolt thirty times a second, dying away with the zoom.
    const std::uint64_t h = mixBits(static_cast<std::uint64_t>(it->second.shown * 30) + 0x51ed27u);
    const float shake = kLungeShake * context.scale * (1 - u);
    const float dx = shake * (static_cast<float>(h % 201) / 100.0f - 1);
    const float dy = shake * (static_cast<float>((h >> 16) % 201) / 100.0f - 1);
    const float w = static_cast<float>(box.w) * zoom, hgt = static_cast<float>(box.h) * zoom;
    const float cx = static_cast<float>(box.x) + static_cast<float>(box.w) / 2 + dx;
    const float cy = static_cast<float>(box.y) + static_cast<float>(box.h) / 2 + dy;
    return {px(cx - w / 2), px(cy - hgt / 2), px(w), px(hgt)};
}

float SceneDrawer::flash(const SceneObject& object) const {
    const Animator* a = object.animator();
    if (!a || a->kind != AnimationKind::Lunge) return 0;
    auto it = anims_.find(&object);
    if (it == anims_.end() || it->second.shown < 0) return 0;
    const double t = it->second.shown;
    if (!reducedFlashing_) return t < kFlashSeconds ? static_cast<float>(0.9 * (1 - t / kFlashSeconds)) : 0.0f;
    // A soft swell that comes up and dies away, never a jump in brightness.
    constexpr double kRise = 0.1, kPeak = 0.3;
    if (t < kRise) return static_cast<float>(kPeak * t / kRise);
    if (t < kCalmFlashSeconds) return static_cast<float>(kPeak * (1 - (t - kRise) / (kCalmFlashSeconds - kRise)));
    return 0;
}

void SceneDrawer::emitFlash(const SceneObject& object, const Placed& where, std::vector<DrawItem>& out) const {
    const float f = flash(object);
    if (f <= 0) return;
    pushFill(out, partId(&object, kFlash), where.box, scaleColor(kFlashColor, 1, f), where.clip);
}

void SceneDrawer::emitMark(const SceneObject& object, const Placed& where, const DrawContext& context,
                           std::vector<DrawItem>& out) const {
    const Button* b = object.button();
    if (!b || !b->marked || !b->marked()) return;
    const PixelRect& r = where.box;
    const int t = std::max(2, px(5 * context.scale));
    pushFill(out, partId(&object, kMarkFill), r, kMarkFillColor, where.clip);
    pushFill(out, partId(&object, kMarkTop), {r.x, r.y, r.w, t}, kMarkColor, where.clip);
    pushFill(out, partId(&object, kMarkBottom), {r.x, r.y + r.h - t, r.w, t}, kMarkColor, where.clip);
    pushFill(out, partId(&object, kMarkLeft), {r.x, r.y + t, t, r.h - 2 * t}, kMarkColor, where.clip);
    pushFill(out, partId(&object, kMarkRight), {r.x + r.w - t, r.y + t, t, r.h - 2 * t}, kMarkColor, where.clip);
}

void SceneDrawer::emitScrolling(const SceneObject& object, const Placed& where, const DrawContext& context,
                                RasterSource& textures, std::vector<DrawItem>& out, TextNotes& notes) {
    const Text* text = object.text();
    std::vector<ShownText> shown;
    textsOf(object, context.rasterScale, textures, shown);
    if (!text || shown.empty() || text->color.a <= 0) return;
    auto tex = textures.text(shown.front().key, shown.front().boxWidth);
    if (!tex) return;
    const float s = context.scale, rs = context.rasterScale, f = s / rs;
    const Rect r = object.screenRect();
    const PixelRect& box = where.box;

    ScrollView view;
    view.text = &object;
    view.box = {static_cast<float>(box.x) / s, static_cast<float>(box.y) / s, r.w, r.h};
    view.content = static_cast<float>(tex->offsetY + tex->height) / rs;
    if (auto laid = textures.layout(shown.front().key); laid && !laid->lines.empty() && laid->height > 0) {
        // The lines' own height, not the ink's, which a descender may carry a little further.
        view.content = static_cast<float>(laid->height) / rs;
        view.line = view.content / static_cast<float>(laid->lines.size());
    }
    // The window: whole lines of the box, as far as the box shows.
    const PixelRect window{box.x, box.y, box.w, std::min(box.h, px(view.window() * s))};
    const PixelRect visible = where.clip ? where.clip->intersect(window) : window;
    view.visible = visible.empty() ? Rect{} : toLogical(visible, s);
    const float offset = scrolls_.shown(view);
    view.offset = offset;

    const PixelRect dst{box.x + px(static_cast<float>(tex->offsetX) * f),
                        box.y + px(static_cast<float>(tex->offsetY) * f) - px(offset * s),
                        px(static_cast<float>(tex->width) * f), px(static_cast<float>(tex->height) * f)};
    if (pushTexture(out, partId(&object, 2), *tex, {0, 0, tex->width, tex->height}, dst, packColor(text->color),
                    visible) &&
        context.layout) {
        // It fits its box by scrolling: the box shows whole lines of it at a time.
        LayoutItem note;
        note.kind = LayoutItem::Kind::Text;
        note.text = text->text;
        note.box = view.box;
        note.measured = shown.front().measured;
        note.size = shown.front().size;
        note.scrolls = true;
        notes.emplace_back(out.size() - 1, std::move(note));
    }
    if (!view.overflows()) return;
    // The bar beside the box shows that there is more, and how much of it shows.
    pushFill(out, partId(&object, kScrollTrack), toPixels(view.track(), s), kTrackColor, where.clip);
    pushFill(out, partId(&object, kScrollThumb), toPixels(view.thumb(), s), kThumbColor, where.clip);
}

}  // namespace qm::present
