#include "window/errorguard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>

namespace {

TErrorGuard::TErrorChoice AskUser(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text);
    box.setInformativeText(QObject::tr("Continue to go on working, or end the program now."));
    QPushButton *goOn = box.addButton(QObject::tr("&Continue"), QMessageBox::AcceptRole);
    box.addButton(QObject::tr("&End program"), QMessageBox::DestructiveRole);
    box.setDefaultButton(goOn);
    box.exec();
    return box.clickedButton() == goOn ? TErrorGuard::TErrorChoice::GoOn
                                       : TErrorGuard::TErrorChoice::EndProgram;
}

TErrorGuard::TErrorBox &ErrorBox()
{
    static TErrorGuard::TErrorBox box = AskUser;
    return box;
}

} // namespace

void TErrorGuard::SetErrorBox(TErrorBox errorBox)
{
    ErrorBox() = errorBox ? std::move(errorBox) : TErrorBox(AskUser);
}

void TErrorGuard::HandleError(std::exception_ptr error) noexcept
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QObject::tr("Unknown error");
    }
    if (ErrorBox()(text) == TErrorChoice::EndProgram)
        QCoreApplication::exit(EXIT_FAILURE);
}
