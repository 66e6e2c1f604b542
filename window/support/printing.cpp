#include "window/support/printing.h"

#include "printmodule/printjob.h"
#include "window/support/asker.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <array>

namespace {

// The countries whose paper is US Letter (CLDR supplemental data,
// paperSize "US-Letter").
constexpr std::array LetterTerritories{
    QLocale::Belize,     QLocale::Canada,      QLocale::Chile,     QLocale::Colombia,
    QLocale::CostaRica,  QLocale::Guatemala,   QLocale::Mexico,    QLocale::Nicaragua,
    QLocale::Panama,     QLocale::Philippines, QLocale::PuertoRico, QLocale::ElSalvador,
    QLocale::UnitedStates, QLocale::Venezuela,
};

// The module's file name without its platform's suffix, which QLibrary adds.
constexpr const char *ModuleName = "series-section-print";

QString &ModulePath()
{
    static QString path;
    return path;
}

// The places the module is looked for, in order: the path given, beside the
// program (the build tree, and an installation on Windows), and where an
// installation puts it relative to the program. Never a path from the
// environment or the working folder: a library opened is code run.
QStringList Candidates()
{
    if (!ModulePath().isEmpty())
        return {ModulePath()};
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList candidates{program.filePath(QString::fromLatin1(ModuleName))};
#ifdef SERIES_SECTION_PRINT_MODULE_DIR
    candidates << QDir::cleanPath(program.filePath(QStringLiteral(SERIES_SECTION_PRINT_MODULE_DIR)) + u'/' +
                                  QString::fromLatin1(ModuleName));
#endif
    return candidates;
}

// The module, opened once and kept open: the jobs' code is in it.
struct TModule {
    QLibrary Library;
    TNewPrintJob NewJob = nullptr;
};

TModule &Module()
{
    static TModule module;
    return module;
}

bool Open(QString *why)
{
    TModule &module = Module();
    if (module.NewJob)
        return true;
    QStringList failures;
    for (const QString &candidate : Candidates()) {
        module.Library.setFileName(candidate);
        if (!module.Library.load()) {
            failures << module.Library.errorString();
            continue;
        }
        module.NewJob = reinterpret_cast<TNewPrintJob>(module.Library.resolve(NewPrintJobEntry));
        if (module.NewJob)
            return true;
        failures << module.Library.errorString();
        module.Library.unload();
    }
    if (why)
        *why = QCoreApplication::translate("Printing", "Printing is not available: the print module could not be "
                                                       "opened (%1).")
                   .arg(failures.join(QStringLiteral("; ")));
    return false;
}

} // namespace

QPageSize Printing::PaperFor(const QLocale &locale)
{
    const bool letter = std::find(LetterTerritories.cbegin(), LetterTerritories.cend(), locale.territory()) !=
                        LetterTerritories.cend();
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

void Printing::SetPaper(QPagedPaintDevice &device, const QPageSize &paper)
{
    device.setPageLayout(QPageLayout(paper, QPageLayout::Portrait,
                                     QMarginsF(MarginMillimetres, MarginMillimetres, MarginMillimetres,
                                               MarginMillimetres),
                                     QPageLayout::Millimeter));
}

bool Printing::PaintPage(QPagedPaintDevice &device, const TPagePainter &paint)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter's origin is the corner of the area within the margins.
    paint(painter, QRectF(0, 0, device.width(), device.height()));
    return painter.end();
}

void Printing::SetModulePath(const QString &path)
{
    ModulePath() = path;
}

bool Printing::ModuleOpened()
{
    return Module().NewJob != nullptr;
}

std::unique_ptr<TPrintJob> Printing::NewJob(QString *why)
{
    if (!Open(why))
        return nullptr;
    return std::unique_ptr<TPrintJob>(Module().NewJob());
}

void Printing::PrintPage(QWidget *parent, const QString &documentName, const QPageSize &paper,
                         const TPagePainter &paint)
{
    QString why;
    const std::unique_ptr<TPrintJob> job = NewJob(&why);
    if (!job) {
        Asker().Warning(parent, why);
        return;
    }
    job->SetDocumentName(documentName);
    SetPaper(job->Device(), paper);
    if (!Asker().Print(parent, *job))
        return;
    if (!PaintPage(job->Device(), paint))
        Asker().Warning(parent, QCoreApplication::translate("Printing", "%1 could not be printed: the printer "
                                                                        "could not be opened.")
                                    .arg(documentName));
}
