/*
 * Renders one page to PDF bytes in memory and saves them where the user chooses. The export asks
 * for a path first, so a cancelled dialog costs no painting, and the file is touched only once the
 * whole document exists. Failures in making or saving it meet in one catch and become a warning.
 */
#include "window/files/pdffile.h"

#include "window/files/touchstonefile.h"
#include "window/support/asker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPdfWriter>

QByteArray PdfDocument(const QString &title, const QPageSize &paper, const Printing::TPagePainter &paint)
{
    // The inner block destroys the writer before the buffer and both before the array is returned,
    // so neither still points at it.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return {};
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        Printing::SetPaper(writer, paper);
        if (!Printing::PaintPage(writer, paint))
            return {};
    }
    return bytes;
}

void ExportPdf(QWidget *parent, const QString &caption, const QString &suggestedName, const QString &title,
               const QPageSize &paper, const Printing::TPagePainter &paint)
{
    QString path = Asker().SaveFileName(parent, caption, suggestedName,
                                        QCoreApplication::translate("PdfFile", "PDF documents (*.pdf)"), nullptr);
    if (path.isEmpty())
        return;
    // "plot" becomes "plot.pdf", while "plot.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    try {
        const QByteArray bytes = PdfDocument(title, paper, paint);
        if (bytes.isEmpty())
            throw EFileError(QCoreApplication::translate("PdfFile", "%1 cannot be written: the PDF could not be made")
                                 .arg(QFileInfo(path).fileName())
                                 .toStdString());
        SaveText(path, bytes);
    } catch (const std::exception &error) {
        Asker().Warning(parent, QString::fromUtf8(error.what()));
    }
}
