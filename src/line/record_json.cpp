/*
 * Shapes a device's record in two steps: recordOf() copies the entry into the database's form, and
 * recordJson() lays that form out as JSON. A log line passes through both, so what the first step
 * derives, such as the hash of the previous image, appears there too. USB details travel beside
 * the record as a separate argument, because the record itself has only the adapter's link name.
 */
#include "record_json.h"

#include "adapter.h"

#include <QCoreApplication>
#include <QCryptographicHash>

namespace programmer::cli {

QString recordTime(const QDateTime& time) {
    if (!time.isValid())
        return {};
    // Qt writes a local time without its offset, so the time is first turned into one with the
    // fixed offset in force at that moment.
    const QDateTime withOffset = time.toOffsetFromUtc(time.offsetFromUtc());
    QString text = withOffset.toString(Qt::ISODateWithMs);
    // Qt writes a zero offset as "Z"; the records always give the offset in numbers.
    if (text.endsWith(QLatin1Char('Z'))) {
        text.chop(1);
        text += QStringLiteral("+00:00");
    }
    return text;
}

records::Record recordOf(const DeviceRecord& entry) {
    records::Record record;
    record.id = entry.id;
    record.time = entry.time;
    record.host = entry.host;
    record.process = QCoreApplication::applicationPid();
    record.adapter = adapterLinkName(entry.port);
    record.port = entry.port;
    record.source = entry.source;
    record.sha256 = entry.sha256;
    record.outcome = entry.outcome;
    record.failure = entry.failure;
    record.message = entry.message;
    record.operatorName = entry.operatorName;
    record.batch = entry.batch;
    record.clockDrift = entry.clockDrift;
    record.resent = entry.resent;
    record.ms = entry.ms;
    record.clockSet = entry.clockSet;
    record.backup = entry.backup;
    record.previousImage = entry.previous;
    // Even no bytes have a SHA-256, so an absent previous image must leave the field empty instead
    // of giving it a plausible hash.
    if (!entry.previous.isEmpty())
        record.previousSha256 = QString::fromLatin1(
            QCryptographicHash::hash(entry.previous, QCryptographicHash::Sha256).toHex());
    record.version = entry.version;
    return record;
}

Json recordJson(const records::Record& record, const std::optional<link::PortInfo>& usb) {
    // A named object, since `port` may refer to it until the return; without USB details the
    // adapter object still gets all its keys.
    const link::PortInfo none;
    const link::PortInfo& port = usb ? *usb : none;
    // A clock drift of 0 is a reading and is written as 0; only an absent one becomes null.
    return {{"id", jsonTextOrNull(record.id)},
            {"time", jsonTextOrNull(recordTime(record.time))},
            {"station", jsonText(record.host)},
            {"process", record.process},
            {"adapter",
             {{"link", jsonTextOrNull(record.adapter)},
              {"description", jsonTextOrNull(port.description)},
              {"manufacturer", jsonTextOrNull(port.manufacturer)},
              {"serialNumber", jsonTextOrNull(port.serialNumber)},
              {"vendorId", usbIdValue(port.vendorId)},
              {"productId", usbIdValue(port.productId)}}},
            {"port", jsonText(record.port)},
            {"source", jsonText(record.source)},
            {"sha256", jsonText(record.sha256)},
            {"outcome", jsonText(record.outcome)},
            {"message", jsonTextOrNull(record.message)},
            {"resent", record.resent},
            {"ms", record.ms},
            {"clockSet", jsonTextOrNull(recordTime(record.clockSet))},
            {"backup", jsonTextOrNull(record.backup)},
            {"previousSha256", jsonTextOrNull(record.previousSha256)},
            {"version", jsonTextOrNull(record.version)},
            // Added in 2.0: after the earlier fields, so a CSV's columns keep their places.
            {"failure", jsonTextOrNull(record.failure)},
            {"operator", jsonTextOrNull(record.operatorName)},
            {"batch", jsonTextOrNull(record.batch)},
            {"clockDrift", record.clockDrift ? Json(*record.clockDrift) : Json()}};
}

} // namespace programmer::cli
