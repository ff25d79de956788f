// The page's glue: draws the window's layout (layout.json, exported by the window itself) as
// ordinary HTML controls, keeps them in step with the form of the C++ core (core.js, the image
// layer compiled to WebAssembly) and gives the browser's file pickers and message boxes to the
// form's commands. Everything that decides anything (values, codec, held values, visibility
// rules, messages and every other word the page shows) comes from the core.
"use strict";

// The core's words (form_texts_json), once the core is bound.
let texts = null;

// ---- The core -------------------------------------------------------------------------------

function bindCore(module) {
    const fn = (name, result, args) => module.cwrap(name, result, args);
    const text = (name, args = []) => fn(name, "string", args);
    return {
        table: JSON.parse(text("form_table_json")()),
        reset: fn("form_reset", null, []),
        values: () => JSON.parse(text("form_values_json")()),
        setIndex: fn("form_set_index", "number", ["number", "number"]),
        setText: fn("form_set_text", "number", ["number", "string"]),
        setChecked: fn("form_set_checked", "number", ["number", "number"]),
        encode() {
            fn("form_encode", null, [])();
            const at = fn("form_image", "number", [])();
            return module.HEAPU8.slice(at, at + 256);
        },
        decode(bytes) {
            const at = fn("form_image", "number", [])();
            module.HEAPU8.set(bytes.subarray(0, 256), at);
            fn("form_decode", null, [])();
        },
        unheld: () => JSON.parse(text("form_unheld_json")()),
        texts: JSON.parse(text("form_texts_json")()),
        question: (proceed) => JSON.parse(text("form_question_json", ["number"])(proceed)),
        markClean: fn("form_mark_clean", null, []),
        holdsChanges: () => fn("form_holds_changes", "number", [])() === 1,
        rules: JSON.parse(text("form_rules_json")()),
        boxesShown: fn("form_boxes_shown", "number", ["number"]),
        dump: text("form_dump"),
        loadSettings(bytes) {
            const at = fn("form_settings_buffer", "number", ["number"])(bytes.length);
            module.HEAPU8.set(bytes, at);
            return text("form_load_settings", ["number"])(bytes.length);
        },
        loadFailed: text("form_load_failed", ["string", "string"]),
        shortFileReason: text("form_short_file_reason", ["number"]),
        settingsLimit: fn("form_settings_limit", "number", [])(),
        saveFailed: text("form_save_failed", ["string", "string"]),
        module,
    };
}

// ---- Drawing the layout ---------------------------------------------------------------------

// A caption without the window's keyboard mnemonics: "&Файл" reads "Файл", "&&" is "&".
const caption = (text) => (text ?? "").replace(/&(.)/g, "$1");

function place(element, w) {
    element.classList.add("w");
    Object.assign(element.style, {
        left: w.x + "px", top: w.y + "px", width: w.width + "px", height: w.height + "px",
    });
    if (w.hidden) element.hidden = true;
    if (w.name) element.dataset.name = w.name;
    if (w.accessibleName) element.setAttribute("aria-label", w.accessibleName);
    if (w.toolTip) element.title = w.toolTip;
    return element;
}

function named(element, w) {
    if (w.name) {
        element.id = w.name;
        element.name = w.name;
    }
    element.disabled = !w.enabled;
    return element;
}

// A page control or a tab widget: a row of tabs above the panels, one panel shown.
function makeTabs(w, className) {
    const box = place(document.createElement("div"), w);
    box.classList.add(className);
    const list = document.createElement("div");
    list.className = "tablist";
    list.setAttribute("role", "tablist");
    box.append(list);
    box.tabPanels = [];
    box.addPanel = (panel, text) => {
        const index = box.tabPanels.length;
        const tab = document.createElement("button");
        tab.type = "button";
        tab.textContent = caption(text);
        tab.setAttribute("role", "tab");
        tab.id = (panel.dataset.name || `${w.name}-${index}`) + "-tab";
        tab.setAttribute("aria-controls", panel.id);
        panel.setAttribute("role", "tabpanel");
        panel.setAttribute("aria-labelledby", tab.id);
        tab.addEventListener("click", () => box.select(index));
        tab.addEventListener("keydown", (event) => {
            const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
            if (step) {
                box.select((box.current + step + box.tabPanels.length) % box.tabPanels.length);
                list.children[box.current].focus();
            }
        });
        list.append(tab);
        box.tabPanels.push(panel);
        box.append(panel);
        box.select(box.current ?? 0);
    };
    box.select = (index) => {
        box.current = index;
        box.tabPanels.forEach((panel, i) => {
            panel.hidden = i !== index;
            list.children[i].setAttribute("aria-selected", String(i === index));
            list.children[i].tabIndex = i === index ? 0 : -1;
        });
    };
    return box;
}

function makeElement(w) {
    switch (w.kind) {
    case "pages": return makeTabs(w, "pages");
    case "tabs": return makeTabs(w, "tabs");
    case "page": case "tab": {
        const panel = place(document.createElement("div"), w);
        panel.classList.add("panel-page");
        panel.id = w.name || `panel-${w.id}`;
        return panel;
    }
    case "group": {
        const box = place(document.createElement("fieldset"), w);
        if (w.name) box.id = w.name;
        const legend = document.createElement("legend");
        legend.textContent = caption(w.text);
        box.append(legend);
        return box;
    }
    case "label": {
        const label = place(document.createElement("span"), w);
        if (w.name) label.id = w.name;
        label.textContent = caption(w.text);
        label.style.width = "auto";
        return label;
    }
    case "edit": {
        const edit = named(place(document.createElement("input"), w), w);
        edit.type = "text";
        edit.value = w.text;
        edit.autocomplete = "off";
        if (w.mask) edit.maxLength = 5;
        if (w.readOnly) edit.readOnly = true;
        return edit;
    }
    case "list": {
        const list = named(place(document.createElement("select"), w), w);
        for (const item of w.items) list.add(new Option(item));
        list.selectedIndex = w.index;
        return list;
    }
    case "check": {
        const label = place(document.createElement("label"), w);
        const box = named(document.createElement("input"), w);
        box.type = "checkbox";
        box.checked = w.checked;
        label.append(box, caption(w.text));
        label.style.width = "auto";
        return label;
    }
    case "button": {
        const button = named(place(document.createElement("button"), w), w);
        button.type = "button";
        button.textContent = caption(w.text);
        return button;
    }
    case "progress": {
        const bar = place(document.createElement("progress"), w);
        if (w.name) bar.id = w.name;
        bar.max = w.maximum - w.minimum;
        bar.value = w.value - w.minimum;
        return bar;
    }
    case "frame": {
        const frame = place(document.createElement("div"), w);
        frame.classList.add("frame");
        if (w.name) frame.id = w.name;
        return frame;
    }
    default: {
        const panel = place(document.createElement("div"), w);
        if (w.name) panel.id = w.name;
        return panel;
    }
    }
}

function drawLayout(layout, root) {
    root.style.width = layout.window.width + "px";
    root.style.height = layout.window.height + "px";
    root.style.fontSize = layout.window.fontPixels + "px";
    const elements = [];
    for (const w of layout.widgets) {
        const element = makeElement(w);
        elements[w.id] = element;
        const parent = w.parent < 0 ? root : elements[w.parent];
        if (w.kind === "page" || w.kind === "tab") parent.addPanel(element, w.text);
        else parent.append(element);
    }
}

// ---- Messages -------------------------------------------------------------------------------

// A modal message box; resolves to the index of the button pressed (Escape: `escape`).
function ask(title, text, buttons, escape = buttons.length - 1) {
    const dialog = document.getElementById("message-box");
    document.getElementById("message-title").textContent = title;
    document.getElementById("message-text").textContent = text;
    const row = document.getElementById("message-buttons");
    row.replaceChildren();
    return new Promise((resolve) => {
        buttons.forEach((caption, index) => {
            const button = document.createElement("button");
            button.type = "button";
            button.textContent = caption;
            button.addEventListener("click", () => { dialog.close(); resolve(index); });
            row.append(button);
        });
        dialog.oncancel = (event) => { event.preventDefault(); dialog.close(); resolve(escape); };
        dialog.showModal();
        row.children[escape].focus();
    });
}

const showDone = () => ask(texts.doneTitle, texts.done, [texts.ok]);
// Before the core is bound (it failed to load), the page's own title and "OK".
const showError = (message) => ask(texts?.title ?? document.title, message, [texts?.ok ?? "OK"]);

// ---- The form -------------------------------------------------------------------------------

function startForm(core, layout) {
    const root = document.getElementById("form");
    drawLayout(layout, root);
    const controls = core.table.map((row) => document.getElementById(row.name));
    const indexOf = new Map(core.table.map((row, i) => [row.name, i]));
    const byId = (name) => document.getElementById(name);
    // A box or list without an accessible name of the window's takes the captions around it,
    // from the control table: "Вход 1 › События 1 и 2 › … › Длительность 1".
    core.table.forEach((row, i) => {
        if (row.kind !== "check" && !controls[i].hasAttribute("aria-label"))
            controls[i].setAttribute("aria-label", row.path);
    });

    // The visibility rules of the core, by the name of the list or box that drives them.
    const visibility = new Map(core.rules.outputs.map((rule) => [rule.action, () => {
        const shown = core.boxesShown(byId(rule.action).selectedIndex) === 1;
        for (const box of rule.boxes) byId(box).hidden = !shown;
    }]));
    const enabling = new Map(core.rules.alarms.map((rule) => [rule.enable, () => {
        const enabled = byId(rule.enable).checked;
        for (const name of [rule.time, ...rule.days]) byId(name).disabled = !enabled;
    }]));

    let marksPending = false;
    const updateMarks = () => {
        marksPending = false;
        const unheld = new Map(core.unheld().map((value) => [value.index, value]));
        core.table.forEach((row, i) => {
            if (row.kind !== "edit") return;
            const value = unheld.get(i);
            controls[i].classList.toggle("held", Boolean(value));
            controls[i].title = value ? value.sentence : "";
            if (value) controls[i].setAttribute("aria-invalid", "true");
            else controls[i].removeAttribute("aria-invalid");
        });
    };
    const scheduleMarks = () => {
        if (!marksPending) { marksPending = true; queueMicrotask(updateMarks); }
    };

    // The controls show the core's form: after a decode or a settings file.
    const showForm = () => {
        core.values().forEach((value, i) => {
            const row = core.table[i];
            if (row.kind === "list") controls[i].selectedIndex = value;
            else if (row.kind === "check") controls[i].checked = value;
            else controls[i].value = value;
        });
        for (const apply of enabling.values()) apply();
        for (const apply of visibility.values()) apply();
        updateMarks();
    };

    // The form as it was last loaded, saved, read or written: leaving the page with other
    // values asks first, as closing the window does, so that no typed work is lost unnoticed.
    core.markClean();
    const markClean = () => core.markClean();
    const holdsChanges = () => core.holdsChanges();
    window.addEventListener("beforeunload", (event) => {
        if (!holdsChanges()) return;
        event.preventDefault();
        event.returnValue = "";
    });

    root.addEventListener("change", (event) => {
        const i = indexOf.get(event.target.id);
        if (i === undefined) return;
        const row = core.table[i];
        if (row.kind === "list") core.setIndex(i, event.target.selectedIndex);
        else if (row.kind === "check") core.setChecked(i, event.target.checked ? 1 : 0);
        else if (core.setText(i, event.target.value) !== 0) event.target.value = core.values()[i];
        visibility.get(row.name)?.();
        enabling.get(row.name)?.();
        scheduleMarks();
    });
    root.addEventListener("input", (event) => {
        const i = indexOf.get(event.target.id);
        if (i === undefined || core.table[i].kind !== "edit") return;
        // A time box takes only a time; until it holds one, the form keeps the last one.
        event.target.toggleAttribute("data-refused", core.setText(i, event.target.value) !== 0);
        scheduleMarks();
    });

    // The image of the form, after the question for values the device will not hold (before
    // a write, 0, or a save, 1); null when the operator cancels.
    const confirmedImage = async (proceed) => {
        const question = core.question(proceed);
        if (question && await ask(question.title, question.text, question.buttons) !== question.accept)
            return null;
        return core.encode();
    };

    const save = async () => {
        const image = await confirmedImage(1);
        if (!image) return;
        const blob = new Blob([image], { type: "application/octet-stream" });
        if (window.showSaveFilePicker) {
            let handle;
            try {
                handle = await window.showSaveFilePicker({
                    suggestedName: "config.cff",
                    types: [{ description: texts.configFiles, accept: { "application/octet-stream": [".cff"] } }],
                });
            } catch (error) {
                if (error.name === "AbortError") return;
                throw error;
            }
            try {
                const writable = await handle.createWritable();
                await writable.write(blob);
                await writable.close();
            } catch (error) {
                await showError(core.saveFailed(handle.name, error.message));
                return;
            }
        } else {
            const link = document.createElement("a");
            link.href = URL.createObjectURL(blob);
            link.download = "config.cff";
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 0);
        }
        markClean();
        await showDone();
    };

    const load = async (file) => {
        const settings = /\.json$/i.test(file.name);
        // A .cff is its first 256 bytes; a settings file is read whole, up to a limit.
        const bytes = new Uint8Array(await file.slice(0, settings ? core.settingsLimit + 1 : 256)
                                                .arrayBuffer());
        let reason = "";
        if (settings) {
            reason = core.loadSettings(bytes);
        } else if (bytes.length < 256) {
            reason = core.shortFileReason(bytes.length);
        } else {
            core.decode(bytes);
        }
        if (reason) {
            await showError(core.loadFailed(file.name, reason));
            return;
        }
        showForm();
        markClean();
        await showDone();
    };

    const fileInput = document.getElementById("file-input");
    fileInput.addEventListener("change", () => {
        const file = fileInput.files[0];
        fileInput.value = "";
        if (file) load(file).catch((error) => showError(error.message));
    });

    const commands = {
        Save: () => save().catch((error) => showError(error.message)),
        Load: () => fileInput.click(),
    };
    Object.assign(commands, linkCommands(core.module, { confirmedImage, showForm, markClean }));
    root.addEventListener("click", (event) => {
        const button = event.target.closest("button.w");
        if (button && commands[button.id]) commands[button.id]();
    });

    // The status line says how each device command ended: a screen reader reads it out.
    document.getElementById("LabelStat")?.setAttribute("role", "status");
    for (const apply of enabling.values()) apply();
    updateMarks();
    window.programmer = { core, showForm, load, save, holdsChanges };
}

// ---- The link -------------------------------------------------------------------------------

// The serial commands of the main page. The core's link does the work, over the port object
// of serial.js; the page asks the browser for the port, keeps the form locked while a command
// runs (Escape stops a read or a write) and shows the outcome the core words.
function linkCommands(module, { confirmedImage, showForm, markClean }) {
    const byId = (name) => document.getElementById(name);
    const note = serialAvailability();
    if (note) {
        const unavailable = () => setStatus(texts.portUnavailable, note);
        byId("Connect").title = note;
        return { Connect: unavailable };
    }
    const lock = byId("form-lock");
    const bar = byId("ProgressBar1");
    // The buttons that work only on an open port; Connect works only on a closed one.
    const linkBound = texts.linkBound;
    let port = null;
    let running = false;

    // While a command is suspended, this emscripten's ccall takes any other call for the
    // resumption of the suspended one and hands that one's result to it, leaving the command
    // unanswered; the stop goes to the export itself (cwrap gives it as it is: no arguments,
    // no result to convert). Nothing else calls the core while a command runs: the form is
    // locked.
    const stop = module.cwrap("link_stop", null, []);
    module.onLinkByte = () => { bar.value += 1; };
    module.onLinkReadBack = () => { bar.value = 0; };
    document.addEventListener("keydown", (event) => {
        if (running && event.key === "Escape") {
            event.preventDefault();
            stop();
        }
    });
    // Leaving the page in the middle of a write would leave the device half written.
    window.addEventListener("beforeunload", (event) => {
        if (running) event.preventDefault();
    });

    const setConnected = (connected) => {
        byId("Connect").disabled = connected;
        for (const name of linkBound) byId(name).disabled = !connected;
    };

    // One command of the core at a time; its outcome is a JSON object whose members say what
    // to show. `read` redraws the form from the core's before "Готово".
    const run = async (name, read = false, types = [], args = []) => {
        if (running) return;
        running = true;
        const focus = document.activeElement;
        lock.disabled = true;
        let outcome;
        try {
            outcome = JSON.parse(await module.ccall(name, "string", types, args, { async: true }));
        } catch (error) {
            outcome = { error: error.message };
        } finally {
            bar.value = 0;
            lock.disabled = false;
            running = false;
        }
        if (outcome.connected !== undefined) setConnected(outcome.connected);
        if (outcome.status !== undefined) setStatus(outcome.status, outcome.detail ?? "");
        if (focus?.isConnected && !focus.matches(":disabled")) focus.focus();
        if (outcome.error) {
            await showError(outcome.error);
        } else if (outcome.done) {
            // The device holds the form now (the form stayed locked while it was written).
            if (read) showForm();
            markClean();
            await showDone();
        }
    };

    // The browser asks the operator for the port; a cancelled choice changes nothing.
    const connect = async () => {
        let chosen;
        try {
            chosen = await navigator.serial.requestPort();
        } catch (error) {
            if (error.name !== "NotFoundError") setStatus(texts.connectFailed, error.message);
            return;
        }
        if (port?.isOpen()) await port.close();
        port = new WebSerialLink(chosen, texts);
        module.linkPort = port;
        // The browser chose the port: the port box names it.
        byId("ComSelect").replaceChildren(new Option(port.name()));
        await run("link_connect", false, ["string"], [port.name()]);
    };

    const failed = (error) => showError(error.message);
    return {
        Connect: () => connect().catch(failed),
        Disconnect: () => run("link_disconnect").catch(failed),
        TimeSync: () => run("link_sync_clock").catch(failed),
        Button1: () => run("link_query_clock").catch(failed),
        // The same question as before a save, for values the device will not hold.
        Write: () => confirmedImage(0)
            .then((image) => image && run("link_write")).catch(failed),
        Read: () => run("link_read", true).catch(failed),
    };
}

function setStatus(text, why = "") {
    const status = document.getElementById("LabelStat");
    if (!status) return;
    status.textContent = text;
    status.title = why;
}

// One line when the browser cannot reach a serial port; the files work all the same.
function serialAvailability() {
    const note = document.getElementById("serial-note");
    let text = "";
    if (!window.isSecureContext)
        text = texts.noSecureContext;
    else if (!("serial" in navigator))
        text = texts.noWebSerial;
    note.textContent = text;
    note.hidden = !text;
    return text;
}

async function start() {
    const [module, layout] = await Promise.all([
        createFormCore(),
        fetch("layout.json").then((response) => response.json()),
    ]);
    const core = bindCore(module);
    texts = core.texts;
    startForm(core, layout);
    document.title = layout.window.title || texts.title;
    const root = document.getElementById("form");
    root.removeAttribute("aria-busy");
    root.dataset.ready = String(Math.round(performance.now()));
    if ("serviceWorker" in navigator && window.isSecureContext)
        navigator.serviceWorker.register("sw.js").catch(() => {});
}

start().catch((error) => showError(error.message));
