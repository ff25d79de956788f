// The native form interface (web-core-native) as a child process: one request a line, one
// answer a line.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

export function startNative(path) {
    const child = spawn(path, [], { stdio: ["pipe", "pipe", "inherit"] });
    const lines = createInterface({ input: child.stdout });
    const waiting = [];
    lines.on("line", (line) => waiting.shift()(line));
    const ask = (request) => new Promise((resolve) => {
        waiting.push(resolve);
        child.stdin.write(request + "\n");
    });
    const hex = (bytes) => Buffer.from(bytes).toString("hex");
    return {
        table: async () => JSON.parse(await ask("T")),
        // A form given as one value per control: the image, as bytes.
        encode: async (table, values) => Buffer.from(await ask("E\t" + values.map((value, i) =>
            table[i].kind === "edit" ? Buffer.from(value, "utf8").toString("hex")
                : String(typeof value === "boolean" ? Number(value) : value)).join("\t")), "hex"),
        // An image decoded onto the initial form: the values.
        decode: async (bytes) => JSON.parse(await ask("D\t" + hex(bytes))),
        close: () => child.stdin.end(),
    };
}

// The WebAssembly core as the page loads it, here in Node. The module is given its wasm
// bytes, as Node's fetch cannot load a file.
export async function startWasm(site) {
    const { createRequire } = await import("node:module");
    const { readFileSync } = await import("node:fs");
    const require = createRequire(import.meta.url);
    const createFormCore = require(`${site}/core.js`);
    const module = await createFormCore({ wasmBinary: readFileSync(`${site}/core.wasm`) });
    const call = (name, result, args) => module.cwrap(name, result, args);
    const setText = call("form_set_text", "number", ["number", "string"]);
    const setIndex = call("form_set_index", "number", ["number", "number"]);
    const setChecked = call("form_set_checked", "number", ["number", "number"]);
    const reset = call("form_reset", null, []);
    const image = () => call("form_image", "number", [])();
    return {
        table: () => JSON.parse(call("form_table_json", "string", [])()),
        // The same fallbacks as the native side: each value through the setter that takes it.
        encode(table, values) {
            reset();
            values.forEach((value, i) => {
                const text = table[i].kind === "edit" ? value : "";
                const number = typeof value === "boolean" ? Number(value) : Number(value) | 0;
                if (setText(i, text) !== 0 && setIndex(i, number) !== 0) setChecked(i, number);
            });
            call("form_encode", null, [])();
            return Buffer.from(module.HEAPU8.slice(image(), image() + 256));
        },
        decode(bytes) {
            reset();
            module.HEAPU8.set(bytes, image());
            call("form_decode", null, [])();
            return JSON.parse(call("form_values_json", "string", [])());
        },
    };
}

// A small seeded generator, so that a failing case can be run again.
export function random(seed) {
    let state = seed >>> 0;
    const next = () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    const below = (n) => Math.floor(next() * n);
    return { next, below, pick: (list) => list[below(list.length)] };
}
