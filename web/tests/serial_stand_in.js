// For tests only: navigator.serial in front of the page, with a port that relays its bytes
// over a WebSocket (web/tests/relay.mjs) to the device emulator, since Chromium lists no
// pseudo-terminal. It behaves as Web Serial does where the page can tell: open() with the line
// settings, readable and writable streams while open, setSignals(), getInfo(), close() only
// with the streams unlocked, and a lost connection errors the readable stream with the
// browser's NetworkError "The device has been lost.", as pulling the adapter does.
// The test sets window.serialStandIn = { url, cancel } before this runs; the page's calls
// are recorded in it (options of each open, signals set).
"use strict";

(() => {
    const config = window.serialStandIn;
    config.opens = [];
    config.signals = [];
    const lost = () => new DOMException("The device has been lost.", "NetworkError");

    class StandInPort extends EventTarget {
        #socket = null;
        readable = null;
        writable = null;

        getInfo() {
            return { usbVendorId: 0x0403, usbProductId: 0x6001 };
        }

        async open(options) {
            if (this.#socket) throw new DOMException("The port is already open.", "InvalidStateError");
            if (!(options?.baudRate > 0)) throw new TypeError("Failed to execute 'open' on 'SerialPort': Invalid baud rate.");
            config.opens.push({ ...options });
            const socket = new WebSocket(config.url);
            socket.binaryType = "arraybuffer";
            await new Promise((resolve, reject) => {
                socket.onopen = resolve;
                socket.onerror = () => reject(new DOMException("Failed to open serial port.", "NetworkError"));
            });
            this.#socket = socket;
            let source;
            this.readable = new ReadableStream({
                start(controller) { source = controller; },
            });
            socket.onmessage = (event) => source.enqueue(new Uint8Array(event.data));
            socket.onerror = null;
            socket.onclose = () => {
                if (this.#socket !== socket) return;
                // The port is gone while open: the streams end as on a real unplug.
                this.readable = null;
                this.writable = null;
                try {
                    source.error(lost());
                } catch {
                    // Cancelled already.
                }
            };
            this.writable = new WritableStream({
                write(chunk) {
                    if (socket.readyState !== WebSocket.OPEN) throw lost();
                    socket.send(chunk);
                },
            });
        }

        async setSignals(signals) {
            if (!this.#socket) throw new DOMException("The port is closed.", "InvalidStateError");
            config.signals.push({ ...signals });
        }

        async close() {
            if (!this.#socket) throw new DOMException("The port is already closed.", "InvalidStateError");
            if (this.readable?.locked || this.writable?.locked)
                throw new TypeError("Failed to execute 'close' on 'SerialPort': Cannot cancel a locked stream");
            const socket = this.#socket;
            this.#socket = null;
            await this.readable?.cancel().catch(() => {});
            await this.writable?.abort().catch(() => {});
            this.readable = null;
            this.writable = null;
            socket.close();
        }
    }

    const serial = new EventTarget();
    serial.requestPort = async () => {
        if (config.cancel)
            throw new DOMException("No port selected by the user.", "NotFoundError");
        return new StandInPort();
    };
    serial.getPorts = async () => [];
    Object.defineProperty(Navigator.prototype, "serial", { get: () => serial, configurable: true });
})();
