// Headless Chromium driven through the DevTools protocol, and a static server for the site:
// what the page check needs, with nothing but Node and Debian's chromium.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8", ".json": "application/json; charset=utf-8",
    ".wasm": "application/wasm", ".svg": "image/svg+xml",
    ".webmanifest": "application/manifest+json",
};

// Serves `root` on 127.0.0.1; counts the requests, so a test can see what the page asks.
export function serve(root) {
    const requests = [];
    const server = createServer((request, response) => {
        const url = new URL(request.url, "http://localhost");
        requests.push(url.pathname);
        const file = path.join(root, url.pathname.endsWith("/") ? url.pathname + "index.html"
                                                                  : url.pathname);
        if (!file.startsWith(root)) { response.writeHead(403).end(); return; }
        try {
            const body = readFileSync(file);
            response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] ?? "application/octet-stream" });
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
        resolve({ port: server.address().port, requests, close: () => server.close() })));
}

// Starts chromium with a fresh profile and returns a page session. The DevTools protocol
// goes over a pair of pipes (messages ended by a NUL byte), so no WebSocket client is
// needed: Debian's own Node has none.
export async function launch() {
    const profile = mkdtempSync(path.join(tmpdir(), "programmer-chromium-"));
    const child = spawn("chromium", [
        "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        `--user-data-dir=${profile}`, "--remote-debugging-pipe", "--window-size=1000,800",
        "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (chunk) => { stderr += chunk; });
    const toBrowser = child.stdio[3];
    const fromBrowser = child.stdio[4];
    fromBrowser.setEncoding("utf8");
    let next = 0;
    const pending = new Map();
    const listeners = [];
    let received = "";
    fromBrowser.on("data", (chunk) => {
        received += chunk;
        for (let end = received.indexOf("\0"); end >= 0; end = received.indexOf("\0")) {
            const message = JSON.parse(received.slice(0, end));
            received = received.slice(end + 1);
            if (message.id !== undefined) {
                const { resolve, reject } = pending.get(message.id);
                pending.delete(message.id);
                message.error ? reject(new Error(message.error.message)) : resolve(message.result);
            } else {
                for (const listener of listeners) listener(message);
            }
        }
    });
    const ended = new Promise((resolve) => child.on("exit", resolve));
    ended.then(() => {
        for (const { reject } of pending.values()) reject(new Error("chromium ended: " + stderr));
        pending.clear();
    });
    const call = (method, params = {}, sessionId = undefined) => new Promise((resolve, reject) => {
        const id = ++next;
        pending.set(id, { resolve, reject });
        toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    });
    const { targetId } = await call("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await call("Target.attachToTarget", { targetId, flatten: true });
    const send = (method, params = {}) => call(method, params, sessionId);
    const errors = [];
    listeners.push((message) => {
        if (message.sessionId !== sessionId)
            return;
        if (message.method === "Runtime.exceptionThrown")
            errors.push(message.params.exceptionDetails.exception?.description ?? "exception");
        if (message.method === "Runtime.consoleAPICalled" && message.params.type === "error")
            errors.push(message.params.args.map((arg) => arg.value ?? arg.description).join(" "));
    });
    await send("Runtime.enable");
    await send("Page.enable");
    return {
        send,
        errors,
        // The value of an expression in the page, promises awaited.
        async evaluate(expression) {
            const result = await send("Runtime.evaluate",
                                      { expression, awaitPromise: true, returnByValue: true });
            if (result.exceptionDetails)
                throw new Error(result.exceptionDetails.exception?.description ??
                                result.exceptionDetails.text);
            return result.result.value;
        },
        // Waits, within `ms`, until the expression is true in the page.
        async waitFor(expression, ms = 5000) {
            return this.evaluate(`new Promise((resolve, reject) => {
                const limit = performance.now() + ${ms};
                const poll = () => {
                    let value;
                    try { value = (${expression}); } catch (error) { value = false; }
                    if (value) resolve(value);
                    else if (performance.now() > limit) reject(new Error("timed out: " + ${JSON.stringify(expression)}));
                    else setTimeout(poll, 5);
                };
                poll();
            })`);
        },
        async navigate(url) {
            const loaded = new Promise((resolve) => listeners.push((message) => {
                if (message.sessionId === sessionId && message.method === "Page.loadEventFired")
                    resolve();
            }));
            await send("Page.navigate", { url });
            await loaded;
        },
        async screenshot(clip) {
            const { data } = await send("Page.captureScreenshot", { format: "png", clip });
            return Buffer.from(data, "base64");
        },
        close() {
            child.kill();
            return ended.then(() => new Promise((resolve) => {
                try {
                    rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
                } catch {
                    // A helper process of the browser may still be writing there; it is a temporary folder.
                }
                resolve();
            }));
        },
    };
}
