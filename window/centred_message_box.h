#pragma once

#include <QMessageBox>

// A message box that opens centred on its window. Qt places a dialog by
// subtracting an estimate of the window manager's frame from the position, but
// a dialog not yet framed takes that position for its client area, so under a
// window manager the box would open a title bar's height too high (and on a bare
// X server its estimate's 40 pixels). This box centres its client area on the
// window's: the two frames are alike, so the frames are centred too.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override;
};
