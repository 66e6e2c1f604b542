#pragma once

#include <QString>

class QWidget;
class TPrintJob;

// Every question the program puts to the user, and every message it shows,
// goes through one seam. The program's own asker shows the real dialogs;
// tests put one of their own in its place (SetAsker) and answer themselves.
class TAsker {
public:
    virtual ~TAsker() = default;

    // A modal message with one OK button over `parent` (a refusal, a file
    // that cannot be read). Keys typed into a box go on through it.
    virtual void Message(QWidget *parent, const QString &text) = 0;

    // Something the user asked for has failed (an export, a picture).
    virtual void Warning(QWidget *parent, const QString &text) = 0;

    // An error that escaped an event handler: go on working, or end the
    // program at once.
    enum class TErrorChoice { GoOn, EndProgram };
    virtual TErrorChoice Error(const QString &text) = 0;

    // The file to open, or nothing when the user cancels.
    virtual QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;

    // Where to save, or nothing when the user cancels. `filters` are the
    // dialog's filters separated by ";;"; `chosenFilter`, where given, comes
    // back as the one the user chose.
    virtual QString SaveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                                 const QString &filters, QString *chosenFilter) = 0;

    // The print dialog of `job` (see printmodule/printjob.h): true where the
    // user chose to print, and the job's printer is then set as chosen.
    virtual bool Print(QWidget *parent, TPrintJob &job) = 0;
};

// The asker in use: the program's own dialogs unless SetAsker() put another.
TAsker &Asker();

// Puts `asker` in use (not owned); nullptr brings back the program's own.
void SetAsker(TAsker *asker);

// The program's own: QMessageBox, QFileDialog and the print module's QPrintDialog.
class TDialogAsker : public TAsker {
public:
    void Message(QWidget *parent, const QString &text) override;
    void Warning(QWidget *parent, const QString &text) override;
    // The error's text, "Continue" and "End program". Only a click, or Alt
    // with its mnemonic, ends the program.
    TErrorChoice Error(const QString &text) override;
    QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override;
    QString SaveFileName(QWidget *parent, const QString &caption, const QString &suggested,
                         const QString &filters, QString *chosenFilter) override;
    bool Print(QWidget *parent, TPrintJob &job) override;
};
