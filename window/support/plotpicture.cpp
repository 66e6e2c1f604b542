#include "window/support/plotpicture.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QWidget>

namespace {

QString PngFilter()
{
    return QObject::tr("PNG image (*.png)");
}

QString PdfFilter()
{
    return QObject::tr("PDF document (*.pdf)");
}

// The plot's size and resolution, so that the desktop's font is as large
// against the picture as against the widget.
int DotsPerMetre(int dotsPerInch)
{
    return qRound(dotsPerInch / 0.0254);
}

QString Failure(const QString &path, const QString &reason)
{
    return QObject::tr("The picture could not be saved to \"%1\": %2.")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

QString PlotPicture::Filters()
{
    return PngFilter() + QStringLiteral(";;") + PdfFilter();
}

QString PlotPicture::SuffixFor(const QString &filter)
{
    return filter == PdfFilter() ? QStringLiteral(".pdf") : QStringLiteral(".png");
}

QPalette PlotPicture::LightColours(const QPalette &plot)
{
    QPalette colours = plot;
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Mid, QColor(160, 160, 160));
    colours.setColor(QPalette::Dark, QColor(96, 96, 96));
    return colours;
}

QImage PlotPicture::Image(const QWidget &plot, const TPainter &paint, int scale)
{
    QImage image(plot.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.setDotsPerMeterX(DotsPerMetre(plot.logicalDpiX()));
    image.setDotsPerMeterY(DotsPerMetre(plot.logicalDpiY()));
    const QPalette colours = LightColours(plot.palette());
    image.fill(colours.color(QPalette::Window));
    QPainter painter(&image);
    painter.setFont(plot.font());
    paint(painter, plot.size(), colours);
    return image;
}

QString PlotPicture::Save(const QWidget &plot, const TPainter &paint, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool pdf = suffix == QLatin1String("pdf");
    if (!pdf && suffix != QLatin1String("png"))
        return Failure(path, QObject::tr("a picture is saved as a .png or a .pdf file"));

    // Written in full beside its place and then renamed over it, so that a
    // failure at any point leaves no partial picture behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(path, file.errorString());
    if (pdf) {
        // One page the plot's size, one PDF unit to one of the widget's pixels.
        const int dpi = plot.logicalDpiX();
        QPdfWriter writer(&file);
        writer.setCreator(QApplication::applicationName());
        writer.setResolution(dpi);
        const QSizeF points = QSizeF(plot.size()) * 72.0 / dpi;
        writer.setPageLayout(QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return Failure(path, QObject::tr("the PDF could not be started"));
        }
        painter.setFont(plot.font());
        const QPalette colours = LightColours(plot.palette());
        painter.fillRect(QRect(QPoint(), plot.size()), colours.color(QPalette::Window));
        paint(painter, plot.size(), colours);
        painter.end();
    } else if (!Image(plot, paint).save(&file, "PNG")) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                    : QObject::tr("the image could not be written");
        file.cancelWriting();
        return Failure(path, reason);
    }
    if (!file.commit())
        return Failure(path, file.errorString());
    return QString();
}
