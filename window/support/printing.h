#pragma once

// One page of the program's own on paper: painted by a function onto a
// printer or a PDF writer, on the paper the user's country uses. Printing
// goes through the print module (printmodule/), which holds Qt Print Support
// and is opened only when the user first asks to print: the program itself
// never loads it, so that it costs the start-up and its memory nothing.

#include <QPageSize>
#include <QString>

#include <functional>
#include <memory>

class QLocale;
class QPagedPaintDevice;
class QPainter;
class QRectF;
class QWidget;
class TPrintJob;

namespace Printing {

// Paints one page: `page` is the area within the margins, in the painter's
// coordinates (the device's pixels).
using TPagePainter = std::function<void(QPainter &painter, const QRectF &page)>;

// The paper the locale's country uses: US Letter in the countries that keep
// to it (CLDR's paper sizes: the United States and Canada, Mexico, Central
// America's Letter countries, Chile, Colombia, Venezuela, Puerto Rico and the
// Philippines), A4 everywhere else.
QPageSize PaperFor(const QLocale &locale);

// The page's margins, on every side.
inline constexpr double MarginMillimetres = 15;

// Sets the device to `paper` with the margins, for a writer or a printer
// before its dialog.
void SetPaper(QPagedPaintDevice &device, const QPageSize &paper);

// Paints the page on the device within its margins; false where the device
// cannot be painted on (a printer that cannot be opened, a file that cannot
// be written).
bool PaintPage(QPagedPaintDevice &device, const TPagePainter &paint);

// Where the print module is: by default beside the program, or where it is
// installed relative to the program; a test gives its own.
void SetModulePath(const QString &path);
// Whether the print module has been opened in this process.
bool ModuleOpened();

// A new print job from the print module, which is opened on first use;
// none where it cannot be, with the reason for the user in *why.
std::unique_ptr<TPrintJob> NewJob(QString *why);

// Prints the page named `documentName` on `paper`: the print module opened,
// the print dialog asked through the asker, and the page painted on the
// printer chosen; a failure is said in a warning over `parent`.
void PrintPage(QWidget *parent, const QString &documentName, const QPageSize &paper, const TPagePainter &paint);

} // namespace Printing
