// The page in headless Chromium: every control present with its initial value, the
// visibility rules, loading and saving files, the values the device will not hold, and no
// request to another host. The native form interface says what the files must hold.
// Usage: node page_check.mjs SITE NATIVE-HELPER [SCREENSHOT.png]
import { launch, serve } from "./browser.mjs";
import { startNative } from "./native.mjs";
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import path from "node:path";

const site = path.resolve(process.argv[2]);
const native = startNative(process.argv[3]);
const screenshotPath = process.argv[4];
const table = await native.table();

const server = await serve(site);
const browser = await launch();
const page = browser;
const step = (text) => console.log("page: " + text);

try {
    // In every page loaded: helpers that act as the operator (pick, tick, type, press a
    // button, answer a box) and a stand-in for the save picker.
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `window.act = {
        pick(name, index) { const e = document.getElementById(name); e.selectedIndex = index;
            e.dispatchEvent(new Event("change", { bubbles: true })); },
        click(name) { document.getElementById(name).click(); },
        type(name, text) { const e = document.getElementById(name); e.value = text;
            e.dispatchEvent(new Event("input", { bubbles: true }));
            e.dispatchEvent(new Event("change", { bubbles: true })); },
        box() { const d = document.getElementById("message-box"); return d.open && {
            title: document.getElementById("message-title").textContent,
            text: document.getElementById("message-text").textContent,
            buttons: [...document.querySelectorAll("#message-buttons button")].map((b) => b.textContent) }; },
        answer(caption) { [...document.querySelectorAll("#message-buttons button")]
            .find((b) => b.textContent === caption).click(); },
        saved: null,
    };
    // The bytes written through the save picker land in act.saved.
    window.showSaveFilePicker = async (options) => ({ name: options.suggestedName,
        createWritable: async () => { const parts = [];
            return { write: async (blob) => parts.push(new Uint8Array(await blob.arrayBuffer())),
                     close: async () => { act.saved = [...parts[0]]; } }; } });` });

    const started = Date.now();
    await page.navigate(`http://localhost:${server.port}/`);
    const ready = await page.waitFor(`document.getElementById("form").dataset.ready`);
    step(`ready ${ready} ms after navigation (${Date.now() - started} ms with the browser's start)`);

    // Every control of the table, under its name, with its initial value.
    const shown = await page.evaluate(`programmer.core.table.map((row) => {
        const e = document.getElementById(row.name);
        if (!e) return null;
        return row.kind === "list" ? e.selectedIndex : row.kind === "check" ? e.checked : e.value;
    })`);
    table.forEach((row, i) => {
        assert.notEqual(shown[i], null, `no element ${row.name}`);
        assert.deepEqual(shown[i], row.value, `${row.name}: initial value`);
    });
    assert.equal(await page.evaluate(`document.querySelectorAll("#form [id]").length > ${table.length}`), true);
    step(`${table.length} controls present with their initial values`);

    // Visibility: each action list hides its group boxes for a state switch, shows them at 0.
    const rules = await page.evaluate(`programmer.core.rules`);
    assert.equal(rules.outputs.length, 16);
    for (const rule of rules.outputs) {
        for (const index of [2, 0]) {
            await page.evaluate(`act.pick(${JSON.stringify(rule.action)}, ${index})`);
            const hidden = await page.evaluate(
                `${JSON.stringify(rule.boxes)}.map((b) => document.getElementById(b).hidden)`);
            assert.deepEqual(hidden, [index !== 0, index !== 0, index !== 0, index !== 0],
                             `${rule.action} at ${index}`);
        }
    }
    for (const rule of rules.alarms) {
        const disabled = () => page.evaluate(`[${JSON.stringify(rule.time)}, ...${JSON.stringify(rule.days)}]
            .map((n) => document.getElementById(n).disabled)`);
        assert.deepEqual(await disabled(), Array(8).fill(true), `${rule.enable} at start`);
        await page.evaluate(`act.click(${JSON.stringify(rule.enable)})`);
        assert.deepEqual(await disabled(), Array(8).fill(false), `${rule.enable} ticked`);
        await page.evaluate(`act.click(${JSON.stringify(rule.enable)})`);
    }
    step("visibility rules of 16 action lists and 5 alarms");

    // Loading a .cff: the form the native decoder makes of it, then "Готово".
    const load = async (name, bytes) => {
        // Not awaited: the load ends when its message box is answered.
        await page.evaluate(`programmer.load(new File([new Uint8Array(${JSON.stringify([...bytes])})], ` +
                            `${JSON.stringify(name)})); 0`);
        return page.waitFor(`act.box()`);
    };
    const values = () => page.evaluate(`programmer.core.table.map((row) => {
        const e = document.getElementById(row.name);
        return row.kind === "list" ? e.selectedIndex : row.kind === "check" ? e.checked : e.value; })`);
    // A file of another form: lists and boxes changed, every text one the device holds.
    const image = await native.encode(table, table.map((row, i) =>
        row.kind === "list" ? (i * 7) % row.items.length : row.kind === "check" ? i % 3 === 0 : row.value));
    let box = await load("device.cff", image);
    assert.deepEqual(box, { title: "OK", text: "Готово", buttons: ["OK"] });
    await page.evaluate(`act.answer("OK")`);
    assert.deepEqual(await values(), await native.decode(image), "the loaded .cff");
    const hiddenAfterLoad = await page.evaluate(`programmer.core.rules.outputs.map((rule) =>
        document.getElementById(rule.boxes[0]).hidden === (document.getElementById(rule.action).selectedIndex !== 0))`);
    assert.ok(hiddenAfterLoad.every(Boolean), "the visibility handlers ran after the load");
    step("a .cff loads as the native decoder reads it");

    // Refusals leave the form as it was and say why, as the window does.
    const before = await values();
    box = await load("short.cff", Buffer.alloc(10));
    assert.equal(box.text, "Не удалось загрузить файл «short.cff»: в нём 10 байт, а нужно 256");
    await page.evaluate(`act.answer("OK")`);
    box = await load("bad.json", Buffer.from('{"Port2_wr_st": 1, "Nope": true}'));
    assert.equal(box.text, "Не удалось загрузить файл «bad.json»: неизвестный элемент формы: Nope");
    await page.evaluate(`act.answer("OK")`);
    box = await load("bad.json", Buffer.from('{"Port2_wr_st": 7}'));
    assert.equal(box.text, "Не удалось загрузить файл «bad.json»: элемент Port2_wr_st: номер пункта 7 вне списка (0..2)");
    await page.evaluate(`act.answer("OK")`);
    box = await load("twice.json", Buffer.from('{"Port2_wr_st": 1, "Port2_wr_st": 2}'));
    assert.equal(box.text, "Не удалось загрузить файл «twice.json»: элемент Port2_wr_st задан дважды");
    await page.evaluate(`act.answer("OK")`);
    await page.evaluate(`programmer.load(new File([new Uint8Array(1048577)], "big.json")); 0`);
    box = await page.waitFor(`act.box()`);
    assert.equal(box.text, "Не удалось загрузить файл «big.json»: файл больше 1048576 байт");
    await page.evaluate(`act.answer("OK")`);
    box = await load("list.json", Buffer.from('[1, 2]'));
    assert.equal(box.text, "Не удалось загрузить файл «list.json»: ожидается JSON-объект вида {\"имя элемента\": значение}");
    await page.evaluate(`act.answer("OK")`);
    box = await load("broken.json", Buffer.from('{"Port2_wr_st": }'));
    assert.match(box.text, /^Не удалось загрузить файл «broken\.json»: неверный JSON \(строка 1, столбец 17\): ожидается значение$/);
    await page.evaluate(`act.answer("OK")`);
    assert.deepEqual(await values(), before, "a refused file changed the form");
    box = await load("change.json", Buffer.from('{"Port2_wr_st": 1, "R_4ns": true}'));
    assert.equal(box.text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    // A settings file is a whole configuration, as programmer-cli reads it: what it does not
    // name takes its initial value, whatever the form held (here the .cff loaded above).
    const named = { Port2_wr_st: 1, R_4ns: true };
    assert.deepEqual(await values(), table.map((row) => (row.name in named ? named[row.name] : row.value)),
                     "a settings file's missing controls at their initial values");
    step("refused files change nothing; a settings .json loads whole");

    // Saving: the bytes the native encoder makes of the form shown.
    const save = async () => {
        await page.evaluate(`act.saved = null; act.click("Save")`);
        return page.waitFor(`act.box()`);
    };
    box = await save();
    assert.equal(box.text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    let saved = Buffer.from(await page.evaluate(`act.saved`));
    assert.ok(saved.equals(await native.encode(table, await values())), "the saved .cff");
    step("a save writes what the native encoder makes");

    // Typed work: leaving the page asks first until it is saved (or loaded over, read or
    // written); the form loaded and saved above holds none.
    const leavingAsks = () => page.evaluate(`(() => { const leaving = new Event("beforeunload",
        { cancelable: true }); window.dispatchEvent(leaving); return leaving.defaultPrevented; })()`);
    assert.equal(await leavingAsks(), false, "a saved form asks before the page is left");

    // A value the device will not hold: marked, then asked about before a save.
    await page.evaluate(`act.type("P1O1l_ll", "30000")`);
    assert.equal(await leavingAsks(), true, "typed work may be left without a word");
    const mark = await page.waitFor(`document.getElementById("P1O1l_ll").classList.contains("held")
        && document.getElementById("P1O1l_ll").title`);
    assert.match(mark, /^Устройство сохранит «4400»/);
    box = await save();
    assert.equal(box.title, "Проверка значений");
    assert.deepEqual(box.buttons, ["Сохранить как есть", "Отмена"]);
    assert.match(box.text, /^Устройство сохранит не то, что набрано:\n\n.*«30000» → «4400»/s);
    await page.evaluate(`act.answer("Отмена")`);
    assert.equal(await page.evaluate(`act.saved`), null, "cancelled, yet saved");
    assert.equal(await leavingAsks(), true, "a cancelled save counts as saved");
    await save();
    await page.evaluate(`act.answer("Сохранить как есть")`);
    assert.equal((await page.waitFor(`act.box()`)).text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    saved = Buffer.from(await page.evaluate(`act.saved`));
    assert.ok(saved.equals(await native.encode(table, await values())), "the saved .cff as typed");
    assert.equal(await leavingAsks(), false, "a form just saved asks before the page is left");
    await page.evaluate(`act.type("P1O1l_ll", "4400")`);
    assert.equal(await page.evaluate(`programmer.holdsChanges()`), true);
    assert.equal(await page.waitFor(`!document.getElementById("P1O1l_ll").classList.contains("held")`), true);
    step("values not held: marked, asked, cancelled, saved as typed; leaving with typed work asks first");

    // The serial buttons start as the window's: only Connect works on a closed port.
    assert.deepEqual(await page.evaluate(`["Connect", "Disconnect", "TimeSync", "Button1", "Write", "Read"]
        .map((n) => document.getElementById(n).disabled)`), [false, true, true, true, true, true]);
    // Nothing went to another host.
    assert.ok(server.requests.every((p) => !/^https?:/.test(p)));
    assert.deepEqual(browser.errors, [], "errors in the page");

    // Once more from the browser's cache, as an operator opens it the second time; the
    // picture shows the fresh form.
    await page.navigate(`http://localhost:${server.port}/`);
    const again = await page.waitFor(`document.getElementById("form").dataset.ready`);
    step(`ready ${again} ms after a second navigation`);
    // Installed and offline: the service worker holds every file of the site.
    const cached = await page.evaluate(`navigator.serviceWorker.ready
        .then(() => caches.keys()).then((names) => caches.open(names[0]))
        .then((cache) => cache.keys()).then((requests) => requests.length)`);
    assert.equal(cached, 10, "files in the service worker's cache");
    step("the service worker keeps all 10 files of the site");
    if (screenshotPath) {
        await page.evaluate(`document.querySelector(".pages > .tablist").children[1].click()`);
        const size = await page.evaluate(`(() => { const r = document.getElementById("form").getBoundingClientRect();
            return { width: Math.ceil(r.right) + 8, height: Math.ceil(r.bottom) + 8 }; })()`);
        writeFileSync(screenshotPath, await page.screenshot({ x: 0, y: 0, ...size, scale: 1 }));
        step(`screenshot ${screenshotPath}`);
    }
    // A browser without Web Serial: one line says so; the files work all the same.
    await page.send("Page.addScriptToEvaluateOnNewDocument",
                    { source: "delete Navigator.prototype.serial;" });
    await page.navigate(`http://localhost:${server.port}/`);
    await page.waitFor(`document.getElementById("form").dataset.ready`);
    const note = await page.evaluate(`(() => { const n = document.getElementById("serial-note");
        return n.hidden ? "" : n.textContent; })()`);
    assert.match(note, /^Порт недоступен: этот браузер не поддерживает Web Serial/);
    assert.equal(await page.evaluate(`"serial" in navigator`), false);
    await page.evaluate(`act.click("Connect")`);
    assert.deepEqual(await page.evaluate(`(() => { const s = document.getElementById("LabelStat");
        return [s.textContent, s.title]; })()`), ["Порт недоступен", note]);
    box = await load("change.json", Buffer.from('{"Port2_wr_st": 2}'));
    assert.equal(box.text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    assert.equal(await page.evaluate(`document.getElementById("Port2_wr_st").selectedIndex`), 2);
    step("without Web Serial the page says so in one line and still loads files");
    console.log(`page: ready in ${ready} ms; every check passed`);
} finally {
    native.close();
    await browser.close();
    server.close();
}
