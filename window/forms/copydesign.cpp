#include "window/forms/copydesign.h"

#include "window/session/designsession.h"
#include "window/text/designtext.h"

#include <QClipboard>
#include <QGuiApplication>

void CopyDesign(TDesignSession &session, const QLocale &locale)
{
    if (session.HasOutcome())
        QGuiApplication::clipboard()->setText(DesignSummary(session.Outcome(), session.Bands(), session.Losses(), locale));
}
