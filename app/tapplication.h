#pragma once

#include <QApplication>

// The application object: the program's name, version, desktop entry and icon.
//
// While it is being constructed, Qt's messages are held back. Should Qt fail to
// open a display or load a platform plugin there, the user gets one line that
// says so and how to run the program, and the process exits with status 1
// instead of Qt's several lines and an abort.
class TApplication : public QApplication {
public:
    TApplication(int &argc, char **argv);
};
