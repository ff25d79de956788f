#pragma once

#include "device_log.h"
#include "json_lines.h"

#include "records/record.h"

#include <QDateTime>

#include <optional>

// One layout for a device's record wherever it is written as JSON: a line of the --log and a
// line of `records --json` name the same facts with the same keys, in the same order, with
// the same forms, so that one reader takes both.
namespace programmer::cli {

// A time as the records give it: ISO 8601 with milliseconds and its zone's offset in numbers
// ("2026-12-17T09:05:03.042+03:00", never "Z"); empty for none.
QString recordTime(const QDateTime& time);

// The record of a device's work as the database keeps it (its id is the entry's).
records::Record recordOf(const DeviceRecord& entry);

// The record's fields, its keys always in this order: id, time, station, process, adapter
// (link, description, manufacturer, serialNumber, vendorId, productId), port, source, sha256,
// outcome, message, resent, ms, clockSet, backup, previousSha256, version, failure,
// operator, batch, clockDrift. What is not known is null. `usb` is what the system told of
// the adapter when the device was written (the database keeps its link name alone).
Json recordJson(const records::Record& record, const std::optional<link::PortInfo>& usb = {});

} // namespace programmer::cli
