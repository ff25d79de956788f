// The page's link without the test transport: the page's own port object (web/site/serial.js)
// and the WebAssembly core's link, in Node, over a Web Serial-like port on the emulator's
// pseudo-terminal itself, paced at 9600 baud. What this adds to the line time is what the page
// adds (Asyncify, the streams, the port object); the WebSocket relay of the page's checks adds
// its own round trip on top.
// Usage: node bench/web_link_bench.mjs SITE DEVICE-EMULATOR [RUNS]
import { openLine } from "../web/tests/relay.mjs";
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import vm from "node:vm";

const site = path.resolve(process.argv[2]);
const emulatorProgram = process.argv[3];
const runs = Number(process.argv[4] ?? 5);
const here = path.dirname(new URL(import.meta.url).pathname);
const lineMs = (bytes) => (bytes * 10 * 1000) / 9600;

// A port as Web Serial gives it, on a terminal line.
class TerminalPort {
    #path;
    #line = null;
    readable = null;
    writable = null;
    constructor(linePath) { this.#path = linePath; }
    getInfo() { return {}; }
    async setSignals() {}
    async open() {
        const line = (this.#line = openLine(this.#path));
        this.readable = new ReadableStream({
            start(controller) {
                line.input.on("data", (bytes) => controller.enqueue(new Uint8Array(bytes)));
            },
        });
        this.writable = new WritableStream({ write: (chunk) => { line.output.write(chunk); } });
    }
    async close() {
        await this.readable.cancel().catch(() => {});
        this.#line.input.destroy();
        this.#line.output.destroy();
    }
}

const emulator = spawn(emulatorProgram, ["--pace"], { stdio: ["ignore", "pipe", "inherit"] });
const linePath = await new Promise((resolve) =>
    emulator.stdout.once("data", (text) => resolve(String(text).trim())));
const WebSerialLink = vm.runInThisContext(
    readFileSync(path.join(here, "../web/site/serial.js"), "utf8") + "\nWebSerialLink");
const createFormCore = createRequire(import.meta.url)(path.join(site, "core.js"));
const core = await createFormCore({ wasmBinary: readFileSync(path.join(site, "core.wasm")) });
core.linkPort = new WebSerialLink(new TerminalPort(linePath));
const call = async (name, args = []) =>
    JSON.parse(await core.ccall(name, "string", args.map(() => "string"), args, { async: true }));

try {
    const connected = await call("link_connect", ["pty"]);
    if (!connected.connected) throw new Error(JSON.stringify(connected));
    const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
    const time = async (name) => {
        const times = [];
        for (let run = 0; run < runs; ++run) {
            const started = performance.now();
            const outcome = await call(name);
            if (!outcome.done) throw new Error(`${name}: ${JSON.stringify(outcome)}`);
            times.push(performance.now() - started);
        }
        return median(times);
    };
    await call("link_write"); // warm-up
    const write = await time("link_write");
    const read = await time("link_read");
    const report = (name, ms, bytes) => console.log(
        `  ${name}  median ${ms.toFixed(1)} ms = ${(ms / lineMs(bytes)).toFixed(3)} x line ` +
        `(line ${lineMs(bytes).toFixed(1)} ms)`);
    console.log(`the page's link in Node on a paced pseudo-terminal, ${runs} runs each`);
    report("image write", write, 1 + 256 * 3);
    report("image read ", read, 1 + 257);
} finally {
    await call("link_disconnect");
    emulator.kill();
}
process.exit(0);
