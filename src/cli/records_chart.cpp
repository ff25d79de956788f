// `records --chart`: one picture of the records for a quality engineer, drawn once with
// QPainter and written as PNG (QImage), SVG (QSvgGenerator) or PDF (QPdfWriter).

#include "records_chart.h"

#include "words_text.h"

#include "file/config_file.h"
#include "file/file_identity.h"
#include "file/native_path.h"
#include "records/summary.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace programmer::cli {

namespace {

// ---------------------------------------------------------------------------------------
// What is drawn: the figures of each day of the period and the failures of the whole of it.

struct DayFigures {
    int devices = 0;   // devices of the day (each station's count added up)
    int firstPass = 0; // ... whose first attempt of the day succeeded
    // The clock drifts that were read: how many, the largest and the median, absolute, in
    // seconds.
    int driftsRead = 0;
    qint64 largestDrift = 0;
    qint64 medianDrift = 0;

    std::optional<double> yield() const {
        return devices > 0 ? std::optional(100.0 * firstPass / devices) : std::nullopt;
    }
};

struct FailureCount {
    QString words; // as the summary shows the kind: in the words of its newest record
    int count = 0;
    QDateTime newest;
};

struct ChartFigures {
    int records = 0;
    int failed = 0;
    int devices = 0;
    int firstPass = 0;
    bool anyDrift = false;
    QDate first;                  // the period's first day (local time)
    std::vector<DayFigures> days; // every day from `first` on, those without records too
    QList<FailureCount> failures; // every kind, the most common first
};

// The local day of a moment, as the summary counts days. The offset from UTC is asked for
// once per quarter of an hour of UTC (today's zones change their offsets on such boundaries):
// Qt asks the system for its time zone on every conversion, which for a million records
// would take a second or two.
class LocalDays {
public:
    QDate dayOf(const QDateTime& time) {
        constexpr qint64 quarter = 15 * 60;
        const qint64 seconds = time.toSecsSinceEpoch();
        const qint64 bucket = seconds >= 0 ? seconds / quarter : (seconds + 1) / quarter - 1;
        if (!m_bucket || *m_bucket != bucket) {
            m_bucket = bucket;
            m_offset = QDateTime::fromSecsSinceEpoch(bucket * quarter, Qt::UTC)
                           .toLocalTime()
                           .offsetFromUtc();
        }
        const qint64 local = seconds + m_offset;
        constexpr qint64 day = 24 * 60 * 60;
        constexpr qint64 julianDayOfEpoch = 2440588;
        return QDate::fromJulianDay((local >= 0 ? local / day : (local + 1) / day - 1) +
                                    julianDayOfEpoch);
    }

private:
    std::optional<qint64> m_bucket;
    int m_offset = 0;
};

bool succeeded(const records::Record& record) {
    return record.outcome == records::kWritten || record.outcome == records::kVerified;
}

// A device at a station on a day (by the day's number), as the summary tells devices apart:
// by its adapter, or by its port where the adapter is not known.
struct DeviceDay {
    qint64 day = 0;
    QString host;
    QString device;

    bool operator==(const DeviceDay&) const = default;
};

size_t qHash(const DeviceDay& key, size_t seed = 0) {
    return qHashMulti(seed, key.day, key.host, key.device);
}

} // namespace

// What a chart needs of the records, gathered one record at a time.
class ChartTally {
public:
    void add(const records::Record& record);
    ChartFigures figures() const;

private:
    int m_records = 0;
    int m_failed = 0;
    LocalDays m_localDays;
    std::optional<qint64> m_first; // the days' numbers
    std::optional<qint64> m_last;
    // Each device's first attempt of each day at each station: all that the summary needs
    // for the yield, and a few thousand records in place of a million, each of which it would
    // turn into local time by asking the system for its time zone.
    QHash<DeviceDay, qsizetype> m_firstAttemptOf;
    QList<records::Record> m_firstAttempts;
    std::vector<std::pair<qint64, qint64>> m_drifts; // the day's number, the absolute drift
    // Failures by kind: the code where the record has one, else its words without the port;
    // shown in the words of the kind's newest record, as the summary shows them.
    QHash<QString, QString> m_wordsOfMessage;
    QHash<QString, qsizetype> m_indexOfKind;
    QList<FailureCount> m_failures;
};

void ChartTally::add(const records::Record& record) {
    // A record has a time whenever this program stored it; one without could be put on no
    // day of the period.
    if (!record.time.isValid())
        return;
    ++m_records;
    const qint64 day = m_localDays.dayOf(record.time).toJulianDay();
    m_first = std::min(m_first.value_or(day), day);
    m_last = std::max(m_last.value_or(day), day);
    const DeviceDay device{day, record.host,
                           record.adapter.isEmpty() ? record.port : record.adapter};
    if (const auto known = m_firstAttemptOf.constFind(device);
        known == m_firstAttemptOf.constEnd()) {
        m_firstAttemptOf.insert(device, m_firstAttempts.size());
        m_firstAttempts.append(record);
    } else if (record.time < m_firstAttempts[*known].time)
        m_firstAttempts[*known] = record;
    if (record.clockDrift)
        m_drifts.emplace_back(day, std::abs(*record.clockDrift));
    if (succeeded(record))
        return;
    ++m_failed;
    auto words = m_wordsOfMessage.constFind(record.message);
    if (words == m_wordsOfMessage.constEnd())
        words = m_wordsOfMessage.insert(record.message, records::failureKind(record.message));
    const QString kind = record.failure.isEmpty() ? QStringLiteral("words:") + *words
                                                  : QStringLiteral("code:") + record.failure;
    auto index = m_indexOfKind.constFind(kind);
    if (index == m_indexOfKind.constEnd()) {
        index = m_indexOfKind.insert(kind, m_failures.size());
        m_failures.append(FailureCount());
    }
    FailureCount& failure = m_failures[*index];
    if (failure.count++ == 0 || record.time > failure.newest) {
        failure.newest = record.time;
        failure.words = !words->isEmpty()           ? *words
                        : !record.failure.isEmpty() ? record.failure
                                                    : words::text(words::kChartNoDescription);
    }
}

ChartFigures ChartTally::figures() const {
    ChartFigures figures;
    figures.records = m_records;
    figures.failed = m_failed;
    if (m_records == 0)
        return figures;
    figures.first = QDate::fromJulianDay(*m_first);
    figures.days.resize(std::size_t(*m_last - *m_first + 1));
    // The yield as the summary counts it, its stations' figures added up per day.
    for (const records::DaySummary& summary : records::summarize(m_firstAttempts)) {
        const qint64 index = figures.first.daysTo(summary.day);
        if (index < 0 || index >= qint64(figures.days.size()))
            continue;
        DayFigures& day = figures.days[std::size_t(index)];
        day.devices += summary.devices;
        day.firstPass += summary.firstPass;
        figures.devices += summary.devices;
        figures.firstPass += summary.firstPass;
    }
    // Each day's drifts: how many, the median and the largest.
    std::vector<std::vector<qint64>> driftsOfDay(figures.days.size());
    for (const auto& [day, drift] : m_drifts)
        driftsOfDay[std::size_t(day - *m_first)].push_back(drift);
    for (std::size_t k = 0; k < driftsOfDay.size(); ++k) {
        std::vector<qint64>& read = driftsOfDay[k];
        if (read.empty())
            continue;
        DayFigures& day = figures.days[k];
        const auto middle = read.begin() + std::ptrdiff_t(read.size() / 2);
        std::nth_element(read.begin(), middle, read.end());
        day.driftsRead = int(read.size());
        day.medianDrift = *middle;
        day.largestDrift = *std::max_element(middle, read.end());
        figures.anyDrift = true;
    }
    // The most common first; equal counts by their words, so that every run draws the same.
    figures.failures = m_failures;
    std::sort(figures.failures.begin(), figures.failures.end(),
              [](const FailureCount& a, const FailureCount& b) {
                  return a.count != b.count ? a.count > b.count : a.words < b.words;
              });
    return figures;
}

namespace {

// ---------------------------------------------------------------------------------------
// How it is drawn: on a canvas of kWidth x kHeight units (the PNG's pixels), black on white
// with one dark and one light tone per panel, so that a print without colour still reads.

constexpr double kWidth = 1400;
constexpr double kHeight = 1000;
constexpr double kMargin = 40;

const QColor kText(0x1a, 0x1a, 0x1a);
const QColor kQuietText(0x55, 0x55, 0x55);
const QColor kGrid(0xdd, 0xdd, 0xdd);
const QColor kAxis(0x88, 0x88, 0x88);
const QColor kYieldLine(0x1f, 0x4e, 0x79);   // dark: the yield
const QColor kDeviceBars(0xa9, 0xbc, 0xd0);  // light: the devices under it
const QColor kFailureBars(0x9c, 0x3d, 0x2e); // dark
const QColor kDriftBars(0xd4, 0xb1, 0x5a);   // light: the largest drift ...
const QColor kDriftMedian(0x1a, 0x1a, 0x1a); // ... and black: the median on it

const QLocale& russian() {
    static const QLocale locale(QLocale::Russian, QLocale::Russia);
    return locale;
}

QString number(double value, int decimals = 0) {
    return russian().toString(value, 'f', decimals);
}

QString percent(double value) {
    return number(value, 1) + QStringLiteral("\u00a0%");
}

QFont font(double pixels, bool bold = false) {
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(qRound(pixels));
    f.setBold(bold);
    return f;
}

// Small, body, heading and title text.
QFont smallFont() {
    return font(13);
}
QFont bodyFont() {
    return font(15);
}
QFont headingFont() {
    return font(19, true);
}
QFont titleFont() {
    return font(26, true);
}

void setPen(QPainter& p, const QColor& colour, double width = 1,
            Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
}

void text(QPainter& p, const QRectF& box, int flags, const QString& words, const QFont& f,
          const QColor& colour = kText) {
    p.setFont(f);
    setPen(p, colour);
    p.drawText(box, flags, words);
}

double widthOf(const QFont& f, const QString& words) {
    return QFontMetricsF(f).horizontalAdvance(words);
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most `most` parts.
double niceStep(double span, int most) {
    if (span <= 0)
        return 1;
    const double rough = span / most;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

// A panel's heading on its first line and, right-aligned, what it says in one phrase.
double drawHeading(QPainter& p, const QRectF& panel, const QString& heading,
                   const QString& aside = {}) {
    const double height = 28;
    const QRectF line(panel.left(), panel.top(), panel.width(), height);
    text(p, line, Qt::AlignLeft | Qt::AlignVCenter, heading, headingFont());
    if (!aside.isEmpty())
        text(p, line, Qt::AlignRight | Qt::AlignVCenter, aside, bodyFont(), kQuietText);
    return panel.top() + height;
}

// A text in the middle of an area that has nothing to draw.
void drawNothing(QPainter& p, const QRectF& area, const QString& words) {
    setPen(p, kGrid);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area);
    text(p, area.adjusted(20, 0, -20, 0), Qt::AlignCenter | Qt::TextWordWrap, words, font(17),
         kQuietText);
}

// A legend's entry at `x`, centred on `y`: a sample and its words; where the next begins.
enum class Sample { Line, Dashed, Bar, Dot };

double drawLegendEntry(QPainter& p, double x, double y, Sample sample, const QColor& colour,
                       const QString& words) {
    const QFont f = smallFont();
    const double sampleWidth = 22;
    const double centre = y;
    p.save();
    switch (sample) {
    case Sample::Line:
        setPen(p, colour, 2.5);
        p.drawLine(QPointF(x, centre), QPointF(x + sampleWidth, centre));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x + sampleWidth / 2, centre), 4, 4);
        break;
    case Sample::Dashed:
        setPen(p, colour, 1.5, Qt::DashLine);
        p.drawLine(QPointF(x, centre), QPointF(x + sampleWidth, centre));
        break;
    case Sample::Bar:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(QRectF(x + 5, centre - 7, sampleWidth - 10, 14));
        break;
    case Sample::Dot:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(x + sampleWidth / 2, centre), 4, 4);
        break;
    }
    p.restore();
    const double wordsWidth = widthOf(f, words);
    text(p, QRectF(x + sampleWidth + 6, centre - 10, wordsWidth + 2, 20),
         Qt::AlignLeft | Qt::AlignVCenter, words, f, kQuietText);
    return x + sampleWidth + 6 + wordsWidth + 22;
}

// The days of the period along a plot's width, each its slot.
struct DayAxis {
    QDate first;
    int count = 0;
    double left = 0;
    double width = 0;

    double slot() const { return width / count; }
    double centre(int day) const { return left + (day + 0.5) * slot(); }
};

// The dates under the days: every day where there is room, else every week's Monday (or
// every few weeks'), with a tick on the axis.
void drawDates(QPainter& p, const DayAxis& axis, double axisY) {
    const QFont f = smallFont();
    const double labelWidth = widthOf(f, QStringLiteral("00.00")) + 10;
    int every = int(std::ceil(labelWidth / axis.slot()));
    if (every > 1)
        every = 7 * int(std::ceil(every / 7.0));
    for (int day = 0; day < axis.count; ++day) {
        const QDate date = axis.first.addDays(day);
        const bool labelled = every == 1 || (date.dayOfWeek() == Qt::Monday &&
                                             (date.toJulianDay() / 7) % (every / 7) == 0);
        if (!labelled)
            continue;
        const double x = axis.centre(day);
        setPen(p, kAxis);
        p.drawLine(QPointF(x, axisY), QPointF(x, axisY + 4));
        text(p, QRectF(x - labelWidth / 2, axisY + 5, labelWidth, 18), Qt::AlignCenter,
             date.toString(QStringLiteral("dd.MM")), f, kQuietText);
    }
    setPen(p, kAxis);
    p.drawLine(QPointF(axis.left, axisY), QPointF(axis.left + axis.width, axisY));
}

// ---------------------------------------------------------------------------------------
// The panels.

void drawTitle(QPainter& p, const QRectF& area, const ChartFigures& figures) {
    if (figures.records == 0) {
        text(p, area, Qt::AlignLeft | Qt::AlignTop, words::text(words::kChartHeading), titleFont());
        return;
    }
    const QDate last = figures.first.addDays(qint64(figures.days.size()) - 1);
    const QString format = QStringLiteral("dd.MM.yyyy");
    const QString period =
        figures.days.size() == 1
            ? figures.first.toString(format)
            : QStringLiteral("%1 — %2").arg(figures.first.toString(format), last.toString(format));
    text(p, area, Qt::AlignLeft | Qt::AlignTop,
         words::text(words::kChartHeadingPeriod).arg(period, number(figures.records)), titleFont());
    const QString overall = figures.devices > 0
                                ? words::text(words::kChartFirstPassOverall)
                                      .arg(percent(100.0 * figures.firstPass / figures.devices),
                                           number(figures.firstPass), number(figures.devices))
                                : QString();
    const QString failures = words::text(words::kChartFailures).arg(number(figures.failed));
    text(p, area.adjusted(0, 38, 0, 0), Qt::AlignLeft | Qt::AlignTop,
         overall.isEmpty() ? failures : overall + QStringLiteral("; ") + failures, bodyFont(),
         kQuietText);
}

// The first-pass yield of each day as a line over a band of the day's devices.
void drawYield(QPainter& p, const QRectF& panel, const ChartFigures& figures) {
    const double top = drawHeading(p, panel, words::text(words::kChartYieldPanel));
    const double overall = figures.devices > 0 ? 100.0 * figures.firstPass / figures.devices : 0;
    {
        double x = panel.left() + 2;
        const double y = top + 14;
        x = drawLegendEntry(p, x, y, Sample::Line, kYieldLine, words::text(words::kChartYieldLine));
        x = drawLegendEntry(p, x, y, Sample::Dashed, kYieldLine,
                            words::text(words::kChartYieldOverall).arg(percent(overall)));
        drawLegendEntry(p, x, y, Sample::Bar, kDeviceBars, words::text(words::kChartDevicesBars));
    }
    const double axisWidth = 58;
    DayAxis axis{figures.first, int(figures.days.size()), panel.left() + axisWidth,
                 panel.width() - axisWidth - 8};
    const double datesHeight = 26;
    const double bandHeight = 74;
    const double gap = 16;
    const double plotTop = top + 48;
    const double bandBottom = panel.bottom() - datesHeight;
    const double bandTop = bandBottom - bandHeight;
    const double plotBottom = bandTop - gap;

    // The yield's range: 100 % at the top, the lowest day (or the period) a little above
    // the bottom, on a step of 5 %.
    double lowest = overall;
    for (const DayFigures& day : figures.days)
        if (const auto yield = day.yield())
            lowest = std::min(lowest, *yield);
    const double floorValue = std::max(0.0, std::floor((lowest - 1) / 5) * 5);
    const double step = niceStep(100 - floorValue, 6);
    const auto yOf = [&](double value) {
        return plotBottom - (value - floorValue) / (100 - floorValue) * (plotBottom - plotTop);
    };
    const QFont small = smallFont();
    for (double value = floorValue; value <= 100 + 1e-9; value += step) {
        const double y = yOf(value);
        setPen(p, kGrid);
        p.drawLine(QPointF(axis.left, y), QPointF(axis.left + axis.width, y));
        text(p, QRectF(panel.left(), y - 10, axisWidth - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
             number(value, step < 1 ? 1 : 0) + QStringLiteral("\u00a0%"), small, kQuietText);
    }
    // The period's yield, dashed.
    setPen(p, kYieldLine, 1.5, Qt::DashLine);
    p.drawLine(QPointF(axis.left, yOf(overall)), QPointF(axis.left + axis.width, yOf(overall)));

    // The devices of each day: a band of bars under the plot, with their numbers where they
    // fit above them.
    int mostDevices = 1;
    for (const DayFigures& day : figures.days)
        mostDevices = std::max(mostDevices, day.devices);
    const double barWidth = std::max(1.0, std::min(axis.slot() * 0.7, 48.0));
    const bool countsFit = widthOf(small, number(mostDevices)) + 4 <= axis.slot();
    // Where the numbers do not fit, the scale of the band: its largest day.
    if (!countsFit) {
        text(p, QRectF(panel.left(), bandTop - 2, axisWidth - 8, 20), Qt::AlignRight | Qt::AlignTop,
             number(mostDevices), small, kQuietText);
        text(p, QRectF(panel.left(), bandBottom - 20, axisWidth - 8, 20),
             Qt::AlignRight | Qt::AlignBottom, QStringLiteral("0"), small, kQuietText);
    }
    const double countRoom = countsFit ? 16 : 0;
    for (int k = 0; k < axis.count; ++k) {
        const DayFigures& day = figures.days[std::size_t(k)];
        if (day.devices == 0)
            continue;
        const double height = (bandHeight - countRoom) * day.devices / mostDevices;
        const QRectF bar(axis.centre(k) - barWidth / 2, bandBottom - height, barWidth, height);
        p.setPen(Qt::NoPen);
        p.setBrush(kDeviceBars);
        p.drawRect(bar);
        if (countsFit)
            text(p, QRectF(axis.centre(k) - axis.slot() / 2, bar.top() - 16, axis.slot(), 16),
                 Qt::AlignHCenter | Qt::AlignBottom, number(day.devices), small, kQuietText);
    }
    drawDates(p, axis, bandBottom);

    // The yield: a line through the days that had devices, broken over those that had none,
    // a ring on each day and, where there is room, its value where the line leaves room: above
    // a peak, below a valley, on the upper side away from the line where it rises or falls.
    // The values lie on white over the grid and the period's line, under the day's line.
    const auto yieldOf = [&](int day) {
        return day >= 0 && day < axis.count ? figures.days[std::size_t(day)].yield() : std::nullopt;
    };
    const double ring = std::clamp(axis.slot() / 5, 2.0, 5.0);
    const bool valuesFit = widthOf(small, QStringLiteral("100,0")) + 6 <= axis.slot();
    QList<std::pair<QRectF, QString>> values;
    for (int k = 0; valuesFit && k < axis.count; ++k) {
        const auto yield = yieldOf(k);
        if (!yield)
            continue;
        // Where each neighbour lies: 1 higher, -1 lower, 0 level or none.
        const auto side = [&](std::optional<double> other) {
            return !other || *other == *yield ? 0 : *other > *yield ? 1 : -1;
        };
        const int before = side(yieldOf(k - 1));
        const int after = side(yieldOf(k + 1));
        const QString value = number(*yield, 1);
        const double width = widthOf(small, value) + 4;
        const QPointF point(axis.centre(k), yOf(*yield));
        double left = point.x() - width / 2;
        double top = point.y() - ring - 18;
        if (before >= 0 && after >= 0 && before + after > 0)
            top = point.y() + ring + 2;
        else if (before < 0 && after > 0)
            left = point.x() - width - ring / 2;
        else if (before > 0 && after < 0)
            left = point.x() + ring / 2;
        values.append({QRectF(left, top, width, 16), value});
    }
    for (const auto& [box, value] : values)
        p.fillRect(box, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath line;
    bool drawing = false;
    for (int k = 0; k < axis.count; ++k) {
        const auto yield = yieldOf(k);
        if (!yield) {
            drawing = false;
            continue;
        }
        const QPointF point(axis.centre(k), yOf(*yield));
        if (drawing)
            line.lineTo(point);
        else
            line.moveTo(point);
        drawing = true;
    }
    setPen(p, kYieldLine, 2.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    for (int k = 0; k < axis.count; ++k) {
        if (const auto yield = yieldOf(k)) {
            setPen(p, kYieldLine, 2);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(axis.centre(k), yOf(*yield)), ring, ring);
        }
    }
    for (const auto& [box, value] : values)
        text(p, box, Qt::AlignCenter, value, small);
    p.setRenderHint(QPainter::Antialiasing, false);
}

// The kinds of failure, the most common first, as bars with their counts and shares.
void drawFailures(QPainter& p, const QRectF& panel, const ChartFigures& figures) {
    const double top = drawHeading(p, panel, words::text(words::kChartFailuresPanel),
                                   words::text(words::kChartFailuresOfAttempts)
                                       .arg(number(figures.failed), number(figures.records)));
    const QRectF area(panel.left(), top + 12, panel.width(), panel.bottom() - top - 12);
    if (figures.failures.isEmpty()) {
        drawNothing(p, area, words::text(words::kChartNoFailures));
        return;
    }
    const double rowHeight = 34;
    const int rows = std::max(1, int(area.height() / rowHeight));
    QList<FailureCount> shown = figures.failures;
    if (shown.size() > rows) {
        FailureCount others;
        for (qsizetype k = rows - 1; k < shown.size(); ++k)
            others.count += shown[k].count;
        others.words =
            words::text(words::kChartOtherFailures).arg(number(double(shown.size() - rows + 1)));
        shown = shown.mid(0, rows - 1);
        shown.append(others);
    }
    const QFont body = bodyFont();
    const double labelsWidth = area.width() * 0.5;
    const double countsWidth =
        widthOf(body, QStringLiteral("%1 · 100 %").arg(number(figures.failed)));
    const double barsLeft = area.left() + labelsWidth + 10;
    const double barsWidth = area.right() - barsLeft - countsWidth - 12;
    int most = 1;
    for (const FailureCount& kind : shown)
        most = std::max(most, kind.count);
    setPen(p, kAxis);
    p.drawLine(QPointF(barsLeft, area.top()),
               QPointF(barsLeft, area.top() + rowHeight * double(shown.size())));
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const double y = area.top() + rowHeight * double(k);
        const QFontMetricsF metrics(body);
        text(p, QRectF(area.left(), y, labelsWidth, rowHeight), Qt::AlignRight | Qt::AlignVCenter,
             metrics.elidedText(shown[k].words, Qt::ElideRight, labelsWidth), body);
        const double length = std::max(1.0, barsWidth * shown[k].count / most);
        p.setPen(Qt::NoPen);
        p.setBrush(kFailureBars);
        p.drawRect(QRectF(barsLeft, y + 7, length, rowHeight - 14));
        text(p, QRectF(barsLeft + length + 8, y, countsWidth + 4, rowHeight),
             Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("%1 · %2\u00a0%")
                 .arg(number(shown[k].count),
                      number(std::round(100.0 * shown[k].count / figures.failed))),
             body, kQuietText);
    }
}

// How far the clocks were off, in the unit that suits the largest drift.
struct DriftUnit {
    double seconds;
    QString name;
};

DriftUnit unitFor(qint64 largest) {
    if (largest < 120)
        return {1, words::text(words::kChartSeconds)};
    if (largest < 2 * 3600)
        return {60, words::text(words::kChartMinutes)};
    if (largest < 2 * 86400)
        return {3600, words::text(words::kChartHours)};
    return {86400, words::text(words::kChartDays)};
}

QString driftText(qint64 seconds) {
    const DriftUnit unit = unitFor(seconds);
    const double value = double(seconds) / unit.seconds;
    return number(value, value < 10 && unit.seconds > 1 ? 1 : 0) + QStringLiteral("\u00a0") +
           unit.name;
}

// The clock drift of each day: its largest (a bar) and its median (a dot), absolute. A day
// whose largest is far beyond the other days' (a clock that stopped with its battery) would
// flatten them all: its bar is cut at the top and its value written over it.
void drawDrift(QPainter& p, const QRectF& panel, const ChartFigures& figures) {
    const double top = drawHeading(p, panel, words::text(words::kChartDriftPanel));
    if (!figures.anyDrift) {
        drawNothing(p, QRectF(panel.left(), top + 12, panel.width(), panel.bottom() - top - 12),
                    words::text(words::kChartNoDrift));
        return;
    }
    int measured = 0;
    std::vector<qint64> largests;
    for (const DayFigures& day : figures.days) {
        measured += day.driftsRead;
        if (day.driftsRead > 0)
            largests.push_back(day.largestDrift);
    }
    // Beyond the scale: the largest days (one in ten at most) that stand more than four times
    // above the next one (and above four minutes).
    std::sort(largests.begin(), largests.end());
    const std::size_t mostCut = std::max<std::size_t>(1, largests.size() / 10);
    std::size_t cutFrom = largests.size();
    for (std::size_t k = largests.size() - 1; k >= 1 && k + mostCut >= largests.size(); --k)
        if (largests[k] > 4 * std::max<qint64>(largests[k - 1], 60))
            cutFrom = k;
    const qint64 largest = largests[cutFrom - 1];
    const int cutDays = int(largests.size() - cutFrom);
    {
        double x = panel.left() + 2;
        const double y = top + 14;
        x = drawLegendEntry(p, x, y, Sample::Bar, kDriftBars,
                            words::text(words::kChartDriftLargest));
        x = drawLegendEntry(p, x, y, Sample::Dot, kDriftMedian,
                            words::text(words::kChartDriftMedian));
        text(p, QRectF(x - 8, y - 10, panel.right() - x + 8, 20), Qt::AlignRight | Qt::AlignVCenter,
             words::text(words::kChartDriftMeasured).arg(number(measured)), smallFont(),
             kQuietText);
    }
    const DriftUnit unit = unitFor(largest);
    const double topValue = std::max(double(largest) / unit.seconds, 1.0);
    const double step = niceStep(topValue, 5);
    const double axisTop = std::ceil(topValue / step - 1e-9) * step;
    const QFont small = smallFont();
    const int decimals = step < 1 ? 1 : 0;
    QStringList labels;
    double labelsWidth = 0;
    for (double value = 0; value <= axisTop + 1e-9; value += step) {
        labels << number(value, decimals) + QStringLiteral("\u00a0") + unit.name;
        labelsWidth = std::max(labelsWidth, widthOf(small, labels.last()));
    }
    const double axisWidth = labelsWidth + 12;
    const DayAxis axis{figures.first, int(figures.days.size()), panel.left() + axisWidth,
                       panel.width() - axisWidth - 8};
    const double plotTop = top + 58;
    const double plotBottom = panel.bottom() - 26;
    const auto yOf = [&](double seconds) {
        const double value = std::min(seconds / unit.seconds, axisTop);
        return plotBottom - value / axisTop * (plotBottom - plotTop);
    };
    for (qsizetype k = 0; k < labels.size(); ++k) {
        const double y = yOf(double(k) * step * unit.seconds);
        setPen(p, kGrid);
        p.drawLine(QPointF(axis.left, y), QPointF(axis.left + axis.width, y));
        text(p, QRectF(panel.left(), y - 10, axisWidth - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
             labels[k], small, kQuietText);
    }
    const double barWidth = std::max(1.0, std::min(axis.slot() * 0.7, 40.0));
    const double dot = std::clamp(axis.slot() / 5, 1.5, 4.5);
    // The values of the days cut are written over their bars where they do not run into each
    // other; else one line says how many there are and the largest.
    bool cutValuesFit = true;
    qint64 largestCut = 0;
    for (const DayFigures& day : figures.days) {
        if (day.driftsRead > 0 && day.largestDrift > largest) {
            cutValuesFit =
                cutValuesFit &&
                (cutDays == 1 || widthOf(small, driftText(day.largestDrift)) + 4 <= axis.slot());
            largestCut = std::max(largestCut, day.largestDrift);
        }
    }
    if (!cutValuesFit)
        text(p, QRectF(axis.left, plotTop - 25, axis.width, 17), Qt::AlignRight | Qt::AlignBottom,
             words::text(words::kChartDriftBeyond).arg(number(cutDays), driftText(largestCut)),
             small);
    for (int k = 0; k < axis.count; ++k) {
        const DayFigures& day = figures.days[std::size_t(k)];
        if (day.driftsRead == 0)
            continue;
        const double x = axis.centre(k);
        const bool cut = day.largestDrift > largest;
        const double barTop = cut ? plotTop - 6 : yOf(double(day.largestDrift));
        p.setPen(Qt::NoPen);
        p.setBrush(kDriftBars);
        p.drawRect(QRectF(x - barWidth / 2, barTop, barWidth, plotBottom - barTop));
        p.setRenderHint(QPainter::Antialiasing);
        if (cut) {
            // Two white strokes across the bar: the scale does not hold it.
            setPen(p, Qt::white, 3);
            for (const double y : {plotTop + 10, plotTop + 18})
                p.drawLine(QPointF(x - barWidth / 2 - 2, y + 4),
                           QPointF(x + barWidth / 2 + 2, y - 4));
            const QString value = driftText(day.largestDrift);
            const double width = widthOf(small, value) + 4;
            if (cutValuesFit)
                text(p, QRectF(x - width / 2, barTop - 19, width, 17),
                     Qt::AlignHCenter | Qt::AlignBottom, value, small);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kDriftMedian);
        p.drawEllipse(QPointF(x, yOf(double(day.medianDrift))), dot, dot);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    drawDates(p, axis, plotBottom);
}

void paintChart(QPainter& p, const ChartFigures& figures) {
    p.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double inner = kWidth - 2 * kMargin;
    drawTitle(p, QRectF(kMargin, 28, inner, 70), figures);
    if (figures.records == 0) {
        drawNothing(p, QRectF(kMargin, 120, inner, kHeight - 120 - kMargin),
                    words::text(words::kChartNoRecords));
        return;
    }
    drawYield(p, QRectF(kMargin, 112, inner, 468), figures);
    const double lowerTop = 622;
    const double failuresWidth = inner * 0.55;
    drawFailures(p, QRectF(kMargin, lowerTop, failuresWidth, kHeight - lowerTop - kMargin),
                 figures);
    const double driftLeft = kMargin + failuresWidth + 48;
    drawDrift(
        p, QRectF(driftLeft, lowerTop, kWidth - kMargin - driftLeft, kHeight - lowerTop - kMargin),
        figures);
}

// ---------------------------------------------------------------------------------------
// The three files, each made whole in memory before it is saved.

enum class Format { Png, Svg, Pdf };

std::optional<Format> formatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::Png;
    if (suffix == QLatin1String("svg"))
        return Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return std::nullopt;
}

const QString kTitle = words::text(words::kChartTitle);

QByteArray pngOf(const ChartFigures& figures) {
    QImage image(int(kWidth), int(kHeight), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintChart(painter, figures);
    }
    image.setText(QStringLiteral("Title"), kTitle);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgOf(const ChartFigures& figures) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(int(kWidth), int(kHeight)));
    generator.setViewBox(QRectF(0, 0, kWidth, kHeight));
    // A unit a CSS pixel: shown at the PNG's size.
    generator.setResolution(96);
    generator.setTitle(kTitle);
    generator.setDescription(words::text(words::kChartDescription));
    {
        QPainter painter(&generator);
        paintChart(painter, figures);
    }
    return bytes;
}

QByteArray pdfOf(const ChartFigures& figures) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setTitle(kTitle);
        writer.setCreator(words::text(words::kChartCreator));
        QPainter painter(&writer);
        const double scale = std::min(writer.width() / kWidth, writer.height() / kHeight);
        painter.translate((writer.width() - kWidth * scale) / 2,
                          (writer.height() - kHeight * scale) / 2);
        painter.scale(scale, scale);
        paintChart(painter, figures);
    }
    return bytes;
}

} // namespace

QString chartFileError(const QString& path, const QString& database) {
    if (!formatOf(path))
        return words::text(words::kChartBadSuffix).arg(path);
    if (!database.isEmpty()) {
        const auto chart = file::identityOf(file::nativePath(path));
        const auto records = file::identityOf(file::nativePath(database));
        if (chart && records && chart->sameAs(*records))
            return words::text(words::kChartIsTheDatabase).arg(path, database);
    }
    return {};
}

RecordsChart::RecordsChart() : m_tally(std::make_unique<ChartTally>()) {}

RecordsChart::~RecordsChart() = default;

void RecordsChart::add(const records::Record& record) {
    m_tally->add(record);
}

QString RecordsChart::save(const QString& path) const {
    const std::optional<Format> format = formatOf(path);
    if (!format)
        return chartFileError(path);
    // Text needs the fonts of a QGuiApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return words::text(words::kChartNoFonts);
    const ChartFigures figures = m_tally->figures();
    const QByteArray bytes = *format == Format::Png   ? pngOf(figures)
                             : *format == Format::Svg ? svgOf(figures)
                                                      : pdfOf(figures);
    const file::FileResult<void> saved = file::saveBytes(path, bytes);
    return saved ? QString() : saved.error();
}

} // namespace programmer::cli
