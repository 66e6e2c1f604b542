#include "window/support/errorguard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>

TErrorGuard::TErrorChoice TErrorGuard::AskUser(const QString &text)
{
    // Over the window the user works in, which has the keyboard again once
    // the box closes.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText(QObject::tr("Continue to go on working, or end the program now."));
    QPushButton *goOn = box.addButton(QObject::tr("&Continue"), QMessageBox::AcceptRole);
    box.addButton(QObject::tr("&End program"), QMessageBox::DestructiveRole);
    TypeThrough::Exec(box, goOn);
    return box.clickedButton() == goOn ? TErrorGuard::TErrorChoice::GoOn
                                       : TErrorGuard::TErrorChoice::EndProgram;
}

namespace {

TErrorGuard::TErrorBox &ErrorBox()
{
    static TErrorGuard::TErrorBox box = TErrorGuard::AskUser;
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
