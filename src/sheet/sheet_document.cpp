#include "sheet_document.h"

#include "page_style.h"
#include "sheet_texts.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace programmer::sheet {

namespace {

constexpr int kPdfResolution = 600;
constexpr double kMillimetresPerInch = 25.4;

// Page units per device pixel, fitting the A4 page into the device's page.
double scaleFor(const QPaintDevice& device) {
    return std::min(device.width() / style::kPageWidth, device.height() / style::kPageHeight);
}

} // namespace

// Blocks go down the page; a run of blocks that keep with the next one moves to a new page
// as a whole when it does not fit, unless it would not fit on an empty page either.
SheetDocument::SheetDocument(const Sheet& sheet)
    : m_title(sheet.title), m_hash(sheet.head.size() > 2 ? sheet.head[2] : QString()),
      m_blocks(sheetBlocks(sheet)) {
    constexpr double available = style::kContentBottom - style::kTopMargin;
    m_pages.append(QList<Placed>());
    double y = style::kTopMargin;
    for (qsizetype i = 0; i < m_blocks.size();) {
        qsizetype end = i;
        double runHeight = m_blocks[i].height;
        while (m_blocks[end].keepWithNext && end + 1 < m_blocks.size())
            runHeight += m_blocks[++end].height;
        if (y + runHeight > style::kContentBottom && !m_pages.last().isEmpty() &&
            runHeight <= available) {
            m_pages.append(QList<Placed>());
            y = style::kTopMargin;
        }
        for (; i <= end; ++i) {
            if (y + m_blocks[i].height > style::kContentBottom && !m_pages.last().isEmpty()) {
                m_pages.append(QList<Placed>());
                y = style::kTopMargin;
            }
            m_pages.last().append(Placed{i, y});
            y += m_blocks[i].height;
        }
    }
}

void SheetDocument::paintPage(QPainter& p, int page) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Placed& placed : m_pages[page]) {
        p.save();
        p.translate(style::kSideMargin, 0);
        m_blocks[placed.block].draw(p, placed.top);
        p.restore();
    }
    p.setFont(style::font(style::Font::Small));
    p.setPen(style::pen(style::kLine));
    const QRectF footer(style::kSideMargin, style::kFooterTop, style::kContentWidth, 50);
    p.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("%1 · %2").arg(m_title, m_hash));
    p.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, texts::page(page + 1, pageCount()));
}

void SheetDocument::paint(QPagedPaintDevice& device) const {
    QPainter painter(&device);
    const double scale = scaleFor(device);
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, page);
        painter.restore();
    }
}

QByteArray SheetDocument::pdf() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Программатор"));
        paint(writer);
    }
    return bytes;
}

QList<QByteArray> SheetDocument::pngs(int dpi) const {
    const double pixelsPerUnit = dpi / kMillimetresPerInch / 10;
    const QSize size(qRound(style::kPageWidth * pixelsPerUnit),
                     qRound(style::kPageHeight * pixelsPerUnit));
    QList<QByteArray> pictures;
    for (int page = 0; page < pageCount(); ++page) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        const int dotsPerMetre = qRound(dpi / kMillimetresPerInch * 1000);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        {
            QPainter painter(&image);
            painter.scale(pixelsPerUnit, pixelsPerUnit);
            paintPage(painter, page);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The sheet is black, white and grey: a grey picture is a third of the size.
        image.convertToFormat(QImage::Format_Grayscale8).save(&buffer, "PNG");
        pictures << bytes;
    }
    return pictures;
}

} // namespace programmer::sheet
