// What the toolkit itself costs for the program's window: the window built by
// uic from the same definition, each custom widget replaced by the Qt class it
// extends (bench/twinui.cmake), with nothing of the program's own: no drawing,
// no cable catalogue, no fitted font, no handlers. The program's start-up is
// measured against it.
#include "ui_twin_frmMain.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    Ui::TfrmMain ui;
    ui.setupUi(&window);
    window.show();
    return app.exec();
}
