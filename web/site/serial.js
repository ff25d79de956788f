// The page's serial port as the link of the C++ core sees it: one Web Serial port, opened at
// the device's line settings, with a buffer of what came in and a queue of what goes out.
// The core's link code (compiled with Asyncify) calls these members and waits on the promises
// of the async ones; its own waits and guards decide everything, this object only moves
// bytes. Every wait is resolved by the event it waits for (a chunk read, a write accepted),
// with one timer for its bound, so a byte's round trip costs no polling delay.
"use strict";

class WebSerialLink {
    static inputLimit = 64 * 1024;
    #port;
    #words;             // the core's words (form_texts_json) for the port's own refusals
    #open = false;
    #closing = false;
    #failure = null;
    #reader = null;
    #reading = null;
    #writer = null;
    #input = [];        // received chunks, oldest first
    #inputAt = 0;       // bytes of #input[0] already taken
    #buffered = 0;
    #output = [];       // queued chunks not yet handed to the stream
    #pending = 0;       // queued bytes the stream has not accepted yet
    #sending = false;
    #inputWaiter = null;
    #writeWaiter = null;

    constructor(port, words) {
        this.#port = port;
        this.#words = words;
    }

    // "" when the port is open, else the reason in plain words.
    async open() {
        if (this.#open) return "";
        try {
            await this.#port.open({
                baudRate: 9600, dataBits: 8, stopBits: 1, parity: "none", flowControl: "none",
            });
        } catch (error) {
            // Chromium says only "Failed to open serial port." when the system refuses the
            // port; another program holding it is by far the usual reason.
            if (error.name === "NetworkError") return this.#words.portBusy;
            if (error.name === "InvalidStateError") return this.#words.portAlreadyOpen;
            return error.message || String(error);
        }
        try {
            await this.#port.setSignals({ dataTerminalReady: false, requestToSend: false });
        } catch {
            // Not every adapter drives these lines; the device does not use them.
        }
        this.#open = true;
        this.#closing = false;
        this.#failure = null;
        this.#input = [];
        this.#inputAt = 0;
        this.#buffered = 0;
        this.#output = [];
        this.#pending = 0;
        this.#writer = this.#port.writable.getWriter();
        this.#reading = this.#readLoop();
        return "";
    }

    // Stops the reader, gives the streams back and closes the port; never throws.
    async close() {
        if (!this.#open) return;
        this.#closing = true;
        this.dropOutput();
        try {
            await this.#reader?.cancel();
        } catch {
            // The stream has failed already.
        }
        await this.#reading;
        try {
            this.#writer?.releaseLock();
        } catch {
            // Released already.
        }
        this.#writer = null;
        this.#open = false;
        this.#pending = 0;
        try {
            await this.#port.close();
        } catch {
            // A lost device cannot be closed; the browser has let it go.
        }
        this.#wake();
    }

    isOpen() {
        return this.#open;
    }

    // Up to `max` buffered bytes, removed from the buffer.
    take(max) {
        const count = Math.min(max, this.#buffered);
        const bytes = new Uint8Array(count);
        let filled = 0;
        while (filled < count) {
            const chunk = this.#input[0];
            const part = Math.min(count - filled, chunk.length - this.#inputAt);
            bytes.set(chunk.subarray(this.#inputAt, this.#inputAt + part), filled);
            filled += part;
            this.#inputAt += part;
            if (this.#inputAt === chunk.length) {
                this.#input.shift();
                this.#inputAt = 0;
            }
        }
        this.#buffered -= count;
        return bytes;
    }

    // The number of bytes buffered, without waiting.
    available() {
        return this.#buffered;
    }

    // True as soon as bytes are buffered; false after `ms` without any, or when the port
    // has failed or closed.
    waitForInput(ms) {
        if (this.#buffered > 0) return Promise.resolve(true);
        if (ms <= 0 || !this.#open || this.#failure) return Promise.resolve(false);
        this.#inputWaiter?.(false);
        return WebSerialLink.#bounded(ms, (done) => { this.#inputWaiter = done; });
    }

    // null while the port is healthy; else {gone, text}: gone when the device or its adapter
    // went away.
    failure() {
        return this.#failure;
    }

    // Queues bytes for sending; one writer sends them in order in the background.
    write(bytes) {
        if (!this.#open || this.#failure || !bytes.length) return;
        this.#output.push(Uint8Array.from(bytes));
        this.#pending += bytes.length;
        if (!this.#sending) this.#send();
    }

    pending() {
        return this.#pending;
    }

    // True when queued bytes were accepted within `ms` (at once when none are pending);
    // false on a closed or failed port, whose bytes go nowhere.
    waitWritten(ms) {
        if (!this.#open || this.#failure) return Promise.resolve(false);
        if (this.#pending === 0) return Promise.resolve(true);
        if (ms <= 0) return Promise.resolve(false);
        this.#writeWaiter?.(false);
        return WebSerialLink.#bounded(ms, (done) => { this.#writeWaiter = done; });
    }

    // A wait that the awaited event ends with true, through the `done` handed to `keep` (which
    // keeps it until then), or its one timer with false after `ms`; either way `keep(null)`.
    static #bounded(ms, keep) {
        return new Promise((resolve) => {
            const timer = setTimeout(() => done(false), ms);
            const done = (value) => {
                clearTimeout(timer);
                keep(null);
                resolve(value);
            };
            keep(done);
        });
    }

    // Forgets the queued bytes not yet handed to the stream.
    dropOutput() {
        for (const chunk of this.#output) this.#pending -= chunk.length;
        this.#output = [];
    }

    // How messages name the port: its USB ids when the browser tells them.
    name() {
        const info = this.#port.getInfo?.() ?? {};
        if (info.usbVendorId === undefined) return this.#words.portUnnamed;
        const hex = (id) => (id ?? 0).toString(16).padStart(4, "0");
        return `USB ${hex(info.usbVendorId)}:${hex(info.usbProductId)}`;
    }

    async #readLoop() {
        // After a line error (framing, parity, break, overrun) the browser gives a new
        // readable stream and the port goes on; the link's own checks see any byte lost.
        while (this.#port.readable && !this.#closing) {
            this.#reader = this.#port.readable.getReader();
            try {
                for (;;) {
                    const { value, done } = await this.#reader.read();
                    if (done) break;
                    if (value?.length) this.#received(value);
                }
                if (!this.#closing) this.#fail(true, this.#words.portClosed);
                break;
            } catch (error) {
                if (this.#closing) break;
                if (error.name === "NetworkError" || !this.#port.readable) {
                    this.#fail(error.name === "NetworkError", error.message || String(error));
                    break;
                }
            } finally {
                this.#reader.releaseLock();
                this.#reader = null;
            }
        }
    }

    #received(chunk) {
        this.#input.push(chunk);
        this.#buffered += chunk.length;
        // A device that sends without being asked must not fill the memory while nobody
        // reads: past the limit the oldest bytes go, as a system's full input buffer loses
        // them (the link drains such a line and refuses to send into it).
        while (this.#buffered > WebSerialLink.inputLimit) {
            this.#buffered -= this.#input.shift().length - this.#inputAt;
            this.#inputAt = 0;
        }
        this.#inputWaiter?.(true);
    }

    async #send() {
        this.#sending = true;
        try {
            while (this.#output.length && this.#writer) {
                // Whatever queued up meanwhile goes out as one chunk.
                const chunks = this.#output;
                this.#output = [];
                const size = chunks.reduce((sum, chunk) => sum + chunk.length, 0);
                const bytes = chunks.length === 1 ? chunks[0] : new Uint8Array(size);
                if (chunks.length > 1) {
                    let at = 0;
                    for (const chunk of chunks) {
                        bytes.set(chunk, at);
                        at += chunk.length;
                    }
                }
                await this.#writer.write(bytes);
                this.#pending = Math.max(0, this.#pending - size);
                this.#writeWaiter?.(true);
            }
        } catch (error) {
            if (!this.#closing)
                this.#fail(error.name === "NetworkError", error.message || String(error));
        } finally {
            this.#sending = false;
        }
    }

    #fail(gone, text) {
        if (!this.#failure) this.#failure = { gone, text };
        this.dropOutput();
        this.#pending = 0;
        this.#wake();
    }

    // Every pending wait ends: the port can no longer give what it waits for.
    #wake() {
        this.#inputWaiter?.(this.#buffered > 0);
        this.#writeWaiter?.(false);
    }
}
