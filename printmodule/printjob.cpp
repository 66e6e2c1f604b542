#include "printmodule/printjob.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QString>

namespace {

class TQtPrintJob final : public TPrintJob {
public:
    QPagedPaintDevice &Device() override { return printer; }

    void SetDocumentName(const QString &name) override { printer.setDocName(name); }

    bool Dialog(QWidget *parent) override
    {
        QPrintDialog dialog(&printer, parent);
        // One page: there is nothing to choose among.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        return dialog.exec() == QDialog::Accepted;
    }

    void PrintToFile(const QString &path) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }

private:
    QPrinter printer{QPrinter::HighResolution};
};

} // namespace

extern "C" Q_DECL_EXPORT TPrintJob *SeriesSectionNewPrintJob()
{
    return new TQtPrintJob;
}
