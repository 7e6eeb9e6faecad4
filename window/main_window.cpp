#include "main_window.h"

#include "box_in_front.h"
#include "calculator_message_box.h"
#include "dark_style.h"
#include "display_layout.h"
#include "fixed_frame.h"
#include "key_button.h"
#include "key_handlers.h"
#include "key_table.h"
#include "last_frame.h"
#include "result_announcer.h"
#include "result_box.h"
#include "twips.h"
#include "window_icon.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QTextDocument>
#include <QTextEdit>

#include <map>
#include <memory>

namespace {

constexpr int kClientWidth = 10110;
constexpr int kClientHeight = 6600;
const QColor kDisplayBack(192, 192, 192);
constexpr int kDisplayTabIndex = 17;

QRect TwipRect(int left, int top, int width, int height)
{
    return {Pixels(left), Pixels(top), Pixels(width), Pixels(height)};
}

QFont NamedFont(const char *family, int points, QFont::StyleHint hint)
{
    QFont font(family, points, QFont::Bold);
    font.setStyleHint(hint); // a missing family falls back within its kind
    return font;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
    , CalculatorState(
          static_cast<ostra::DisplayBox &>(*this), static_cast<ostra::MessageBox &>(*this))
{
    GuardLastFrames(); // for every window, menu, tooltip and box
    // The menu bar, menus and boxes follow the desktop's dark switch; the face
    // keeps its own colours.
    FollowDarkSwitch();
    setWindowTitle("Form1");
    GiveCalculatorIcon(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    SayFixedInMotifHints(this);

    auto *client = new QWidget(this);
    client->setFixedSize(Pixels(kClientWidth), Pixels(kClientHeight));
    setCentralWidget(client);

    Image1 = new QLabel(client);
    Image1->setObjectName("Image1");
    Image1->setPixmap(QPixmap(":/calculator_face.jpg"));
    Image1->setGeometry(TwipRect(0, 0, 10275, 6600));

    Result = new ResultBox(client);
    Result->setObjectName("Result");
    Result->setGeometry(TwipRect(840, 600, 7695, 1215));
    Result->setFont(NamedFont("Times New Roman", 24, QFont::Serif));
    Result->setToolTip("Calculation Result");
    Result->setAccessibleName("Calculation Result");
    Result->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Result->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Result->setAcceptRichText(false);
    Result->setTabChangesFocus(true);
    Result->document()->setDocumentLayout(new DisplayLayout(Result->document()));
    // Black text on the light grey on every desktop, as in the default theme:
    // a dark theme's light text would vanish on it. Set alone, the two colours
    // merge with whatever palette the application has, now or later. The
    // caret inverts the grey under it, and a selection keeps the theme's pair.
    QPalette display;
    display.setColor(QPalette::Base, kDisplayBack);
    display.setColor(QPalette::Text, Qt::black);
    Result->setPalette(display);
    // The banner ends in a line break; the box keeps every line break as "\n".
    Result->setPlainText("Tobal's Ostra Calculator\n");
    announcer_ = new ResultAnnouncer(Result, this);

    CreateKeys(client);
    CreateMenus();
    Image1->lower();

    // The window keeps the size of its client area and menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Form1::CreateKeys(QWidget *client)
{
    std::map<int, QWidget *> tabOrder = {{kDisplayTabIndex, Result}};
    for (const KeySpec &key : kKeys) {
        auto *button = new KeyButton(key.caption, QColor(key.face), client);
        button->setObjectName(key.control);
        button->setGeometry(TwipRect(kColumnLefts[key.column - 1], kRowTops[key.row - 1], kKeyWidth,
            kKeyHeight + (key.rows - 1) * kRowPitch));
        button->setAccessibleName(key.spokenName);
        if (key.tooltip) {
            button->setToolTip(key.tooltip);
            button->setAccessibleDescription(key.tooltip);
        }
        if (key.largeCaption)
            button->setFont(NamedFont("MS Sans Serif", 24, QFont::SansSerif));
        if (const ostra::KeyHandler handler = ostra::HandlerOf(key.caption))
            connect(button, &QPushButton::clicked, this, [this, handler] {
                (this->*handler)();
                announcer_->KeyHandled();
            });
        for (const WindowKey &own : kWindowKeys)
            if (own.caption == key.caption)
                connect(button, &QPushButton::clicked, this, own.handler);
        tabOrder[key.tabIndex] = button;
    }
    QWidget *previous = nullptr;
    for (const auto &[index, widget] : tabOrder) {
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    tabOrder.begin()->second->setFocus();
}

void Form1::CreateMenus()
{
    // The bar hides an open menu for the next one without closing it.
    QMenu *mnuFile = new LastFrameMenu("&File", menuBar());
    menuBar()->addMenu(mnuFile);
    mnuFile->setObjectName("mnuFile");
    QAction *mnuFileExit = mnuFile->addAction("E&xit");
    mnuFileExit->setObjectName("mnuFileExit");
    connect(mnuFileExit, &QAction::triggered, this, &Form1::mnuFileExit_Click);

    // Each Help entry is the one member of an indexed group and passes its index.
    QMenu *mnuHelp = new LastFrameMenu("&Help", menuBar());
    menuBar()->addMenu(mnuHelp);
    mnuHelp->setObjectName("mnuHelp");
    QAction *mnuHelpHelptext = mnuHelp->addAction("Help");
    mnuHelpHelptext->setObjectName("mnuHelpHelptext");
    connect(mnuHelpHelptext, &QAction::triggered, this, [this] { mnuHelpHelptext_Click(3); });
    QAction *mnuHelpAbout = mnuHelp->addAction("&About");
    mnuHelpAbout->setObjectName("mnuHelpAbout");
    connect(mnuHelpAbout, &QAction::triggered, this, [this] { mnuHelpAbout_Click(4); });
}

void Form1::CommandbOn_Click()
{
    QApplication::quit();
}

void Form1::mnuFileExit_Click()
{
    QApplication::quit();
}

std::string Form1::Text() const
{
    return Result->toPlainText().toStdString();
}

void Form1::SetText(const std::string &text)
{
    Result->setPlainText(QString::fromStdString(text));
    announcer_->Written(Result->toPlainText());
}

void Form1::Show(const std::string &text)
{
    // One box serves every message: each new box leaves its button's icon in
    // Qt's caches, so a box per message would grow the heap with every error.
    // A message that comes while the box is open gets a box of its own.
    std::unique_ptr<CalculatorMessageBox> extra;
    CalculatorMessageBox *box = messageBox_;
    if (!box || box->isVisible()) {
        box = new CalculatorMessageBox(kTitle, this);
        if (!messageBox_)
            messageBox_ = box;
        else
            extra.reset(box);
    }
    box->SetMessage(QString::fromStdString(text));
    announcer_->BoxOpened();
    ExecInFront(box);
    announcer_->BoxClosed();
}
