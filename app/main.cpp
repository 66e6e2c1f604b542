#include "app/tapplication.h"
#include "window/forms/u_frmMain.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TfrmMain frmMain;
    frmMain.show();
    // A measurement named on the command line opens once the window is up
    // with its start-up values, as it would from the window.
    if (const QStringList arguments = app.arguments(); arguments.size() > 1)
        QTimer::singleShot(0, &frmMain, [&frmMain, path = arguments.at(1)] {
            frmMain.OpenMeasuredLoad(path);
        });
    return app.exec();
}
