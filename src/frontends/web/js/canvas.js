// The browser's side of CanvasBackend.cpp: pictures rasterised from the SVG images
// (Module.qmImages, by address: loaded when first asked for, or ahead by the page), texts
// laid out and drawn with canvas, and the frame drawn on the page's canvas over a
// flattened base. An image's qmState is "loading", "ready" or "failed".
// Rasters are canvases kept here by handle; the game hands out and returns handles only.

mergeInto(LibraryManager.library, {
    // The library's objects are written out as text, so the Map is made when the module starts.
    $QM__postset: "QM.rasters = new Map();",
    $QM: {
        rasters: null,        // handle -> {canvas (a bitmap), tints: Map(rgb -> canvas)}, made by the postset
        nextHandle: 1,
        jobs: [],             // picture requests not yet rasterised, in order
        base: null,           // the flattened static items
        fonts: "\"QM Sans\", \"QM Devanagari\", \"QM CJK\", sans-serif",
        measure: null,        // a small canvas for measuring
        segmenter: null,

        makeCanvas: function(width, height) {
            if (typeof OffscreenCanvas !== "undefined") return new OffscreenCanvas(width, height);
            const canvas = document.createElement("canvas");
            canvas.width = width;
            canvas.height = height;
            return canvas;
        },
        // Keeps a finished raster; an offscreen canvas becomes an ImageBitmap, the form a
        // browser draws fastest, and its canvas goes.
        image: function(url) {
            if (!Module.qmImages) Module.qmImages = new Map();
            let image = Module.qmImages.get(url);
            if (!image) {
                image = new Image();
                image.qmState = "loading";
                image.onload = () => { image.qmState = "ready"; };
                image.onerror = () => { image.qmState = "failed"; };
                image.src = encodeURI(url);
                Module.qmImages.set(url, image);
            }
            return image;
        },
        loading: function(job) { return QM.image(job.url).qmState === "loading"; },
        keep: function(canvas) {
            const handle = QM.nextHandle++;
            const bitmap = canvas.transferToImageBitmap ? canvas.transferToImageBitmap() : canvas;
            QM.rasters.set(handle, {canvas: bitmap, tints: new Map()});
            return handle;
        },
        text: function(pointer, length) {
            return new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + length));
        },
        font: function(pixelSize, bold) {
            return (bold ? "700 " : "400 ") + Math.max(1, pixelSize) + "px " + QM.fonts;
        },
        context: function() {
            if (!QM.measure) QM.measure = QM.makeCanvas(8, 8).getContext("2d");
            return QM.measure;
        },
        // Line breaks: at the word boundaries Intl.Segmenter finds (Chinese words included),
        // inside a word only when the word alone is wider than the line.
        breakLines: function(ctx, text, wrapWidth) {
            const lines = [];  // [start, end) in UTF-16 units, without the line break itself
            let at = 0;
            for (const paragraph of text.split("\n")) {
                const start = at;
                at += paragraph.length + 1;
                if (wrapWidth <= 0 || ctx.measureText(paragraph).width <= wrapWidth) {
                    lines.push([start, start + paragraph.length]);
                    continue;
                }
                if (!QM.segmenter) QM.segmenter = new Intl.Segmenter(undefined, {granularity: "word"});
                let lineStart = start, lineEnd = start;  // the line so far, trailing spaces excluded
                const fits = (from, to) => ctx.measureText(text.slice(from, to).trimEnd()).width <= wrapWidth;
                for (const piece of QM.segmenter.segment(paragraph)) {
                    const from = start + piece.index, to = from + piece.segment.length;
                    if (fits(lineStart, to)) { lineEnd = to; continue; }
                    if (lineEnd > lineStart && text.slice(lineStart, lineEnd).trim() !== "") {
                        lines.push([lineStart, lineEnd]);
                        lineStart = lineEnd = from;
                        if (piece.segment.trim() === "") { lineStart = lineEnd = to; continue; }
                        if (fits(lineStart, to)) { lineEnd = to; continue; }
                    }
                    // A word wider than the line: broken between its characters.
                    const graphemes = new Intl.Segmenter(undefined, {granularity: "grapheme"});
                    for (const g of graphemes.segment(text.slice(from, to))) {
                        const gTo = from + g.index + g.segment.length;
                        if (fits(lineStart, gTo) || lineEnd === lineStart) { lineEnd = gTo; continue; }
                        lines.push([lineStart, lineEnd]);
                        lineStart = from + g.index;
                        lineEnd = gTo;
                    }
                }
                lines.push([lineStart, lineEnd]);
            }
            return lines;
        },
        // The laid-out text: its lines with their place, the logical box and the ink box.
        layOut: function(text, pixelSize, wrapWidth, align, bold) {
            const ctx = QM.context();
            ctx.font = QM.font(pixelSize, bold);
            const probe = ctx.measureText("Hg");
            const ascent = Math.ceil(probe.fontBoundingBoxAscent), descent = Math.ceil(probe.fontBoundingBoxDescent);
            const lineHeight = ascent + descent;
            const lines = QM.breakLines(ctx, text, wrapWidth).map(([from, to]) => {
                const shown = text.slice(from, to).replace(/\s+$/, "");
                return {from: from, to: to, shown: shown, metrics: ctx.measureText(shown)};
            });
            const widest = Math.max(0, ...lines.map((l) => l.metrics.width));
            const area = wrapWidth > 0 ? wrapWidth : widest;
            let x0 = Infinity, y0 = 0, x1 = -Infinity, y1 = lines.length * lineHeight;
            lines.forEach((line, i) => {
                const w = line.metrics.width;
                line.x = align === 1 ? (area - w) / 2 : align === 2 ? area - w : 0;  // TextAlign: Left, Center, Right
                line.baseline = i * lineHeight + ascent;
                x0 = Math.min(x0, line.x, line.x - line.metrics.actualBoundingBoxLeft);
                x1 = Math.max(x1, line.x + w, line.x + line.metrics.actualBoundingBoxRight);
                y0 = Math.min(y0, line.baseline - line.metrics.actualBoundingBoxAscent);
                y1 = Math.max(y1, line.baseline + line.metrics.actualBoundingBoxDescent);
            });
            if (!lines.length) x0 = x1 = 0;
            return {ctxFont: ctx.font, lines: lines, width: Math.ceil(widest), height: lines.length * lineHeight,
                    x0: Math.floor(x0), y0: Math.floor(y0), x1: Math.ceil(x1), y1: Math.ceil(y1)};
        },
        // The raster tinted by an RGB colour (white needs none), made once per colour.
        tinted: function(raster, rgb) {
            if (rgb === 0xffffff) return raster.canvas;
            let tint = raster.tints.get(rgb);
            if (tint) {
                raster.tints.delete(rgb);  // kept in the order last used
                raster.tints.set(rgb, tint);
            } else {
                // A colour that changes every frame (a fade through colours) keeps a few only.
                if (raster.tints.size >= 4) raster.tints.delete(raster.tints.keys().next().value);
                const source = raster.canvas;
                tint = QM.makeCanvas(source.width, source.height);
                const ctx = tint.getContext("2d");
                ctx.drawImage(source, 0, 0);
                ctx.globalCompositeOperation = "multiply";
                ctx.fillStyle = "#" + rgb.toString(16).padStart(6, "0");
                ctx.fillRect(0, 0, source.width, source.height);
                ctx.globalCompositeOperation = "destination-in";
                ctx.drawImage(source, 0, 0);
                raster.tints.set(rgb, tint);
            }
            return tint;
        },
        // Writes the layout's size and its lines' byte starts and lengths; returns the lines.
        report: function(text, laid, out, maxLines) {
            const encoder = new TextEncoder();
            const bytes = (from, to) => encoder.encode(text.slice(from, to)).length;
            const count = Math.min(laid.lines.length, maxLines);
            const result = [laid.width, laid.height];
            for (let i = 0; i < count; i++) {
                const line = laid.lines[i];
                result.push(bytes(0, line.from), bytes(line.from, line.to));
            }
            HEAP32.set(result, out >> 2);
            return count;
        },
        drawItem: function(ctx, items, i) {
            const f = items.subarray(i * 12, i * 12 + 12);  // kind raster sx sy sw sh dx dy dw dh color opaque
            const color = f[10] >>> 0, alpha = (color >>> 24) / 255, rgb = color & 0xffffff;
            if (f[0] === 1) {
                ctx.globalAlpha = 1;
                ctx.fillStyle = "rgba(" + (rgb >>> 16) + "," + ((rgb >>> 8) & 255) + "," + (rgb & 255) + "," + alpha + ")";
                ctx.fillRect(f[6], f[7], f[8], f[9]);
                return;
            }
            const raster = QM.rasters.get(f[1] >>> 0);
            if (!raster || f[4] <= 0 || f[5] <= 0 || alpha <= 0) return;
            ctx.globalAlpha = alpha;
            ctx.drawImage(QM.tinted(raster, rgb), f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]);
        },
    },

    qm_picture_request__deps: ["$QM"],
    qm_picture_request: function(ticket, url, width, height) {
        const job = {ticket: ticket, url: UTF8ToString(url), width: width, height: height};
        QM.image(job.url);
        QM.jobs.push(job);
    },

    // Requests whose image is there (or failed): those the next calls can finish.
    qm_pictures_ready__deps: ["$QM"],
    qm_pictures_ready: function() { return QM.jobs.filter((job) => !QM.loading(job)).length; },
    // Requests still waiting for their image to arrive.
    qm_pictures_waiting__deps: ["$QM"],
    qm_pictures_waiting: function() { return QM.jobs.filter(QM.loading).length; },

    qm_picture_next__deps: ["$QM"],
    qm_picture_next: function(deadline, atLeastOne, out) {
        if (!atLeastOne && performance.now() > deadline) return 0;
        const index = QM.jobs.findIndex((job) => !QM.loading(job));
        if (index < 0) return 0;
        const job = QM.jobs.splice(index, 1)[0];
        const image = QM.image(job.url);
        const result = [job.ticket, 0, 0, 0, 0, 0];
        if (image.qmState === "ready" && image.naturalWidth > 0) {
            const canvas = QM.makeCanvas(job.width, job.height);
            const ctx = canvas.getContext("2d", {willReadFrequently: true});
            // The browser renders the SVG at this exact size: crisp at any scale.
            ctx.drawImage(image, 0, 0, job.width, job.height);
            const pixels = ctx.getImageData(0, 0, job.width, job.height).data;
            let opaque = 1;
            for (let p = 3; p < pixels.length; p += 4) {
                if (pixels[p] !== 255) { opaque = 0; break; }
            }
            result[1] = 1;
            result[2] = QM.keep(canvas);
            result[3] = opaque;
            result[4] = job.width;
            result[5] = job.height;
        }
        HEAP32.set(result, out >> 2);
        return 1;
    },

    qm_raster_release__deps: ["$QM"],
    qm_raster_release: function(handle) {
        const raster = QM.rasters.get(handle >>> 0);
        if (raster && raster.canvas.close) raster.canvas.close();  // an ImageBitmap's pixels go now
        QM.rasters.delete(handle >>> 0);
    },

    qm_text_layout__deps: ["$QM"],
    qm_text_layout: function(pointer, length, pixelSize, wrapWidth, align, bold, out, maxLines) {
        const text = QM.text(pointer, length);
        return QM.report(text, QM.layOut(text, pixelSize, wrapWidth, align, bold), out, maxLines);
    },

    qm_text_render__deps: ["$QM"],
    qm_text_render: function(pointer, length, pixelSize, wrapWidth, align, bold, boxWidth, out, layout, maxLines) {
        const text = QM.text(pointer, length);
        const laid = QM.layOut(text, pixelSize, wrapWidth, align, bold);
        HEAP32[(layout >> 2) + 2 + 2 * maxLines] = QM.report(text, laid, layout, maxLines);
        const width = laid.x1 - laid.x0, height = laid.y1 - laid.y0;
        if (width <= 0 || height <= 0 || laid.lines.every((l) => l.shown === "")) return 0;
        // Without a wrap width the lines are aligned in their own width; align them in the box.
        let shift = 0;
        if (wrapWidth <= 0 && boxWidth > 0) {
            if (align === 1) shift = Math.trunc((boxWidth - laid.width) / 2);
            if (align === 2) shift = boxWidth - laid.width;
        }
        const canvas = QM.makeCanvas(width, height);
        const ctx = canvas.getContext("2d");
        ctx.font = laid.ctxFont;
        ctx.fillStyle = "#ffffff";
        ctx.textBaseline = "alphabetic";
        for (const line of laid.lines) ctx.fillText(line.shown, line.x - laid.x0, line.baseline - laid.y0);
        HEAP32.set([width, height, laid.x0 + shift, laid.y0], out >> 2);
        return QM.keep(canvas);
    },

    qm_canvas_size: function(out) {
        const canvas = Module.canvas;
        HEAP32.set([canvas.width, canvas.height], out >> 2);
    },

    qm_canvas_draw__deps: ["$QM"],
    qm_canvas_draw: function(itemsPtr, count, basePtr, baseCount, directPtr, directCount, useBase, rebuild,
                             dirtyPtr, dirtyCount, bx, by, bw, bh, vx, vy, vw, vh, show) {
        const items = HEAP32.subarray(itemsPtr >> 2, (itemsPtr >> 2) + count * 12);
        const base = HEAP32.subarray(basePtr >> 2, (basePtr >> 2) + baseCount);
        const direct = HEAP32.subarray(directPtr >> 2, (directPtr >> 2) + directCount);
        const dirty = HEAP32.subarray(dirtyPtr >> 2, (dirtyPtr >> 2) + dirtyCount * 4);
        let flags = 0;
        // The base's canvas lies at (bx, by) in the viewport, bw x bh of it in use; it only
        // grows, so a panorama and a still screen share one.
        if (useBase && rebuild) {
            if (!QM.base || QM.base.width < bw || QM.base.height < bh) {
                QM.base = QM.makeCanvas(Math.max(bw, QM.base ? QM.base.width : 0),
                                        Math.max(bh, QM.base ? QM.base.height : 0));
            }
            QM.baseW = bw;
            QM.baseH = bh;
        }
        const baseReady = QM.base && QM.baseW === bw && QM.baseH === bh;
        if (useBase && baseReady && (rebuild || dirtyCount > 0)) {
            const ctx = QM.base.getContext("2d");
            ctx.globalAlpha = 1;
            ctx.fillStyle = "#000";
            const parts = rebuild ? [[0, 0, bw, bh]] : [];
            for (let d = 0; !rebuild && d < dirtyCount; d++) parts.push(dirty.subarray(4 * d, 4 * d + 4));
            for (const part of parts) {
                ctx.save();
                ctx.beginPath();
                ctx.rect(part[0], part[1], part[2], part[3]);
                ctx.clip();
                ctx.fillRect(part[0], part[1], part[2], part[3]);
                ctx.translate(-bx, -by);
                for (const i of base) QM.drawItem(ctx, items, i);
                ctx.restore();
            }
            flags |= 1;
        }
        if (useBase && !baseReady) flags |= 2;
        const canvas = Module.canvas;
        const ctx = canvas.getContext("2d", {alpha: false});
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = "#000";
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        ctx.save();
        ctx.beginPath();
        ctx.rect(vx, vy, vw, vh);
        ctx.clip();
        ctx.translate(vx, vy);
        if (useBase && baseReady) {
            ctx.drawImage(QM.base, 0, 0, bw, bh, bx, by, bw, bh);
            for (const i of direct) QM.drawItem(ctx, items, i);
        } else if (useBase) {
            for (let i = 0; i < count; i++) QM.drawItem(ctx, items, i);
        } else {
            for (const i of direct) QM.drawItem(ctx, items, i);
        }
        ctx.restore();
        return flags;
    },

    // The brightness: the canvas is shown through an SVG filter whose three channels follow
    // c^exponent, in sRGB values as the desktop's table does (filters default to linear light).
    qm_canvas_gamma: function(exponent) {
        const canvas = Module.canvas;
        if (!canvas) return;
        if (!(exponent > 0) || exponent === 1) {
            canvas.style.filter = "";
            return;
        }
        const ns = "http://www.w3.org/2000/svg";
        let filter = document.getElementById("qm-gamma");
        if (!filter) {
            const svg = document.createElementNS(ns, "svg");
            svg.setAttribute("width", "0");
            svg.setAttribute("height", "0");
            svg.setAttribute("aria-hidden", "true");
            svg.style.position = "absolute";
            filter = document.createElementNS(ns, "filter");
            filter.id = "qm-gamma";
            filter.setAttribute("color-interpolation-filters", "sRGB");
            const transfer = document.createElementNS(ns, "feComponentTransfer");
            for (const channel of ["feFuncR", "feFuncG", "feFuncB"]) {
                const f = document.createElementNS(ns, channel);
                f.setAttribute("type", "gamma");
                f.setAttribute("amplitude", "1");
                f.setAttribute("offset", "0");
                transfer.appendChild(f);
            }
            filter.appendChild(transfer);
            svg.appendChild(filter);
            document.body.appendChild(svg);
        }
        for (const f of filter.firstChild.childNodes) f.setAttribute("exponent", String(exponent));
        canvas.style.filter = "url(#qm-gamma)";
    },
});
