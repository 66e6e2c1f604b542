#pragma once

#include "window/support/typethrough.h"

#include <exception>

// The general handler for errors that escape an event handler.
//
// An error that a handler of ours raises and does not handle ends that handler
// and is shown through the asker's error box; the user then goes on working or
// ends the program. Qt's widget libraries may be built without exception
// support, so an exception must never unwind through their frames: every
// handler is entered through Dispatch(), which hands whatever escapes it to
// the error box before control goes back to Qt.
class TErrorGuard {
public:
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
