#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The sheet as PNG pictures, one file per page (FILE.png, FILE-2.png, ...), and the pictures
// an earlier run left beside them. Every picture the program writes carries a text chunk of
// its own; only pictures with it are ever taken for pages of an earlier sheet.
namespace programmer::sheet {

// The key of the PNG text chunk that marks a page picture of the sheet.
inline QString pageMarkKey() {
    return QStringLiteral("Programmer-Sheet-Page");
}

// The picture of page `page` (1-based) of a sheet written as `path` (which ends in ".png"):
// the path itself for the first page, "FILE-N.png" for page N.
QString pagePictureName(const QString& path, int page);

// Whether PNG bytes carry the mark of a page picture of the sheet. The beginning of the
// file is enough: the mark comes before the picture's data.
bool isSheetPagePicture(const QByteArray& png);

// The pictures "FILE-N.png" beside `path` with N above `pages` that the program made: regular
// files that carry the mark. Symbolic links, FIFOs, device nodes and folders named so are
// neither opened nor listed, nor is any picture without the mark.
QStringList earlierPagePictures(const QString& path, int pages);

} // namespace programmer::sheet
