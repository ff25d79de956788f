#include "sheet_document.h"

#include "page_pictures.h"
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
// as a whole when it does not fit, unless it would not fit on an empty page either. A page
// that a part begins in the middle of starts with that part's heading again.
SheetDocument::SheetDocument(const Sheet& sheet)
    : m_title(sheet.title), m_hash(sheet.head.size() > 2 ? sheet.head[2] : QString()),
      m_blocks(sheetBlocks(sheet)) {
    constexpr double available = style::kContentBottom - style::kTopMargin;
    const auto headingHeight = [this](qsizetype i) {
        const auto& heading = m_blocks[i].continuedHeading;
        return heading ? heading->height : 0.0;
    };
    double y = style::kTopMargin;
    const auto startPage = [&](qsizetype next) {
        m_pages.append(QList<Placed>());
        y = style::kTopMargin;
        if (m_blocks[next].continuedHeading) {
            m_pages.last().append(Placed{next, y, true});
            y += headingHeight(next);
        }
    };
    m_pages.append(QList<Placed>());
    // A block that may end a page with its part going on needs room for the part's closing.
    const auto room = [this](qsizetype i) {
        return m_blocks[i].height + m_blocks[i].closingHeight;
    };
    for (qsizetype i = 0; i < m_blocks.size();) {
        qsizetype end = i;
        double runHeight = m_blocks[i].height;
        while (m_blocks[end].keepWithNext && end + 1 < m_blocks.size())
            runHeight += m_blocks[++end].height;
        runHeight += m_blocks[end].closingHeight;
        if (y + runHeight > style::kContentBottom && !m_pages.last().isEmpty() &&
            headingHeight(i) + runHeight <= available)
            startPage(i);
        for (; i <= end; ++i) {
            if (y + room(i) > style::kContentBottom && !m_pages.last().isEmpty())
                startPage(i);
            m_pages.last().append(Placed{i, y, false});
            y += m_blocks[i].height;
        }
    }
}

void SheetDocument::paintPage(QPainter& p, int page) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QList<Placed>& placedBlocks = m_pages[page];
    for (const Placed& placed : placedBlocks) {
        const Block& block = m_blocks[placed.block];
        p.save();
        p.translate(style::kSideMargin, 0);
        if (placed.heading)
            block.continuedHeading->draw(p, placed.top);
        else
            block.draw(p, placed.top);
        // A part that goes on over the page is closed at its foot.
        if (&placed == &placedBlocks.last() && !placed.heading && page + 1 < pageCount() &&
            block.closeAtPageEnd)
            block.closeAtPageEnd(p, placed.top + block.height);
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
        writer.setCreator(texts::programName());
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
        // The sheet is black, white and grey: a grey picture is a third of the size.
        QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        // The mark tells this program's pages from any other picture of the same name.
        grey.setText(pageMarkKey(), QStringLiteral("%1 · %2 · %3")
                                        .arg(m_title, texts::page(page + 1, pageCount()), m_hash));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        grey.save(&buffer, "PNG");
        pictures << bytes;
    }
    return pictures;
}

} // namespace programmer::sheet
