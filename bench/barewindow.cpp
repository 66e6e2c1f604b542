// The yardstick for the program's start-up: the least a Qt Widgets program of
// the same window size can do, one label and one button in a plain QWidget.
// The label is named Label2 so that the window probe has a text to report.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName(QStringLiteral("barewindow"));
    window.setFixedSize(632, 386);
    QLabel label(QStringLiteral("9.799m"), &window);
    label.setObjectName(QStringLiteral("Label2"));
    label.move(222, 264);
    QPushButton button(QStringLiteral("Exit"), &window);
    button.setGeometry(547, 352, 75, 25);
    QObject::connect(&button, &QPushButton::clicked, &app, &QCoreApplication::quit);
    window.show();
    return app.exec();
}
