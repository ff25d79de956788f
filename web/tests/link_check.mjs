// The page's serial link against the device emulator: in headless Chromium a stand-in for
// navigator.serial (serial_stand_in.js) relays the port's bytes over a WebSocket (relay.mjs)
// to the emulator's pseudo-terminal. First the port object alone, as the core's link uses
// it; then the page's commands as an operator gives them: connect, the clock, read, write, a
// silent device, a stop, a device that hangs up, and the time of a read and a write against
// the line time of their bytes.
// Usage: node link_check.mjs SITE NATIVE-HELPER EMULATOR
import { launch, serve } from "./browser.mjs";
import { startNative } from "./native.mjs";
import { startRelay } from "./relay.mjs";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const site = path.resolve(process.argv[2]);
const native = startNative(process.argv[3]);
const emulatorProgram = path.resolve(process.argv[4]);
const here = path.dirname(fileURLToPath(import.meta.url));
const step = (text) => console.log("link: " + text);
const folder = mkdtempSync(path.join(tmpdir(), "programmer-link-"));
const file = (name) => path.join(folder, name);

// A fresh emulator on its own pseudo-terminal; resolves once it has named it.
const emulators = [];
function startEmulator(...options) {
    const child = spawn(emulatorProgram, options, { stdio: ["ignore", "pipe", "inherit"] });
    emulators.push(child);
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error("the emulator named no port")), 5000);
        let out = "";
        child.stdout.on("data", (chunk) => {
            out += chunk;
            if (out.includes("\n")) {
                clearTimeout(timer);
                resolve({ path: out.trim(), stop: () => child.kill() });
            }
        });
        child.on("exit", (code) => reject(new Error(`the emulator ended (${code})`)));
    });
}

// Waits, within `ms`, until `read()` gives something truthy.
async function until(read, ms, what) {
    const limit = Date.now() + ms;
    for (;;) {
        const value = read();
        if (value) return value;
        if (Date.now() > limit) throw new Error("timed out: " + what);
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
}
const fileBytes = (name) => { try { return readFileSync(name); } catch { return Buffer.alloc(0); } };

let device = null;
const relay = await startRelay(() => device.path);
const server = await serve(site);
const browser = await launch();
const page = browser;
const table = await native.table();
// A fresh page, ready to use.
const open = async () => {
    await page.navigate(`http://localhost:${server.port}/`);
    await page.waitFor(`document.getElementById("form").dataset.ready`);
};

try {
    await page.send("Page.addScriptToEvaluateOnNewDocument", {
        source: `window.serialStandIn = { url: ${JSON.stringify(relay.url)}, cancel: false };\n` +
            readFileSync(path.join(here, "serial_stand_in.js"), "utf8"),
    });
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `window.act = {
        pick(name, index) { const e = document.getElementById(name); e.selectedIndex = index;
            e.dispatchEvent(new Event("change", { bubbles: true })); },
        click(name) { document.getElementById(name).click(); },
        box() { const d = document.getElementById("message-box"); return d.open && {
            title: document.getElementById("message-title").textContent,
            text: document.getElementById("message-text").textContent }; },
        answer(caption) { [...document.querySelectorAll("#message-buttons button")]
            .find((b) => b.textContent === caption).click(); },
        clearStatus() { document.getElementById("LabelStat").textContent = ""; },
        status() { const s = document.getElementById("LabelStat"); return { text: s.textContent, detail: s.title }; },
        // Which of the serial buttons can be pressed, and whether the form is locked.
        buttons() { return Object.fromEntries(["Connect", "Disconnect", "TimeSync", "Button1", "Write", "Read"]
            .map((n) => [n, !document.getElementById(n).matches(":disabled")])); },
        locked() { return document.getElementById("form-lock").disabled; },
        // Milliseconds from the click on a button to the next message box.
        timed(name) { return new Promise((resolve, reject) => {
            const dialog = document.getElementById("message-box");
            const bound = setTimeout(() => reject(new Error("no message box after " + name)), 10000);
            const observer = new MutationObserver(() => { if (dialog.open) {
                clearTimeout(bound); observer.disconnect(); resolve(performance.now() - start); } });
            observer.observe(dialog, { attributes: true });
            const start = performance.now();
            document.getElementById(name).click(); }); },
    };` });

    // ---- The port object alone, as the core's link drives it ----------------------------
    device = await startEmulator("--hangup-after", "2");
    await open();
    const port = await page.evaluate(`(async () => {
        const port = new WebSerialLink(await navigator.serial.requestPort());
        window.testPort = port;
        const opened = await port.open();
        port.write(new Uint8Array([0x56]));
        const written = await port.waitWritten(1000);
        const answered = await port.waitForInput(1000);
        const first = [...port.take(10)];
        const quiet = await port.waitForInput(0);
        return { opened, written, answered, first, quiet, pending: port.pending(), name: port.name(),
                 isOpen: port.isOpen(), failure: port.failure(), opens: serialStandIn.opens,
                 signals: serialStandIn.signals };
    })()`);
    assert.deepEqual(port, {
        opened: "", written: true, answered: true, first: [port.first[0]], quiet: false, pending: 0,
        name: "USB 0403:6001", isOpen: true, failure: null,
        opens: [{ baudRate: 9600, dataBits: 8, stopBits: 1, parity: "none", flowControl: "none" }],
        signals: [{ dataTerminalReady: false, requestToSend: false }],
    });
    // One more byte and the device hangs up (its answer may be lost with the line): a wait
    // ends as the line does, long before its bound, and the port says why.
    const lost = await page.evaluate(`(async () => {
        const port = testPort;
        port.write(new Uint8Array([0x56]));
        const started = performance.now();
        while (await port.waitForInput(5000)) port.take(10);
        const waited = performance.now() - started;
        const failure = port.failure();
        const afterFailure = await port.waitForInput(5000);
        port.write(new Uint8Array([0x56]));
        const written = await port.waitWritten(5000);
        await port.close();
        return { ended: waited < 4000, failure, afterFailure, written,
                 isOpen: port.isOpen() };
    })()`);
    assert.deepEqual(lost, {
        ended: true, afterFailure: false, written: false, isOpen: false,
        failure: { gone: true, text: "The device has been lost." },
    });
    device.stop();
    step("the port object: opened at 9600 8N1 without DTR and RTS, a byte each way, a hang-up reported as a lost device");

    // ---- The page's commands -------------------------------------------------------------
    const coreHasLink = await page.evaluate(`typeof programmer.core.module._link_connect === "function"`);
    if (!coreHasLink) {
        const core = path.join(here, "../core");
        const declared = readdirSync(core).some((name) =>
            readFileSync(path.join(core, name), "utf8").includes("link_connect"));
        assert.ok(!declared, "web/core declares link_connect, yet the page's core lacks it");
        console.log("link: the page's core has no link yet: the page's commands are not checked");
    } else {
        await checkCommands();
    }
    assert.deepEqual(browser.errors, [], "errors in the page");
    console.log("link: every check passed");
} finally {
    for (const child of emulators) child.kill();
    native.close();
    await browser.close();
    server.close();
    relay.close();
    rmSync(folder, { recursive: true, force: true });
}

async function checkCommands() {
    const values = () => page.evaluate(`programmer.core.table.map((row) => {
        const e = document.getElementById(row.name);
        return row.kind === "list" ? e.selectedIndex : row.kind === "check" ? e.checked : e.value; })`);
    const box = () => page.waitFor(`act.box()`, 10000);
    const status = (text) => page.waitFor(`act.status().text === ${JSON.stringify(text)} && act.status()`, 5000);
    const connect = async () => {
        await page.evaluate(`act.clearStatus(); act.click("Connect")`);
        return page.waitFor(`!act.locked() && act.status().text && act.status()`, 5000);
    };
    const connected = { Connect: false, Disconnect: true, TimeSync: true, Button1: true, Write: true, Read: true };
    const disconnected = { Connect: true, Disconnect: false, TimeSync: false, Button1: false, Write: false, Read: false };
    // A device's memory: another form than the initial one, every text one the device holds.
    const memory = await native.encode(table, table.map((row, i) =>
        row.kind === "list" ? (i * 5 + 1) % row.items.length : row.kind === "check" ? i % 2 === 0 : row.value));
    writeFileSync(file("memory.cff"), memory);

    // Connect, the clock, read, write, disconnect: one device.
    device = await startEmulator("--clock", "2,14,5,9", "--memory", file("memory.cff"), "--dump", file("dump.cff"));
    await open();
    await page.evaluate(`serialStandIn.cancel = true; act.click("Connect")`);
    await page.evaluate(`new Promise((resolve) => setTimeout(resolve, 0))`);
    assert.deepEqual(await page.evaluate(`act.buttons()`), disconnected, "a cancelled choice changed the buttons");
    await page.evaluate(`serialStandIn.cancel = false`);
    assert.equal((await connect()).text, "Подключено");
    assert.deepEqual(await page.evaluate(`act.buttons()`), connected);
    await page.evaluate(`act.click("Button1")`);
    await status("Ср,14:5:9");
    await page.evaluate(`act.clearStatus(); act.click("TimeSync")`);
    await status("Синхронизировано");
    await page.evaluate(`act.click("Button1")`);
    const shown = await page.waitFor(`/^[А-Яа-я]{2},/.test(act.status().text) && act.status().text`, 5000);
    const weekday = await page.evaluate(`["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"][(new Date().getDay() + 6) % 7]`);
    assert.equal(shown.slice(0, 2), weekday, `the clock after a set: ${shown}`);
    step(`connect, clock query "Ср,14:5:9", clock set then "${shown}"`);

    await page.evaluate(`act.click("Read")`);
    assert.equal((await box()).text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    assert.deepEqual(await values(), await native.decode(memory), "the form read");
    const hiddenRight = await page.evaluate(`programmer.core.rules.outputs.every((rule) =>
        document.getElementById(rule.boxes[0]).hidden === (document.getElementById(rule.action).selectedIndex !== 0))`);
    assert.ok(hiddenRight, "the visibility rules ran after the read");
    assert.equal(await page.evaluate(`document.getElementById("ProgressBar1").value`), 0);
    step("a read gives the form the native decoder makes of the device's memory");

    await page.evaluate(`act.pick("Port2_wr_st", 2); act.click("R_4ns")`);
    await page.evaluate(`act.click("Write")`);
    assert.equal((await box()).text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    const expected = await native.encode(table, await values());
    await until(() => fileBytes(file("dump.cff")).equals(expected), 2000, "the device's memory after the write");
    step("a write leaves in the device what the native encoder makes of the form");

    await page.evaluate(`act.click("Disconnect")`);
    await status("Отключено");
    assert.deepEqual(await page.evaluate(`act.buttons()`), disconnected);
    device.stop();

    // A silent device: the port opens, as in the window (the probe's silence is not an
    // error of the connect); a read fails with the core's words; nothing stays locked.
    device = await startEmulator("--silent");
    await open();
    const probe = await connect();
    assert.equal(probe.text, "Подключено");
    await page.evaluate(`act.click("Read")`);
    const silent = await box();
    assert.ok(silent.text.length > 0);
    await page.evaluate(`act.answer("OK")`);
    assert.equal(await page.evaluate(`act.locked()`), false);
    assert.equal(await page.evaluate(`document.getElementById("ProgressBar1").value`), 0);
    assert.deepEqual(await values(), table.map((row) => row.value), "a failed read changed the form");
    step(`a silent device: read "${silent.text}" (status "${(await page.evaluate(`act.status()`)).text}")`);
    device.stop();

    // At the line rate: the time of a read and a write from the click to "Готово", then a
    // read stopped by Escape, and the read after it exact.
    device = await startEmulator("--pace", "--memory", file("memory.cff"), "--dump", file("paced.cff"));
    await open();
    assert.equal((await connect()).text, "Подключено");
    const readTime = await page.evaluate(`act.timed("Read")`);
    assert.equal((await page.evaluate(`act.box()`)).text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    assert.deepEqual(await values(), await native.decode(memory), "the form read at the line rate");
    const writeTime = await page.evaluate(`act.timed("Write")`);
    assert.equal((await page.evaluate(`act.box()`)).text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    const paced = await native.encode(table, await values());
    await until(() => fileBytes(file("paced.cff")).equals(paced), 2000, "the device's memory after a paced write");
    const line = (bytes) => (bytes * 10 * 1000) / 9600;
    const figure = (name, ms, bytes) => step(`${name} at 9600 baud: ${ms.toFixed(0)} ms from the click to ` +
        `"Готово", ${(ms / line(bytes)).toFixed(2)} × the line time of ${bytes} bytes (${line(bytes).toFixed(0)} ms)`);
    figure("read", readTime, 1 + 257);
    figure("write", writeTime, 1 + 256 * 3);

    await page.evaluate(`programmer.core.reset(); programmer.showForm(); act.click("Read")`);
    await page.waitFor(`document.getElementById("ProgressBar1").value >= 32`, 5000);
    assert.equal(await page.evaluate(`act.locked()`), true, "the form is locked during a read");
    await page.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
    await page.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
    const stopped = await box();
    assert.notEqual(stopped.text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    assert.deepEqual(await values(), table.map((row) => row.value), "a stopped read changed the form");
    assert.deepEqual(await page.evaluate(`act.buttons()`), connected);
    assert.equal(await page.evaluate(`document.getElementById("ProgressBar1").value`), 0);
    await page.evaluate(`act.click("Read")`);
    assert.equal((await box()).text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    assert.deepEqual(await values(), await native.decode(memory), "the form read after a stop");
    step(`Escape stops a read ("${stopped.text}"); the next read is exact`);
    device.stop();

    // A device that hangs up in the middle of a write: the page shows the port closed.
    device = await startEmulator("--hangup-after", "40");
    await open();
    assert.equal((await connect()).text, "Подключено");
    await page.evaluate(`act.click("Write")`);
    const gone = await box();
    await page.evaluate(`act.answer("OK")`);
    const after = await page.evaluate(`act.status()`);
    assert.deepEqual(await page.evaluate(`act.buttons()`), disconnected, "buttons after a hang-up");
    assert.equal(await page.evaluate(`act.locked()`), false);
    step(`a device that hangs up: "${after.text}" (${after.detail}), "${gone.text}"`);
    device.stop();
}
