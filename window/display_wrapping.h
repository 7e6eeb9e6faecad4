#pragma once

class QTextEdit;

// Keeps the box wrapping its lines at word boundaries, but for a text holding a
// word far longer than a line: that text wraps anywhere. Qt lays out a word
// longer than a line in time that grows with the square of its length, so a
// pasted megabyte of digits would freeze the window for minutes; wrapped
// anywhere it takes a moment. Such a word is broken anywhere in either mode.
void WrapLongWordsAnywhere(QTextEdit &box);
