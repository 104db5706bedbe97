// The browser's side of WebAudioOut.cpp: one AudioContext, a gain per bus (effects, music)
// under a master gain, decoded clips by address, and each player's voices.
// Browsers start an AudioContext only from a user's gesture: the page calls
// Module.qmResumeAudio() inside every tap and key handler until it runs.

mergeInto(LibraryManager.library, {
    // The library's objects are written out as text, so the Maps are made when the module starts.
    $QMA__postset: "QMA.clips = new Map(); QMA.voices = new Map(); QMA.mainWanted = new Map();",
    $QMA: {
        context: null,
        master: null,
        buses: [],           // [effects, music]
        volumes: [1, 1, 1],  // master, music, effects until the context exists
        clips: null,         // address -> Promise of an AudioBuffer (null when it cannot be decoded)
        voices: null,        // player -> Set of {source, gain, main}
        mainWanted: null,    // player -> the token of its latest main voice
        paused: false,

        start: function() {
            if (QMA.context) return QMA.context;
            const Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return null;
            QMA.context = new Context({latencyHint: "interactive"});
            QMA.master = QMA.context.createGain();
            QMA.master.connect(QMA.context.destination);
            QMA.buses = [QMA.context.createGain(), QMA.context.createGain()];
            for (const bus of QMA.buses) bus.connect(QMA.master);
            QMA.apply();
            for (const url of QMA.clips.keys()) QMA.clips.set(url, QMA.decode(url));
            return QMA.context;
        },
        apply: function() {
            if (!QMA.context) return;
            const [master, music, effects] = QMA.volumes;
            QMA.master.gain.value = master;
            QMA.buses[0].gain.value = effects;
            QMA.buses[1].gain.value = music;
        },
        decode: function(url) {
            if (!QMA.context) return null;
            return fetch(url).then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(r.status))))
                .then((bytes) => QMA.context.decodeAudioData(bytes))
                .catch((error) => {
                    console.warn("cannot play sound " + url + ": " + error);
                    return null;
                });
        },
        clip: function(url) {
            if (!QMA.clips.has(url) || QMA.clips.get(url) === null) QMA.clips.set(url, QMA.decode(url));
            return QMA.clips.get(url);
        },
        stopVoices: function(player, onlyMain) {
            const set = QMA.voices.get(player);
            if (!set) return;
            for (const voice of [...set]) {
                if (onlyMain && !voice.main) continue;
                try { voice.source.stop(); } catch (e) {}
                set.delete(voice);
            }
        },
    },

    qm_audio_play__deps: ["$QMA"],
    qm_audio_play: function(kind, player, url, bus, volume, loop) {
        if (kind === 2) {
            QMA.stopVoices(player, false);
            QMA.mainWanted.delete(player);
            return;
        }
        const address = UTF8ToString(url);
        if (kind === 1) QMA.stopVoices(player, true);
        if (!QMA.start()) return;
        const token = {};  // a main voice asked for again before its clip decoded replaces this one
        if (kind === 1) QMA.mainWanted.set(player, token);
        const pending = QMA.clip(address);
        if (!pending) return;
        pending.then((buffer) => {
            if (!buffer || (kind === 1 && QMA.mainWanted.get(player) !== token)) return;
            const source = QMA.context.createBufferSource();
            source.buffer = buffer;
            source.loop = loop !== 0;
            const gain = QMA.context.createGain();
            gain.gain.value = volume;
            source.connect(gain);
            gain.connect(QMA.buses[bus]);
            const voice = {source: source, gain: gain, main: kind === 1};
            if (!QMA.voices.has(player)) QMA.voices.set(player, new Set());
            QMA.voices.get(player).add(voice);
            source.onended = () => {
                const set = QMA.voices.get(player);
                if (set) set.delete(voice);
            };
            source.start();
        });
    },

    qm_audio_forget__deps: ["$QMA"],
    qm_audio_forget: function(player) {
        QMA.stopVoices(player, false);
        QMA.voices.delete(player);
        QMA.mainWanted.delete(player);
    },

    qm_audio_volumes__deps: ["$QMA"],
    qm_audio_volumes: function(master, music, effects) {
        QMA.volumes = [master, music, effects];
        QMA.apply();
    },

    qm_audio_paused__deps: ["$QMA"],
    qm_audio_paused: function(paused) {
        QMA.paused = paused !== 0;
        if (!QMA.context) return;
        if (QMA.paused) QMA.context.suspend().catch(() => {});
        else QMA.context.resume().catch(() => {});
    },

    qm_audio_keep__deps: ["$QMA"],
    qm_audio_keep: function(urls) {
        const wanted = new Set(UTF8ToString(urls).split("\n").filter((u) => u));
        for (const url of [...QMA.clips.keys()]) {
            if (!wanted.has(url)) QMA.clips.delete(url);  // a sounding voice keeps its own buffer
        }
        for (const url of wanted) if (!QMA.clips.has(url)) QMA.clips.set(url, QMA.decode(url));
    },

    // Called by the page inside a tap or key handler: browsers start sound only there.
    qm_audio_resume__deps: ["$QMA"],
    qm_audio_resume: function() {
        const context = QMA.start();
        if (context && context.state !== "running" && !QMA.paused) context.resume().catch(() => {});
    },
});
