// A WebSocket server that relays bytes between the page's stand-in serial port and the
// device emulator's pseudo-terminal: one WebSocket connection is one open of the port. Node
// has no WebSocket server, so the handshake and the frames are written here (binary frames,
// close, ping); nothing is buffered on the way, in either direction.
// Usage as a program: node relay.mjs PTY   (prints ws://127.0.0.1:PORT/)
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { constants, openSync } from "node:fs";
import { createServer } from "node:http";
import tty from "node:tty";

const GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

function frame(opcode, payload = Buffer.alloc(0)) {
    const length = payload.length;
    const head = length < 126 ? Buffer.from([0x80 | opcode, length])
        : length < 65536 ? Buffer.from([0x80 | opcode, 126, length >> 8, length & 255])
            : Buffer.concat([Buffer.from([0x80 | opcode, 127]),
                             (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(length)); return b; })()]);
    return Buffer.concat([head, payload]);
}

// Reads the client's frames (always masked) from `socket`; calls onFrame(opcode, payload).
function readFrames(socket, onFrame) {
    let buffer = Buffer.alloc(0);
    socket.on("data", (chunk) => {
        buffer = buffer.length ? Buffer.concat([buffer, chunk]) : chunk;
        for (;;) {
            if (buffer.length < 2) return;
            const opcode = buffer[0] & 15;
            let length = buffer[1] & 127;
            let at = 2;
            if (length === 126) {
                if (buffer.length < 4) return;
                length = buffer.readUInt16BE(2);
                at = 4;
            } else if (length === 127) {
                if (buffer.length < 10) return;
                length = Number(buffer.readBigUInt64BE(2));
                at = 10;
            }
            const masked = (buffer[1] & 128) !== 0;
            const end = at + (masked ? 4 : 0) + length;
            if (buffer.length < end) return;
            const payload = Buffer.from(buffer.subarray(end - length, end));
            if (masked) {
                const mask = buffer.subarray(at, at + 4);
                for (let i = 0; i < length; ++i) payload[i] ^= mask[i & 3];
            }
            buffer = buffer.subarray(end);
            onFrame(opcode, payload);
        }
    });
}

// Opens the terminal `path` as a raw line (no echo, no line editing, no character mapping):
// a reading and a writing stream on two descriptors of it.
export function openLine(path) {
    execFileSync("stty", ["-F", path, "raw", "-echo", "-echonl", "-iexten", "-ixoff"]);
    const input = new tty.ReadStream(openSync(path, constants.O_RDWR | constants.O_NOCTTY));
    const output = new tty.WriteStream(openSync(path, constants.O_RDWR | constants.O_NOCTTY));
    return { input, output };
}

// Starts the relay on 127.0.0.1; `target()` names the terminal each new connection opens.
// Resolves to { url, connections, close }.
export function startRelay(target) {
    const sockets = new Set();
    let connections = 0;
    const server = createServer((request, response) => response.writeHead(426).end());
    server.on("upgrade", (request, socket) => {
        const key = request.headers["sec-websocket-key"];
        if (!key) {
            socket.end("HTTP/1.1 400 Bad Request\r\n\r\n");
            return;
        }
        const accept = createHash("sha1").update(key + GUID).digest("base64");
        socket.setNoDelay(true);
        let line;
        try {
            line = openLine(target());
        } catch (error) {
            socket.end("HTTP/1.1 503 Service Unavailable\r\n\r\n");
            return;
        }
        ++connections;
        sockets.add(socket);
        socket.write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n" +
                     `Connection: Upgrade\r\nSec-WebSocket-Accept: ${accept}\r\n\r\n`);
        let closed = false;
        const finish = () => {
            if (closed) return;
            closed = true;
            sockets.delete(socket);
            line.input.destroy();
            line.output.destroy();
            if (!socket.destroyed) socket.end(frame(8));
        };
        // The device's bytes go out as they come; a hang-up of the terminal (EIO) closes
        // the connection, as an unplugged adapter ends the port.
        line.input.on("data", (bytes) => { if (!closed) socket.write(frame(2, bytes)); });
        for (const event of ["error", "end", "close"]) line.input.on(event, finish);
        line.output.on("error", finish);
        readFrames(socket, (opcode, payload) => {
            if (closed) return;
            if (opcode === 2 || opcode === 0) line.output.write(payload);
            else if (opcode === 9) socket.write(frame(10, payload));
            else if (opcode === 8) finish();
        });
        socket.on("close", finish);
        socket.on("error", finish);
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
        url: `ws://127.0.0.1:${server.address().port}/`,
        connections: () => connections,
        close() {
            for (const socket of sockets) socket.destroy();
            server.close();
        },
    })));
}

if (import.meta.url === `file://${process.argv[1]}`) {
    const path = process.argv[2];
    if (!path) {
        console.error("usage: node relay.mjs PTY");
        process.exit(2);
    }
    const relay = await startRelay(() => path);
    console.log(relay.url);
}
