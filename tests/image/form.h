#pragma once

// Test access to the settings by control name, so that a test reads like the form:
// form.set("P2_act_l", 2); QCOMPARE(form.list("P2_act_l"), 2).

#include "image/image.h"
#include "image/settings.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <string>
#include <utility>

namespace programmer {

namespace testing {

class Form {
public:
    Form() = default;
    explicit Form(const image::Settings& settings) : m_settings(settings) {}

    Form& set(const std::string& name, int index);               // drop-down list
    Form& set(const std::string& name, const std::string& text); // edit box
    Form& set(const std::string& name, const char* text) { return set(name, std::string(text)); }
    Form& set(const std::string& name, bool checked); // check box

    int list(const std::string& name) const;
    std::string text(const std::string& name) const;
    bool checked(const std::string& name) const;

    image::Image encode() const;
    Form& decode(const image::Image& image);

    // Every control's value by name: int, QString or bool.
    QMap<QString, QVariant> values() const;
    // The names of the controls that match `pattern` (anchored), in table order.
    static QStringList names(const QString& pattern);

    const image::Settings& settings() const { return m_settings; }

private:
    image::Settings m_settings;
};

// The image of the initial form with some bytes changed: {{position, value}, ...}.
image::Image defaultImageWith(std::initializer_list<std::pair<int, int>> bytes);

// The bytes from `first` to `last` as a QByteArray, for readable comparisons.
QByteArray bytes(const image::Image& image, int first, int last);

} // namespace testing

} // namespace programmer
