/*
 * Maps an exception thrown by a device's work to its short code by its dynamic type, with a
 * LinkError split further by kind and any unrecognised type given kOther.
 */
#include "failure_codes.h"

#include "link/device.h"
#include "link/link.h"

namespace programmer::cli::failure {

QString codeOf(const std::exception& error) {
    if (const auto* link = dynamic_cast<const link::LinkError*>(&error)) {
        switch (link->kind()) {
        case link::LinkError::Kind::Open:
            return kPortOpen;
        case link::LinkError::Kind::Disconnected:
            return kDisconnected;
        case link::LinkError::Kind::Port:
            return kPort;
        case link::LinkError::Kind::Interrupted:
            return kInterrupted;
        }
    }
    // Tested before TransferError, so an exception that is both gets the narrower code.
    if (dynamic_cast<const link::WriteNotProven*>(&error))
        return kNotProven;
    if (dynamic_cast<const link::TransferError*>(&error))
        return kTransfer;
    return kOther;
}

} // namespace programmer::cli::failure
