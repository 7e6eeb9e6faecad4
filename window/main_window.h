#pragma once

#include "calculator_state.h"

#include <QMainWindow>

class CalculatorMessageBox;
class QLabel;
class QTextEdit;
class ResultAnnouncer;

// The calculator's one window. The calculator state is part of it, and every
// key and menu entry runs one of its handlers. It is the engine's display box
// (the text of Result) and its message box.
class Form1 : public QMainWindow,
              private ostra::DisplayBox,
              private ostra::MessageBox,
              public ostra::CalculatorState {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    // The application's title, the caption of every message box.
    static constexpr const char *kTitle = "ProjectOstraK";

    void CommandbOn_Click();
    void mnuFileExit_Click();

private:
    std::string Text() const override;
    void SetText(const std::string &text) override;
    void Show(const std::string &text) override;

    void CreateKeys(QWidget *client);
    void CreateMenus();

    QLabel *Image1 = nullptr;
    QTextEdit *Result = nullptr;
    ResultAnnouncer *announcer_ = nullptr;       // tells a screen reader each result
    CalculatorMessageBox *messageBox_ = nullptr; // made at the first message
};
