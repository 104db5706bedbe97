/*
 * Flattens the scene tree into one list of tracked cues, then turns changes in their objects'
 * activity into play and stop records for the speakers. sceneStarted comes first, since it fills
 * the list the other calls read. update notes when each object became active, and card works out
 * its fade from that moment without changing anything, so it knows only what the last update saw.
 * The list holds bare pointers into the scene, so update must not run once that scene is gone.
 */
#include "present/Cues.h"

#include <algorithm>

namespace qm::present {

namespace {

template <class F>
void forEachObject(const SceneObject& o, F&& f) {
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) forEachObject(o.childAt(i), f);
}

}  // namespace

void CuePlayer::stopAll() {
    for (const Tracked& t : tracked_) {
        if (t.sounds) audio_.forget(t.id);
    }
}

void CuePlayer::sceneStarted(const SceneObject& root) {
    stopAll();
    tracked_.clear();
    forEachObject(root, [&](const SceneObject& o) {
        for (const Cue& cue : o.cues) {
            Tracked t;
            t.object = &o;
            t.cue = &cue;
            t.sounds = cue.kind != Cue::Kind::Card;
            // Ids keep counting across scenes, so a stop meant for an old cue can't reach a new
            // one.
            t.id = nextId_++;
            tracked_.push_back(t);
        }
    });
}

void CuePlayer::start(Tracked& t, double gameTime) {
    const Cue& cue = *t.cue;
    if (!cue.clip.valid()) return;  // a missing sound plays nothing
    PlayRecord r;
    r.kind = cue.kind == Cue::Kind::Loop ? PlayKind::Play : PlayKind::OneShot;
    r.clip = cue.clip.path;
    r.source = cue.clip.source;
    r.playerId = t.id;
    r.heard = true;
    r.loop = cue.kind == Cue::Kind::Loop;
    r.time = gameTime;
    r.length = cue.clip.length;
    audio_.play(r, cue.bus);
    if (heard_) heard_(cue.clip.path);
}

void CuePlayer::update(double gameTime) {
    for (Tracked& t : tracked_) {
        const bool active = t.object->activeInHierarchy();
        // Only the change from inactive to active restarts the clock, so an object hidden and
        // shown again plays its sound again.
        if (active && !t.active) {
            t.shownAt = gameTime;
            t.played = false;
        }
        t.active = active;
        switch (t.cue->kind) {
        case Cue::Kind::Card: break;
        case Cue::Kind::Sound:
            // Shown at 10 with a delay of 2, it plays at the first update from 12 on; if hidden at
            // that update, it stays silent.
            if (active && !t.played && gameTime >= t.shownAt + t.cue->delay) {
                t.played = true;
                start(t, gameTime);
            }
            break;
        case Cue::Kind::Loop: {
            // A loop without a condition is wanted whenever its object is active.
            const bool wanted = active && (!t.cue->holds || t.cue->holds());
            if (wanted && !t.looping) {
                t.looping = true;
                start(t, gameTime);
            } else if (!wanted && t.looping) {
                t.looping = false;
                PlayRecord stop;
                stop.kind = PlayKind::Stop;
                stop.clip = t.cue->clip.path;
                stop.playerId = t.id;
                stop.time = gameTime;
                audio_.play(stop, t.cue->bus);
            }
            break;
        }
        }
    }
}

std::optional<CardView> CuePlayer::card(double gameTime) const {
    const Tracked* latest = nullptr;
    for (const Tracked& t : tracked_) {
        if (t.cue->kind != Cue::Kind::Card || !t.active) continue;
        const double age = gameTime - t.shownAt;
        if (age < 0 || age >= kCardIn + kCardHold + kCardOut) continue;
        // On a tie the card later in tree order wins.
        if (!latest || t.shownAt >= latest->shownAt) latest = &t;
    }
    if (!latest) return std::nullopt;
    const double age = gameTime - latest->shownAt;
    // Ages 0.3 and 3.4 both give 0.5: 0.3 / 0.6 fading in, 1 - 0.6 / 1.2 fading out.
    double alpha = 1;
    if (age < kCardIn) alpha = age / kCardIn;
    else if (age >= kCardIn + kCardHold) alpha = 1 - (age - kCardIn - kCardHold) / kCardOut;
    return CardView{latest->cue->textKey, static_cast<float>(std::clamp(alpha, 0.0, 1.0))};
}

std::vector<std::string> CuePlayer::clips() const {
    std::vector<std::string> out;
    for (const Tracked& t : tracked_) {
        const AudioClip& c = t.cue->clip;
        if (c.valid() && std::find(out.begin(), out.end(), c.path) == out.end()) out.push_back(c.path);
    }
    return out;
}

}  // namespace qm::present
