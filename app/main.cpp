#include "app/tapplication.h"
#include "window/forms/u_frmMain.h"

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
