#pragma once

#include "window/support/typethrough.h"

#include <QString>
#include <exception>
#include <functional>

// The general handler for errors that escape an event handler.
//
// An error that a handler of ours raises and does not handle ends that handler
// and is shown in an error box; the user then goes on working or ends the
// program. Qt's widget libraries may be built without exception support, so an
// exception must never unwind through their frames: every handler is entered
// through Dispatch(), which hands whatever escapes it to the error box before
// control goes back to Qt.
class TErrorGuard {
public:
    enum class TErrorChoice { GoOn, EndProgram };
    // Shows an error's text and returns the user's choice; tests may answer it.
    using TErrorBox = std::function<TErrorChoice(const QString &text)>;

    // An empty box restores the program's own modal box, AskUser().
    static void SetErrorBox(TErrorBox errorBox);

    // The program's own error box: the error's text, "Continue" and "End
    // program". Only a click, or Alt with its mnemonic, ends the program.
    static TErrorChoice AskUser(const QString &text);

    // Runs one event handler; an error escaping it reaches HandleError().
    // Keys typed through a box that the handler opened go on afterwards.
    template <class Handler>
    static void Dispatch(Handler &&handler) noexcept
    {
        try {
            handler();
        } catch (...) {
            HandleError(std::current_exception());
        }
        TypeThrough::Replay();
    }

private:
    static void HandleError(std::exception_ptr error) noexcept;
};
