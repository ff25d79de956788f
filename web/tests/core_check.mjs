// The WebAssembly core against the native one: the same control table, the same image for
// random forms, the same form for random images.
// Usage: node core_check.mjs SITE NATIVE-HELPER [COUNT]
import { startNative, startWasm, random } from "./native.mjs";
import assert from "node:assert/strict";
import path from "node:path";

const site = path.resolve(process.argv[2]);
const native = startNative(process.argv[3]);
const count = Number(process.argv[4] ?? 300);
const seed = Number(process.env.WEB_CHECK_SEED ?? Date.now() % 100000);
const rng = random(seed);

// Texts an operator might type, and some no one should: numbers in and out of range, signs,
// fractions, letters, blanks, times possible and impossible, other scripts.
function randomText(row) {
    if (row.time) {
        const digit = () => (rng.below(3) ? String(rng.below(10)) : " ");
        return rng.pick([() => `${digit()}${digit()}:${digit()}${digit()}`, () => "  :  ",
                         () => "7:5", () => "ab:cd", () => `${rng.below(40)}:${rng.below(80)}`])();
    }
    return rng.pick([
        () => String(rng.below(300)), () => String(rng.below(70000)),
        () => String(rng.below(100) * 100), () => "-" + rng.below(500), () => "",
        () => `${rng.below(100)}.${rng.below(10)}`, () => "abc", () => " 12", () => "12 ",
        () => "99999999999999", () => "٣٤", () => "+" + rng.below(100), () => "0x1F",
    ])();
}

function randomForm(table) {
    return table.map((row) => {
        if (row.kind === "list") return rng.below(row.items.length);
        if (row.kind === "check") return rng.below(2) === 1;
        return randomText(row);
    });
}

const wasm = await startWasm(site);
const table = wasm.table();
assert.deepEqual(table, await native.table(), "the control tables differ");

for (let k = 0; k < count; ++k) {
    const form = randomForm(table);
    const expected = await native.encode(table, form);
    const actual = wasm.encode(table, form);
    assert.ok(expected.equals(actual),
              `form ${k} (seed ${seed}): images differ\n${JSON.stringify(form)}`);
}
for (let k = 0; k < count; ++k) {
    const bytes = Buffer.alloc(256);
    for (let i = 0; i < 256; ++i)
        bytes[i] = rng.below(4) ? rng.below(256) : 1 << rng.below(8);
    assert.deepEqual(wasm.decode(bytes), await native.decode(bytes),
                     `image ${k} (seed ${seed}): forms differ\n${bytes.toString("hex")}`);
}
native.close();
console.log(`core: ${table.length} controls; ${count} forms and ${count} images the same ` +
            `in WebAssembly and natively (seed ${seed})`);
