#include "tapplication.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace {

TApplication::TErrorChoice AskUser(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text);
    box.setInformativeText(QObject::tr("Continue to go on working, or end the program now."));
    QPushButton *goOn = box.addButton(QObject::tr("&Continue"), QMessageBox::AcceptRole);
    box.addButton(QObject::tr("&End program"), QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.exec();
    return box.clickedButton() == goOn ? TApplication::TErrorChoice::GoOn
                                       : TApplication::TErrorChoice::EndProgram;
}

TApplication::TErrorBox &ErrorBox()
{
    static TApplication::TErrorBox box = AskUser;
    return box;
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("series-section"));
    setApplicationVersion(QStringLiteral(SERIES_SECTION_VERSION));
    setDesktopFileName(QStringLiteral("series-section"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/series-section-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

void TApplication::SetErrorBox(TErrorBox errorBox)
{
    ErrorBox() = errorBox ? std::move(errorBox) : TErrorBox(AskUser);
}

void TApplication::HandleError(std::exception_ptr error) noexcept
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = tr("Unknown error");
    }
    if (ErrorBox()(text) == TErrorChoice::EndProgram)
        QCoreApplication::exit(EXIT_FAILURE);
}
