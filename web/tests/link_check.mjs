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
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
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

    // A device that sends without end while nobody reads: the port object keeps only the
    // newest 64 KiB, as a system's full input buffer does.
    const capped = await page.evaluate(`(async () => {
        const port = { getInfo: () => ({}), async open() {}, async setSignals() {}, async close() {},
            writable: new WritableStream(),
            readable: new ReadableStream({ start(source) {
                for (let n = 0; n < 100; ++n) source.enqueue(new Uint8Array(1024).fill(n)); } }) };
        const link = new WebSerialLink(port);
        await link.open();
        const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
        for (let waited = 0; link.available() < 65536 && waited < 2000; waited += 10) await pause(10);
        await pause(50); // the rest of the chunks
        const held = link.available();
        const oldest = link.take(1)[0];
        await link.close();
        return { held, oldest };
    })()`);
    assert.deepEqual(capped, { held: 65536, oldest: 36 });
    step("a device that floods an idle port fills no more than 64 KiB of the page's memory");

    // ---- The page's commands -------------------------------------------------------------
    await checkCommands();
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
    assert.equal(await page.evaluate(`document.getElementById("ComSelect").length`), 0,
                 "the page offers ports of the machine that built it");
    assert.equal((await connect()).text, "Подключено");
    assert.deepEqual(await page.evaluate(`act.buttons()`), connected);
    assert.equal(await page.evaluate(`document.getElementById("ComSelect").value`), "USB 0403:6001");
    assert.equal(await page.evaluate(`document.getElementById("LabelStat").getAttribute("role")`), "status",
                 "the status line is not read out when a command ends");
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
    assert.equal(await page.evaluate(`programmer.holdsChanges()`), false, "a form just read holds changes");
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
    assert.equal(await page.evaluate(`programmer.holdsChanges()`), false, "a form just written holds changes");
    step("a write leaves in the device what the native encoder makes of the form");

    await page.evaluate(`act.click("Disconnect")`);
    await status("Отключено");
    assert.deepEqual(await page.evaluate(`act.buttons()`), disconnected);
    device.stop();

    // A silent device: the port opens, as in the window, and the status line says that the
    // device did not answer; a read fails with the core's words; nothing stays locked.
    device = await startEmulator("--silent");
    await open();
    const probe = await connect();
    assert.equal(probe.text, "Порт открыт, устройство не отвечает");
    assert.match(probe.detail, /^Устройство не ответило на проверку связи/);
    assert.deepEqual(await page.evaluate(`act.buttons()`), connected);
    await page.evaluate(`act.click("Read")`);
    const silent = await box();
    assert.equal(silent.text, "Устройство не ответило на проверку связи.");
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
    assert.equal(stopped.text, "Порт USB 0403:6001: обмен прерван");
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
    assert.equal(after.text, "Устройство отключено");
    assert.match(gone.text, /^Порт USB 0403:6001: устройство отключено\. Устройство осталось в режиме записи/);
    assert.equal(await page.evaluate(`act.locked()`), false);
    step(`a device that hangs up in a write: "${after.text}", "${gone.text}"`);
    device.stop();

    // A device that pauses inside its answer: up to 100 ms the answer is taken whole; longer,
    // the read fails and leaves the form as it was, and the rest of that answer, which comes
    // later, never passes for the next command's answer.
    device = await startEmulator("--pace", "--stall-read", "100,90", "--memory", file("memory.cff"));
    await open();
    assert.equal((await connect()).text, "Подключено");
    await page.evaluate(`programmer.core.reset(); programmer.showForm(); act.click("Read")`);
    assert.equal((await box()).text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    assert.deepEqual(await values(), await native.decode(memory), "the form read through a 90 ms pause");
    device.stop();
    device = await startEmulator("--pace", "--stall-read", "100,400", "--memory", file("memory.cff"));
    await open();
    assert.equal((await connect()).text, "Подключено");
    await page.evaluate(`programmer.core.reset(); programmer.showForm(); act.click("Read")`);
    const paused = await box();
    assert.equal(paused.text, "Получено 100 из 256 байт.");
    await page.evaluate(`act.answer("OK")`);
    assert.deepEqual(await values(), table.map((row) => row.value), "a read cut short changed the form");
    // Once the rest has come, the next read is in step again; this device pauses in every
    // answer, so it fails the same way, never with the bytes of another answer.
    await page.evaluate(`new Promise((resolve) => setTimeout(resolve, 1000))`);
    await page.evaluate(`act.click("Read")`);
    const next = await box();
    await page.evaluate(`act.answer("OK")`);
    assert.equal(next.text, "Получено 100 из 256 байт.");
    assert.deepEqual(await values(), table.map((row) => row.value), "a second read cut short changed the form");
    step(`a device that pauses inside its answer: 90 ms read whole; 400 ms "${paused.text}", twice, the form unchanged`);
    device.stop();

    // A write whose echo went wrong once is read back before "Готово"; a device left inside
    // an earlier write takes "W" as image data and the write is refused with the advice to
    // restart it, its memory untouched.
    device = await startEmulator("--pace", "--wrong-echo", "3", "--dump", file("proven.cff"));
    await open();
    assert.equal((await connect()).text, "Подключено");
    await page.evaluate(`act.click("Write")`);
    assert.equal((await box()).text, "Готово");
    await page.evaluate(`act.answer("OK")`);
    const proven = await native.encode(table, await values());
    await until(() => fileBytes(file("proven.cff")).equals(proven), 2000, "the memory after a proven write");
    device.stop();
    device = await startEmulator("--start-in-write", "1", "--dump", file("inside.cff"));
    await open();
    assert.equal((await connect()).text, "Подключено");
    await page.evaluate(`act.click("Write")`);
    const inside = await box();
    await page.evaluate(`act.answer("OK")`);
    assert.match(inside.text, /режиме записи.*перезапустите/);
    assert.equal(existsSync(file("inside.cff")), false, "a device inside its write was written");
    step(`a wrong echo: the write read back, then "Готово"; a device inside its write: "${inside.text}"`);
    device.stop();

    // A device that sends without being asked: nothing is sent into its line.
    device = await startEmulator("--pace", "--flood");
    await open();
    const flooded = await connect();
    assert.equal(flooded.text, "Ошибка 0");
    // A relay or a busy adapter delivers a flood in bursts: a pause between two of them may
    // pass for quiet, and the probes then meet the flood's bytes. Either way nothing is read.
    const talker = /^(Устройство передаёт данные без запроса: линия не затихла за \d+ мс|Устройство отвечает на проверку связи лишними байтами \d+ раза подряд)/;
    assert.match(flooded.detail, talker);
    await page.evaluate(`act.click("Read")`);
    const refused = await box();
    await page.evaluate(`act.answer("OK")`);
    assert.match(refused.text, talker);
    assert.deepEqual(await values(), table.map((row) => row.value), "a refused read changed the form");
    await page.evaluate(`act.click("Disconnect")`);
    await status("Отключено");
    step(`a device that floods: connect "${flooded.text}", read "${refused.text}"`);
    device.stop();

    // Another instrument on the line and no device, slow or fast: never "Подключено", and the
    // answer within a second or so (the relay adds its own delays).
    for (const period of ["30", "100"]) {
        device = await startEmulator("--pace", "--silent", "--chatter", period);
        await open();
        const started = Date.now();
        const talking = await connect();
        const tookMs = Date.now() - started;
        assert.notEqual(talking.text, "Подключено", `a ${period} ms talker passed for the device`);
        assert.ok(tookMs < 2000, `a ${period} ms talker took ${tookMs} ms to refuse`);
        await page.evaluate(`act.click("Disconnect")`);
        await status("Отключено");
        step(`another instrument every ${period} ms: connect "${talking.text}" in ${tookMs} ms`);
        device.stop();
    }
}
