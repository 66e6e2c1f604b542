#pragma once

// What the print module gives the program: a print job, its printer and
// the printer's dialog, behind an interface that needs nothing of Qt Print
// Support. The program opens the module, and Qt Print Support with it, only
// when the user asks to print, so that neither costs the start-up anything.

class QPagedPaintDevice;
class QString;
class QWidget;

class TPrintJob {
public:
    virtual ~TPrintJob() = default;

    // The printer: its page size and margins may be set before the dialog,
    // and its pages painted once the dialog is accepted.
    virtual QPagedPaintDevice &Device() = 0;
    // The document's name, for the printer's queue.
    virtual void SetDocumentName(const QString &name) = 0;
    // The print dialog over `parent`; true where the user chose to print.
    virtual bool Dialog(QWidget *parent) = 0;
    // Prints into a PDF file at `path` instead, as the dialog's "Print to
    // File" does.
    virtual void PrintToFile(const QString &path) = 0;
};

// The module's one entry point, by this name: a new job, which the caller
// owns and deletes.
using TNewPrintJob = TPrintJob *(*)();
inline constexpr const char *NewPrintJobEntry = "SeriesSectionNewPrintJob";
