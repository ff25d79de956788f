#pragma once

#include <QColor>
#include <QFont>
#include <QPen>

// The sheet's page, in units of 0.1 mm on an A4 page, and the fonts and pens it draws with:
// black on white, greys only where a print without them still reads.
namespace programmer::sheet::style {

inline constexpr double kPageWidth = 2100;
inline constexpr double kPageHeight = 2970;
inline constexpr double kSideMargin = 150;
inline constexpr double kTopMargin = 130;
inline constexpr double kBottomMargin = 150;
inline constexpr double kContentWidth = kPageWidth - 2 * kSideMargin;
inline constexpr double kContentBottom = kPageHeight - kBottomMargin;
inline constexpr double kFooterTop = kPageHeight - 110;

inline constexpr double kIndent = 50; // one level of nesting
inline constexpr double kGap = 25;    // between sections' parts

enum class Font { Title, Section, Heading, Body, BodyBold, Small, SmallBold };

// Pixel sizes in page units, so that the text measures the same on every device.
inline QFont font(Font kind) {
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: "ff" of ".cff" stays two letters when the PDF's text is searched or copied.
    f.setStyleStrategy(QFont::PreferNoShaping);
    switch (kind) {
    case Font::Title:
        f.setPixelSize(64);
        f.setBold(true);
        break;
    case Font::Section:
        f.setPixelSize(42);
        f.setBold(true);
        break;
    case Font::Heading:
        f.setPixelSize(34);
        f.setBold(true);
        break;
    case Font::Body:
        f.setPixelSize(31);
        break;
    case Font::BodyBold:
        f.setPixelSize(31);
        f.setBold(true);
        break;
    case Font::Small:
        f.setPixelSize(26);
        break;
    case Font::SmallBold:
        f.setPixelSize(26);
        f.setBold(true);
        break;
    }
    return f;
}

inline QPen pen(double width, const QColor& colour = Qt::black) {
    QPen p(colour, width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}
inline constexpr double kThin = 3;
inline constexpr double kLine = 5;
inline constexpr double kThick = 8;
inline QColor lightGrey() {
    return QColor(225, 225, 225);
}
inline QColor midGrey() {
    return QColor(150, 150, 150);
}

} // namespace programmer::sheet::style
