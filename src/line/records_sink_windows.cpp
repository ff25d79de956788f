// Device records in a database are kept by the station, which is Linux's only.

#include "records_sink.h"

#include "words_text.h"

namespace programmer::cli {

struct RecordsSink::Open {};

RecordsSink::RecordsSink(Console& console) : m_console(console) {}
RecordsSink::~RecordsSink() = default;

bool RecordsSink::open(const QString&, const QString&) {
    m_console.error(words::text(words::kRecordsOptionLinuxOnly));
    return false;
}

bool RecordsSink::isOpen() const {
    return false;
}
QString RecordsSink::keep(const DeviceRecord&) {
    return {};
}
void RecordsSink::finish() {}

} // namespace programmer::cli
