#include "window/text/linetext.h"

#include "window/text/numbertext.h"

#include <QCoreApplication>

QString LineName(const TLineChoice &line, const QLocale &locale)
{
    switch (line.Source) {
    case TLineSource::Catalogue:
        if (const TCoax *coax = CoaxAt(line.CatalogueIndex))
            return QString::fromUtf8(coax->Name);
        break;
    case TLineSource::Measured:
        return QCoreApplication::translate("LineText", "measured cable, %1 m")
            .arg(FixedText(line.MeasuredMetres, 3, locale));
    case TLineSource::UserDefined:
        break;
    }
    return QString::fromUtf8(CoaxTable[0].Name);
}
