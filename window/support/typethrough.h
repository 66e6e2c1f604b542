#pragma once

class QAbstractButton;
class QMessageBox;

// Typing goes on through the program's modal boxes.
//
// A message box that opens while the user types into a spin box (a refusal
// after a keystroke, or an error) would otherwise take the next keys: they
// were lost, or a plain letter chose one of its buttons. While such a box is
// open over the spin box the user was typing in, a key that edits text (a
// printable character, Backspace, Delete) dismisses it as its go-on button
// does and is kept; Space, Return and Escape only dismiss it. The kept keys,
// and any typed before they are replayed, go into that spin box in order once
// the handler that opened the box has returned, so each value on the way is
// calculated as if typed with no box in between.
namespace TypeThrough {

// Runs `box` modally; `goOn` is the button that dismisses it and lets the
// user go on. No key without Alt chooses any other button.
void Exec(QMessageBox &box, QAbstractButton *goOn);

// Replays the kept keys into their spin box; to be called once the event
// handler that opened a box has returned. Does nothing when none are kept.
void Replay();

} // namespace TypeThrough
