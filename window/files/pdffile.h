#pragma once

// A page of the program's own saved as a PDF document: written by Qt's PDF
// writer with its text as text (searchable and copyable), through the same
// temporary file as every file saved.

#include "window/support/printing.h"

#include <QByteArray>
#include <QPageSize>
#include <QString>

class QWidget;

// The page as a one-page PDF document on `paper` with the margins of
// Printing::PaintPage, titled `title`; empty where it cannot be made.
QByteArray PdfDocument(const QString &title, const QPageSize &paper, const Printing::TPagePainter &paint);

// Asks the user where to save the page (a dialog titled `caption`,
// offering `suggestedName`; ".pdf" is added to a name without a suffix),
// and writes it there; a file that cannot be written is said in a warning.
void ExportPdf(QWidget *parent, const QString &caption, const QString &suggestedName, const QString &title,
               const QPageSize &paper, const Printing::TPagePainter &paint);
