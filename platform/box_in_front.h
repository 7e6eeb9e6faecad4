#pragma once

class QDialog;

// sway (1.7, natively and through its Xwayland) raises a floating window that
// is clicked over its own transient box and gives it the keyboard focus; the
// box is hidden behind it, the window takes no click and no key while the box
// is modal, and nothing on screen says why. An activation request cannot
// bring the box back: sway only marks a window urgent for it by default. A
// window that maps is put in front with the focus on every desktop, so
// whenever a window the box blocks takes the focus from it, the box is shown
// anew, once, until it has the focus again. Qt's X11 platform hands such a
// focus on to the box itself and tells the program only that its focus went
// away; the X server then says which window has it. KWin (5.27, X11) keeps the
// box in front but gives a clicked window the focus, and Qt then tells the
// program nothing: there the X server's FocusIn on the window says it.
// Elsewhere (a manager that keeps the focus on the box) nothing happens. It can
// go once every supported desktop keeps a modal box in front of the window it
// blocks, with the focus.

// Runs BOX modally, as QDialog::exec() does, and returns its result.
int ExecInFront(QDialog *box);
