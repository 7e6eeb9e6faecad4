#pragma once

// Qt's Wayland client (seen on Qt 6.4.2, Debian 12's; the code is the same
// through Qt 6.8) can hang for ever as the application object is deleted. Its
// event thread, told to quit just as the main thread has prepared a read of the
// display for it, leaves without cancelling that read; the frame thread's next
// read then waits for it, and the main thread waits for the frame thread. A
// loaded machine hits it now and then. So on Wayland the program ends once its
// event loop has, without deleting the application object: the calculator keeps
// nothing at exit, and the compositor cleans up after a closed connection as
// after any program that ends. It can go once Qt's event thread cancels that
// read.

// Returns STATUS where the platform is not Wayland; on Wayland ends the program
// with STATUS, its output flushed. Call it with what the event loop returned.
int EndBeforeWaylandTeardown(int status);
