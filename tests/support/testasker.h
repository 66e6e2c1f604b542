#pragma once

// The tests' stand-in for every question the program puts to the user: it
// notes each message, warning and error, and answers file dialogs with the
// paths a test gives it. While one exists it is the program's asker.

#include "printmodule/printjob.h"
#include "window/support/asker.h"

#include <QString>
#include <QStringList>
#include <functional>

class TTestAsker : public TAsker {
public:
    TTestAsker() { SetAsker(this); }
    ~TTestAsker() override { SetAsker(nullptr); }
    TTestAsker(const TTestAsker &) = delete;
    TTestAsker &operator=(const TTestAsker &) = delete;

    // What was shown.
    QStringList messages; // Message(): refusals, load problems, files refused
    QStringList warnings; // Warning(): failed exports and pictures
    QStringList errors;   // Error(): errors that escaped a handler

    // How errors are answered.
    TErrorChoice errorChoice = TErrorChoice::GoOn;
    // Called with each message or error as it is shown, for a test to look
    // at the windows while the box would be open.
    std::function<void(const QString &)> onMessage;
    std::function<void(const QString &)> onError;

    // The answers of the file dialogs; empty means cancelled. `chosenFilter`
    // is the save dialog's filter the user picked (empty: the first).
    QString fileToOpen;
    QString fileToSave;
    QString chosenFilter;
    // The print dialog's answer: print into a PDF file at this path, as its
    // "Print to File" does; empty means cancelled.
    QString fileToPrint;
    // What the dialogs were opened with.
    QStringList openFolders;
    QStringList saveSuggestions;
    int printDialogs = 0;

    void Message(QWidget *, const QString &text) override
    {
        messages << text;
        if (onMessage)
            onMessage(text);
    }
    void Warning(QWidget *, const QString &text) override { warnings << text; }
    TErrorChoice Error(const QString &text) override
    {
        errors << text;
        if (onError)
            onError(text);
        return errorChoice;
    }
    QString OpenFileName(QWidget *, const QString &, const QString &folder, const QString &) override
    {
        openFolders << folder;
        return fileToOpen;
    }
    QString SaveFileName(QWidget *, const QString &, const QString &suggested, const QString &filters,
                         QString *chosen) override
    {
        saveSuggestions << suggested;
        if (chosen)
            *chosen = chosenFilter.isEmpty() ? filters.section(QStringLiteral(";;"), 0, 0) : chosenFilter;
        return fileToSave;
    }
    bool Print(QWidget *, TPrintJob &job) override
    {
        ++printDialogs;
        if (fileToPrint.isEmpty())
            return false;
        job.PrintToFile(fileToPrint);
        return true;
    }
};
