/*
 * Fits one image onto one printed page. A static function object holds the dialog in use, and Qt's
 * own print dialog runs while it is empty. PrintImage sets up the printer, asks the dialog and
 * paints only after it was accepted.
 */
#include "common/gui/PrintPicture.h"

#include "platform/Platform.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

namespace {
PrintDialog& DialogInUse() {
    static PrintDialog dialog;
    return dialog;
}
} // namespace

void SetPrintDialog(PrintDialog dialog) { DialogInUse() = std::move(dialog); }

void PrintImage(const QImage& picture, const QString& docName, const std::string& project,
                const QString& fallbackStem, const std::string& failure, QWidget* parent) {
    if (picture.isNull())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer set up: the dialog offers a PDF file, named after the project.
        const QString path = QString::fromStdString(project);
        // The stem, when used, resolves against the current directory. Only the last suffix is
        // cut: /a/plan.v2.prj becomes /a/plan.v2.pdf.
        const QFileInfo info(path.isEmpty() ? fallbackStem : path);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(info.absolutePath() + "/" + info.completeBaseName() + ".pdf");
    }
    bool accepted;
    if (const PrintDialog& dialog = DialogInUse())
        accepted = dialog(printer, parent);
    else
        accepted = QPrintDialog(&printer, parent).exec() == QDialog::Accepted;
    if (!accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::MessageBox(failure, platform::MB_OK | platform::MB_ICONWARNING);
        return;
    }
    const QRect page = painter.viewport();
    // A 1000 x 500 picture on a 2000 x 3000 page scales to 2000 x 1000 and starts 1000 below the
    // top.
    const QSize size = picture.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x() + (page.width() - size.width()) / 2, page.y() + (page.height() - size.height()) / 2,
                        size.width(), size.height());
    // With the window in picture pixels, drawing at 0, 0 without a size fills the whole viewport.
    painter.setWindow(picture.rect());
    painter.drawImage(0, 0, picture);
    painter.end();
}

} // namespace printing
