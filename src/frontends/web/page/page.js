// The page around the game: loads the pictures and fonts, starts the module, keeps the
// canvas at the window's size in device pixels, hands the game its input (pointer and
// touch, keys, gamepads), tells it when the page is hidden, asks for full screen on the
// first tap and for storage the browser keeps, and registers the service worker.
"use strict";

(() => {
    const params = new URLSearchParams(location.search);
    const headless = params.get("headless") === "1";
    const canvas = document.getElementById("qm-canvas");

    // The service worker caches every file of this build; browsers allow it only in a
    // secure context (HTTPS or localhost). It starts once the game runs, so its download
    // of everything does not hold up the first frame.
    const offline = (module) => {
        const notice = (key) => {
            const size = module.lengthBytesUTF8(key) + 1;
            const text = module._malloc(size);
            module.stringToUTF8(key, text, size);
            module._qm_page_notice(text);
            module._free(text);
        };
        if (headless) return;
        if ("serviceWorker" in navigator && window.isSecureContext) {
            const first = !navigator.serviceWorker.controller;
            navigator.serviceWorker.register("sw.js").then((registration) => {
                const worker = registration.installing;
                if (!first || !worker) return;
                worker.addEventListener("statechange", () => worker.state === "activated" && notice("ui.web.offline"));
            }).catch((error) => console.warn("offline play unavailable:", error));
        }
        // Browsers may delete a site's storage it does not keep on purpose (Safari after a
        // week away): ask, and tell the player once how to keep their progress.
        const standalone = matchMedia("(display-mode: standalone), (display-mode: fullscreen)").matches ||
                           navigator.standalone === true;
        if (navigator.storage && navigator.storage.persist) {
            navigator.storage.persist().then((kept) => {
                const told = "quillmarsh.page.keepProgressTold";
                try {
                    if (kept || standalone || localStorage.getItem(told)) return;
                    localStorage.setItem(told, "1");
                } catch (e) {
                    return;
                }
                notice("ui.web.keepProgress");
            }).catch(() => {});
        }
    };

    // The game asks for each picture as a scene needs it (js/canvas.js); once it runs, the
    // rest are fetched ahead, a few at a time, so a later scene finds them there. Loaded,
    // not decoded: the browser renders an SVG when it is drawn, at the size asked.
    const loadAhead = (images) => fetch("build.json").then((r) => r.json()).then((build) => {
        const urls = build.files.filter((f) => f.startsWith("assets/") && f.endsWith(".svg") && !images.has(f));
        const next = () => {
            const url = urls.shift();
            if (url === undefined) return Promise.resolve();
            if (images.has(url)) return next();
            return new Promise((done) => {
                const image = new Image();
                image.qmState = "loading";
                image.onload = () => { image.qmState = "ready"; done(); };
                image.onerror = () => { image.qmState = "failed"; console.warn("cannot load picture " + url); done(); };
                image.src = encodeURI(url);
                images.set(url, image);
            }).then(next);
        };
        return Promise.all([next(), next(), next(), next()]);
    }).catch(() => {});

    const fontsReady = Promise.all(
        ["400 16px 'QM Sans'", "700 16px 'QM Sans'", "400 16px 'QM Devanagari'", "700 16px 'QM Devanagari'",
         "400 16px 'QM CJK'", "700 16px 'QM CJK'"].map((font) => document.fonts.load(font).catch(() => [])));

    // The canvas in device pixels, so pictures and texts are made at the real output size.
    const fitCanvas = (module) => {
        const ratio = window.devicePixelRatio || 1;
        const width = canvas.clientWidth, height = canvas.clientHeight;
        const pixelWidth = Math.max(1, Math.round(width * ratio)), pixelHeight = Math.max(1, Math.round(height * ratio));
        if (canvas.width !== pixelWidth || canvas.height !== pixelHeight) {
            canvas.width = pixelWidth;
            canvas.height = pixelHeight;
        }
        if (module) module._qm_resized(width, height);
    };

    const wireInput = (module) => {
        const where = (event) => {
            const box = canvas.getBoundingClientRect();
            return [event.clientX - box.left, event.clientY - box.top];
        };
        // The mouse is pointer 0; each finger or pen a number of its own from 1 on.
        const pointerNumber = (event) => (event.pointerType === "mouse" ? 0 : (event.pointerId & 0x3fffffff) + 1);
        const gesture = () => module._qm_user_gesture();
        canvas.addEventListener("pointerdown", (event) => {
            if (event.pointerType === "mouse" && event.button !== 0) return;
            gesture();
            canvas.setPointerCapture(event.pointerId);
            canvas.focus({preventScroll: true});
            module._qm_pointer(0, ...where(event), pointerNumber(event));
            event.preventDefault();
        });
        canvas.addEventListener("pointermove", (event) => module._qm_pointer(1, ...where(event), pointerNumber(event)));
        const up = (event) => module._qm_pointer(2, ...where(event), pointerNumber(event));
        canvas.addEventListener("pointerup", up);
        canvas.addEventListener("pointercancel", up);
        canvas.addEventListener("contextmenu", (event) => event.preventDefault());

        const sendKey = (down, event) => {
            const code = event.code || "";
            const size = module.lengthBytesUTF8(code) + 1;
            const text = module._malloc(size);
            module.stringToUTF8(code, text, size);
            module._qm_key(down ? 1 : 0, text, event.repeat ? 1 : 0, event.shiftKey ? 1 : 0);
            module._free(text);
        };
        // Keys the page would otherwise use to scroll or move focus.
        const kept = new Set(["Space", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Tab", "Backspace", "F1"]);
        window.addEventListener("keydown", (event) => {
            if (event.ctrlKey || event.metaKey || event.altKey) return;
            gesture();
            sendKey(true, event);
            if (kept.has(event.code)) event.preventDefault();
        });
        window.addEventListener("keyup", (event) => sendKey(false, event));

        document.addEventListener("visibilitychange", () => module._qm_visibility(document.hidden ? 0 : 1));
        if (document.hidden) module._qm_visibility(0);
        window.addEventListener("resize", () => fitCanvas(module));
        fitCanvas(module);
    };

    // Gamepads are polled once per animation frame: a button on its press, the left stick
    // when it moves, a trigger once pressed past half way and again only after letting go.
    const padState = new Map();
    const pollPads = (module) => {
        const pads = navigator.getGamepads ? navigator.getGamepads() : [];
        for (const pad of pads) {
            if (!pad || pad.mapping !== "standard") continue;
            const last = padState.get(pad.index) || {buttons: [], stick: 0, triggers: [false, false]};
            pad.buttons.forEach((button, i) => {
                if (i === 6 || i === 7) return;
                if (button.pressed && !last.buttons[i]) module._qm_pad_button(i);
                last.buttons[i] = button.pressed;
            });
            [6, 7].forEach((i, t) => {
                const value = pad.buttons[i] ? pad.buttons[i].value : 0;
                if (!last.triggers[t] && value > 0.49) { last.triggers[t] = true; module._qm_pad_button(i); }
                else if (last.triggers[t] && value < 0.24) last.triggers[t] = false;
            });
            const stick = Math.abs(pad.axes[0] || 0) < 0.15 ? 0 : pad.axes[0];
            if (stick !== last.stick) { module._qm_pad_stick(stick); last.stick = stick; }
            padState.set(pad.index, last);
        }
        requestAnimationFrame(() => pollPads(module));
    };

    // The first tap on a phone asks for full screen and landscape where the browser allows.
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

    // Headless: one scripted run through the runner, its end line into #qm-result; nothing
    // is drawn, heard, stored or cached.
    if (headless) {
        const result = document.getElementById("qm-result");
        const address = params.get("script");
        const script = address === null ? Promise.resolve(null)
            : fetch(address).then((r) => (r.ok ? r.text() : Promise.reject(new Error("HTTP " + r.status))))
                .catch((error) => Promise.reject(new Error("cannot fetch the script: " + error.message)));
        script.then((text) => createQuillmarsh({
            qmHeadless: true,
            qmParamList: [...params.entries()],
            qmScript: text,
            print: (line) => console.log(line),
            printErr: (line) => console.warn(line),
        })).catch((error) => {
            result.textContent = "error: " + String(error && error.message || error);
        });
        return;
    }

    fitCanvas(null);
    // The module downloads and compiles while the fonts load; the game starts once they are there.
    const images = new Map();
    const ready = fontsReady;
    const settings = {
        canvas: canvas,
        qmImages: images,
        qmHeadless: headless,
        qmParams: params,
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        preRun: [() => {
            settings.addRunDependency("qm-fonts");
            ready.then(() => settings.removeRunDependency("qm-fonts"));
        }],
    };
    createQuillmarsh(settings).then((module) => {
        wireInput(module);
        pollPads(module);
        // For the browser tests and the console: what is shown, and a scene started by name.
        module.inspect = () => JSON.parse(module.UTF8ToString(module._qm_inspect()));
        module.frameStats = () => JSON.parse(module.UTF8ToString(module._qm_frame_stats()));
        module.layout = () => JSON.parse(module.UTF8ToString(module._qm_layout()));
        module.startScene = (name) => {
            const size = module.lengthBytesUTF8(name) + 1;
            const text = module._malloc(size);
            module.stringToUTF8(name, text, size);
            const started = module._qm_start_scene(text) === 1;
            module._free(text);
            return started;
        };
        window.quillmarsh = module;
        loadAhead(images).then(() => offline(module));
    }).catch((error) => {
        const text = document.getElementById("qm-message-text");
        text.textContent = String(error && error.message || error);
        document.getElementById("qm-message").classList.add("shown");
    });
})();
