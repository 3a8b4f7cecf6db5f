#pragma once
// Printing a picture of a view: the print dialog (or, where no printer is set up, a PDF file
// named after the project), then the whole picture as large as the page allows, centred.

#include <QString>

#include <functional>
#include <string>

class QImage;
class QPrinter;
class QWidget;

namespace printing {

// The dialog that asks where to print; true to print. Tests give their own.
using PrintDialog = std::function<bool(QPrinter& printer, QWidget* parent)>;
void SetPrintDialog(PrintDialog dialog);

// Prints `picture` under the document name `docName`; `project` (may be "") names the PDF
// file offered without a printer, else `fallbackStem` does. A page that cannot be started is
// said with `failure`.
void PrintImage(const QImage& picture, const QString& docName, const std::string& project,
                const QString& fallbackStem, const std::string& failure, QWidget* parent);

} // namespace printing
