/*
 * Reads the state of the test window and builds the reference data that tests compare it with. The
 * Shell methods look widgets up by object name at the moment of the call, so they keep no state.
 * The image builders write a form's bytes in order through a cursor over a zeroed image, and the
 * second image is the first one with single bytes patched. The remaining functions turn an image
 * or a settings value into Qt types that a test can compare.
 */
#include "app_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "image/controls.h"

#include <initializer_list>
#include <variant>

namespace programmer::app {

QString Shell::status() const {
    return find<QLabel>(QStringLiteral("LabelStat"))->text();
}

int Shell::progress() const {
    return find<QProgressBar>(QStringLiteral("ProgressBar1"))->value();
}

QStringList Shell::enabledCommands() const {
    QStringList enabled;
    // The result keeps this order, and the tests compare whole lists, so their expected lists must
    // follow it too.
    for (const char* name : {"ComSelect", "Connect", "Disconnect", "TimeSync", "Button1", "Save",
                             "Load", "Write", "Read"})
        if (find(QLatin1String(name))->isEnabled())
            enabled << QLatin1String(name);
    return enabled;
}

namespace {

class ImageWriter {
public:
    void bytes(std::initializer_list<int> values) {
        for (int v : values)
            m_image.at(m_pos++) = static_cast<std::uint8_t>(v);
    }
    // Only moves the cursor: the image starts zeroed and is written front to back, so the skipped
    // bytes are already 0.
    void zeros(int count) { m_pos += std::size_t(count); }
    // Transition times, action byte, then four output records at their initial values.
    void eventPair(int time) {
        bytes({time, time, 0x88});
        for (int output = 0; output < 4; ++output)
            bytes({0x00, 1, 1, 1, 1, 1, 1});
    }
    image::Image take() const { return m_image; }
    std::size_t pos() const { return m_pos; }

private:
    image::Image m_image{};
    std::size_t m_pos = 0;
};

} // namespace

image::Image initialFormImage() {
    ImageWriter w;
    w.bytes({0x0F, 0x0F, 0x0F, 0x0C, 0x80});
    w.eventPair(1); // input 1, events 1 and 2
    w.zeros(6);     // input 1, frequency and packet parameters
    w.eventPair(1); // input 2, events 1 and 2
    w.eventPair(2); // input 1, events 3 and 4
    w.eventPair(2); // input 2, events 3 and 4
    for (int alarm = 0; alarm < 5; ++alarm) {
        w.bytes({0x00, 0x00, 0x00, 0x80});
        for (int output = 0; output < 4; ++output)
            w.bytes({0x00, 1, 1, 1});
    }
    w.bytes({1, 1, 1, 1, 0x88, 0x88}); // inputs 3 and 4
    // 5 + 4 * 31 (event pairs) + 6 + 5 * 20 (alarms) + 6 = 241.
    Q_ASSERT(w.pos() == 241);          // bytes 241..255 stay 0
    return w.take();
}

image::Image fileImage() {
    image::Image image = initialFormImage();
    image[1] = 0x20;
    // Alarm 1 starts at 5 + 4 * 31 + 6 = 135, and its fourth byte is the 0x80 written above.
    image[135 + 3] = 0x40;
    image[242] = 0x90;
    return image;
}

QByteArray toBytes(const image::Image& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

// Takes a copy because the control references point into the settings object; the returned strings
// do not depend on it.
QStringList describe(image::Settings settings) {
    QStringList lines;
    for (const image::ControlRef& ref : image::controlsOf(settings)) {
        const QString value = std::visit(
            [](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return QString::fromStdString(*field);
                else
                    return QString::number(int(*field));
            },
            ref.value);
        lines << QString::fromStdString(ref.name) + QLatin1Char('=') + value;
    }
    return lines;
}

} // namespace programmer::app
