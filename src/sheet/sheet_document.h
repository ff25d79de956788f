#pragma once

#include "sheet_blocks.h"
#include "sheet_model.h"

#include <QByteArray>
#include <QList>

class QPagedPaintDevice;
class QPainter;

namespace programmer::sheet {

// The sheet laid out on A4 pages and painted, the same way for every device: a printer, a
// PDF (its text kept as text) and PNG pictures. Needs a QGuiApplication (fonts).
class SheetDocument {
public:
    explicit SheetDocument(const Sheet& sheet);

    int pageCount() const { return int(m_pages.size()); }

    // Every page onto a paged device (a PDF writer, a printer): the page is scaled to fit
    // the device's page, whatever its resolution.
    void paint(QPagedPaintDevice& device) const;
    // The sheet as a PDF file.
    QByteArray pdf() const;
    // Each page as a PNG picture at `dpi`, marked as a page of the sheet (page_pictures.h).
    QList<QByteArray> pngs(int dpi = 150) const;

private:
    struct Placed {
        qsizetype block; // index into m_blocks
        double top;
        bool heading; // the block's continued heading rather than the block itself
    };
    void paintPage(QPainter& painter, int page) const;

    QString m_title;
    QString m_hash;
    QList<Block> m_blocks;
    QList<QList<Placed>> m_pages;
};

} // namespace programmer::sheet
