#pragma once

#include "support/pty_client.h"

#include <QByteArray>

// The emulator suites' image: 256 bytes counting 0, 1, ..., 255.
inline QByteArray countingImage() {
    QByteArray bytes(256, '\0');
    for (int k = 0; k < 256; ++k)
        bytes[k] = char(k);
    return bytes;
}

// Sends image bytes [from, to) of an image write that is already under way: each byte, its
// echo, "N". False at the first echo that does not come back as sent.
inline bool sendImageBytes(PtyClient& port, const QByteArray& image, int from, int to) {
    constexpr int kEchoMs = 2000;
    for (int k = from; k < to; ++k) {
        if (!port.write(image.mid(k, 1)) || port.read(1, kEchoMs) != image.mid(k, 1) ||
            !port.write("N"))
            return false;
    }
    return true;
}
