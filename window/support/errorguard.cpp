#include "window/support/errorguard.h"

#include "window/support/asker.h"

#include <QCoreApplication>
#include <QObject>
#include <QString>

#include <cstdlib>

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
    if (Asker().Error(text) == TAsker::TErrorChoice::EndProgram)
        QCoreApplication::exit(EXIT_FAILURE);
}
