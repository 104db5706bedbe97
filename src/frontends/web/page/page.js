// The page around the game: starts the module, keeps the canvas at the window's size,
// tells the game when the page is hidden, asks for full screen on the first tap and for
// storage that the browser keeps, and registers the service worker for offline play.
"use strict";

(() => {
    const params = new URLSearchParams(location.search);
    const headless = params.get("headless") === "1";
    const canvas = document.getElementById("qm-canvas");

    // The service worker caches every file of this build; browsers allow it only in a
    // secure context (HTTPS or localhost).
    if ("serviceWorker" in navigator && window.isSecureContext && !headless) {
        navigator.serviceWorker.register("sw.js").catch((error) => console.warn("offline play unavailable:", error));
    }
    if (navigator.storage && navigator.storage.persist && !headless) {
        navigator.storage.persist().catch(() => {});
    }

    // The first tap asks for full screen and landscape where the browser allows either.
    const firstTap = () => {
        window.removeEventListener("pointerdown", firstTap, true);
        const root = document.documentElement;
        if (headless || !root.requestFullscreen || document.fullscreenElement) return;
        if (!matchMedia("(pointer: coarse)").matches) return;
        root.requestFullscreen({navigationUI: "hide"})
            .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
            .catch(() => {});
    };
    window.addEventListener("pointerdown", firstTap, true);

    const fontsReady = Promise.all(
        ["400 16px 'QM Sans'", "700 16px 'QM Sans'", "400 16px 'QM Devanagari'", "400 16px 'QM CJK'"].map((font) =>
            document.fonts.load(font).catch(() => [])));

    fontsReady.then(() => createQuillmarsh({
        canvas: canvas,
        qmHeadless: headless,
        qmParams: params,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
    })).then((module) => {
        window.quillmarsh = module;
        document.addEventListener("visibilitychange", () => module._qm_visibility(document.hidden ? 0 : 1));
        if (document.hidden) module._qm_visibility(0);
    }).catch((error) => {
        const text = document.getElementById("qm-message-text");
        text.textContent = String(error && error.message || error);
        document.getElementById("qm-message").classList.add("shown");
    });
})();
