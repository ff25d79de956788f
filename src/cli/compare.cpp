/*
 * Compares two images in two ways: byte by byte at their positions, and control by control after
 * both are decoded. Both ways rest on indexes into the list that controlsOf gives, whose order has
 * to be the same for any settings. An index from the position table or from differingControls then
 * finds the right control in whichever list it is used on.
 */
#include "compare.h"

#include "sources.h"
#include "words_text.h"

#include "image/controls.h"
#include "image/describe.h"
#include "image/json_text.h"
#include "image/positions.h"

namespace programmer::cli {
namespace {

// A string_view need not end in a zero byte, so the length is passed along.
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// One control's value as a settings file writes it: 3, "120", true.
QByteArray jsonValue(const image::ControlRef& control) {
    std::string out;
    image::appendJsonValue(out, control);
    return QByteArray::fromStdString(out);
}

// Only the digits are put in upper case, not the prefix: 10 becomes "0x0A".
QString hex(std::uint8_t byte) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QStringList byteDifferences(const image::Image& expected, const image::Image& actual,
                            const QString& expectedName, const QString& actualName) {
    // These settings come from neither image. Their controls serve for names and captions only,
    // and the values shown are the raw bytes.
    image::Settings settings;
    const std::vector<image::ControlRef> controls = image::controlsOf(settings);
    const auto& stored = image::controlsAtPositions();
    QStringList lines;
    for (std::size_t k = 0; k < image::kImageSize; ++k) {
        if (expected[k] == actual[k])
            continue;
        // One byte can store several controls, which are joined with commas; a byte that stores
        // none is reported as reserved.
        QStringList names;
        for (const std::size_t index : stored[k])
            names << QStringLiteral("%1 (%2)").arg(QString::fromStdString(controls[index].name),
                                                   utf8(image::captionPath(controls[index])));
        // Each arg call fills the lowest markers still open: first the position, then the two
        // names with their values, last the controls.
        lines << words::text(words::kByteDiffers)
                     .arg(k)
                     .arg(expectedName, hex(expected[k]), actualName, hex(actual[k]))
                     .arg(names.isEmpty()
                              ? words::text(words::kReservedByte)
                              : words::text(words::kByteHolds) + names.join(QStringLiteral(", ")));
    }
    return lines;
}

QList<SettingsDifference> settingsDifferences(const image::Image& a, const image::Image& b) {
    image::Settings left = decodedOnInitial(a);
    image::Settings right = decodedOnInitial(b);
    const std::vector<image::ControlRef> leftControls = image::controlsOf(left);
    const std::vector<image::ControlRef> rightControls = image::controlsOf(right);
    QList<SettingsDifference> differences;
    // The same index is used on both lists, so `l` and `r` are one control in two images. That is
    // why the name, page and caption are taken from the left one alone.
    for (const std::size_t index : image::differingControls(left, right)) {
        const image::ControlRef& l = leftControls[index];
        const image::ControlRef& r = rightControls[index];
        differences << SettingsDifference{QString::fromStdString(l.name),
                                          utf8(l.captions.page),
                                          utf8(image::captionPath(l)),
                                          utf8(image::valueWithUnit(l)),
                                          utf8(image::valueWithUnit(r)),
                                          jsonValue(l),
                                          jsonValue(r)};
    }
    return differences;
}

} // namespace programmer::cli
