#include "window/support/asker.h"

#include "printmodule/printjob.h"
#include "window/support/typethrough.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

TAsker *&InUse()
{
    static TAsker *asker = nullptr;
    return asker;
}

} // namespace

TAsker &Asker()
{
    static TDialogAsker dialogs;
    TAsker *asker = InUse();
    return asker ? *asker : dialogs;
}

void SetAsker(TAsker *asker)
{
    InUse() = asker;
}

void TDialogAsker::Message(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, parent ? parent->windowTitle() : QApplication::applicationName(), text,
                    QMessageBox::Ok, parent);
    TypeThrough::Exec(box, box.button(QMessageBox::Ok));
}

void TDialogAsker::Warning(QWidget *parent, const QString &text)
{
    QMessageBox::warning(parent, parent ? parent->windowTitle() : QApplication::applicationName(), text);
}

TAsker::TErrorChoice TDialogAsker::Error(const QString &text)
{
    // Over the window the user works in, which has the keyboard again once
    // the box closes.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setInformativeText(QObject::tr("Continue to go on working, or end the program now."));
    QPushButton *goOn = box.addButton(QObject::tr("&Continue"), QMessageBox::AcceptRole);
    box.addButton(QObject::tr("&End program"), QMessageBox::DestructiveRole);
    TypeThrough::Exec(box, goOn);
    return box.clickedButton() == goOn ? TErrorChoice::GoOn : TErrorChoice::EndProgram;
}

QString TDialogAsker::OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString TDialogAsker::SaveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                   const QString &filters, QString *chosenFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, suggested, filters, chosenFilter);
}

bool TDialogAsker::Print(QWidget *parent, TPrintJob &job)
{
    return job.Dialog(parent);
}
