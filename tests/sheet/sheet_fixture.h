#pragma once

#include "image/codec.h"
#include "image/controls.h"
#include "image/settings.h"
#include "image/settings_json.h"
#include "sheet/sheet_document.h"
#include "sheet/sheet_model.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

// Configurations by their JSON, the sheet of a configuration, and the text of a PDF as
// pdftotext reads it.
namespace sheet_fixture {

using namespace programmer;

// The initial form with the controls that `json` names set; a bad JSON fails the test.
inline image::Settings settingsFrom(const QByteArray& json) {
    image::Settings settings;
    const std::string error = image::readSettingsJson(json.toStdString(), settings);
    if (!error.empty())
        qFatal("bad settings JSON: %s", error.c_str());
    return settings;
}

// Every event of every input acting, every output making pulses, every alarm on every day:
// the most a sheet can hold.
inline image::Settings fullSettings() {
    image::Settings settings;
    settings.input1.enableFall34 = settings.input1.enableRise34 = true;
    settings.input2.enableFall34 = settings.input2.enableRise34 = true;
    for (image::ControlRef& control : image::controlsOf(settings)) {
        const bool modeList =
            control.name.find("_mode_") != std::string::npos || control.name.ends_with("_mode");
        if (modeList && control.name != "Port1_mode")
            *std::get<int*>(control.value) = 4; // "Формировать импульсы"
        if (control.name.ends_with("_n"))
            *std::get<std::string*>(control.value) = "5";
    }
    for (image::SimpleInput& input : settings.inputs34)
        input.actionFall = input.actionRise = 1;
    for (std::size_t k = 0; k < settings.alarms.size(); ++k) {
        image::Alarm& alarm = settings.alarms[k];
        alarm.enabled = true;
        alarm.time = std::to_string(10 + k) + ":00";
        alarm.days.fill(true);
    }
    return settings;
}

// Every number box (each edit box but the alarm times) holding `text`.
inline image::Settings everyNumberBoxAt(const std::string& text) {
    image::Settings settings;
    for (image::ControlRef& control : image::controlsOf(settings))
        if (std::string* const* box = std::get_if<std::string*>(&control.value);
            box && !control.accepts)
            **box = text;
    return settings;
}

inline const sheet::SheetHead& testHead() {
    static const sheet::SheetHead head{QStringLiteral("sample.cff"),
                                       QDateTime(QDate(2025, 3, 1), QTime(8, 0)),
                                       QStringLiteral("9.9.9")};
    return head;
}

inline sheet::Sheet sheetOf(const image::Settings& settings,
                            const QList<sheet::UnheldValue>& unheld = {}) {
    return sheet::buildSheet(image::encode(settings), image::Settings{}, testHead(), unheld);
}

// `text` with its white space folded to single blanks, as pdfText() gives it.
inline QString folded(QString text) {
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

// The text of page `page` (1-based; 0 for all) of a PDF, white space folded to single
// blanks; empty when pdftotext is missing or fails, which fails the calling test.
inline QString pdfText(const QByteArray& pdf, int page = 0) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << path << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), args);
    if (!process.waitForFinished(20'000) || process.exitCode() != 0) {
        qWarning("pdftotext (Debian package poppler-utils) failed: %s",
                 qPrintable(process.errorString()));
        return {};
    }
    return folded(QString::fromUtf8(process.readAllStandardOutput()));
}

} // namespace sheet_fixture
