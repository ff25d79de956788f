/*
 * Reads and writes image settings through the control list that image::controlsOf builds, where
 * each entry pairs a name with a typed pointer to its value. Setters write through that pointer
 * and return the form so that calls chain, while the const readers search a copy of the settings.
 * Encoding and decoding hand the same settings to the image codec, so a test can set controls,
 * encode, decode and read back on one object.
 */
#include "form.h"

#include "image/codec.h"
#include "image/controls.h"

#include <QtGlobal>

#include <variant>

namespace programmer::testing {

namespace {

// T must be the exact type the control holds. An unknown name or another type ends the test
// program through qFatal, so callers use the result unchecked.
template <class T> T* field(image::Settings& settings, const std::string& name) {
    for (const image::ControlRef& control : image::controlsOf(settings)) {
        if (control.name != name)
            continue;
        // The variant holds pointers, so get_if gives a pointer to a pointer.
        if (auto* value = std::get_if<T*>(&control.value))
            return *value;
        qFatal("control %s is of another kind", name.c_str());
    }
    qFatal("no control named %s", name.c_str());
}

template <class T> T valueOf(const image::Settings& settings, const std::string& name) {
    // controlsOf needs settings it may hand out mutable pointers to; the value is returned by copy
    // because the pointer dies with this local.
    image::Settings copy = settings;
    return *field<T>(copy, name);
}

} // namespace

Form& Form::set(const std::string& name, int index) {
    *field<int>(m_settings, name) = index;
    return *this;
}

Form& Form::set(const std::string& name, const std::string& text) {
    *field<std::string>(m_settings, name) = text;
    return *this;
}

// A string literal would convert to bool in preference to std::string, which is why the class also
// has a const char* overload.
Form& Form::set(const std::string& name, bool checked) {
    *field<bool>(m_settings, name) = checked;
    return *this;
}

int Form::list(const std::string& name) const {
    return valueOf<int>(m_settings, name);
}
std::string Form::text(const std::string& name) const {
    return valueOf<std::string>(m_settings, name);
}
bool Form::checked(const std::string& name) const {
    return valueOf<bool>(m_settings, name);
}

image::Image Form::encode() const {
    return image::encode(m_settings);
}

Form& Form::decode(const image::Image& image) {
    image::decode(image, m_settings);
    return *this;
}

QMap<QString, QVariant> Form::values() const {
    image::Settings copy = m_settings;
    QMap<QString, QVariant> result;
    for (const image::ControlRef& control : image::controlsOf(copy)) {
        const QString name = QString::fromStdString(control.name);
        std::visit(
            [&](auto* value) {
                using T = std::remove_pointer_t<decltype(value)>;
                // QVariant takes int and bool directly, but text has to become a QString first.
                if constexpr (std::is_same_v<T, std::string>)
                    result.insert(name, QString::fromStdString(*value));
                else
                    result.insert(name, *value);
            },
            control.value);
    }
    return result;
}

QStringList Form::names(const QString& pattern) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    image::Settings settings;
    QStringList result;
    for (const image::ControlRef& control : image::controlsOf(settings)) {
        const QString name = QString::fromStdString(control.name);
        if (re.match(name).hasMatch())
            result << name;
    }
    return result;
}

image::Image defaultImageWith(std::initializer_list<std::pair<int, int>> changes) {
    image::Image image = image::encode(image::Settings{});
    // Values are cut to their low eight bits, so 256 would be stored as 0.
    for (const auto& [position, value] : changes)
        image[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(value);
    return image;
}

QByteArray bytes(const image::Image& image, int first, int last) {
    // Both ends are included, hence the + 1: 135 to 154 gives 20 bytes.
    return QByteArray(reinterpret_cast<const char*>(image.data()) + first, last - first + 1);
}

} // namespace programmer::testing
