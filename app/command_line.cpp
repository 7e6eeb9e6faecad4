#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

struct QtOption {
    const char *name;
    const char *valueName;   // nullptr for an option without a value
    const char *description; // nullptr for one left out of the help
};

// The options that Qt's QGuiApplication, QApplication and X11 platform plugin
// take from the command line themselves; they work with one dash or two.
constexpr QtOption QtOptions[] = {
    {"platform", "name", "Qt's platform plugin: xcb (X11) or wayland."},
    {"display", "display", "The X server to show the window on."},
    {"style", "style", "Qt's widget style, for example Fusion."},
    {"stylesheet", "file", "A Qt style sheet to apply."},
    {"reverse", nullptr, "Lays the window out right to left."},
    {"platformtheme", "name", "Qt's platform theme."},
    {"qwindowgeometry", "geometry", "The window's place, for example +100+50."},
    {"qwindowtitle", "title", "The window's title."},
    {"qwindowicon", "icon", "The window's icon."},
    {"geometry", "geometry", nullptr},
    {"title", "title", nullptr},
    {"icon", "icon", nullptr},
    {"platformpluginpath", "path", nullptr},
    {"plugin", "plugin", nullptr},
    {"session", "session", nullptr},
    {"name", "name", nullptr},
    {"visual", "visual", nullptr},
    {"qmljsdebugger", "settings", nullptr},
    {"widgetcount", nullptr, nullptr},
    {"testability", nullptr, nullptr},
    {"nograb", nullptr, nullptr},
    {"dograb", nullptr, nullptr},
    {"sync", nullptr, nullptr},
};

int Refuse(const QString &why)
{
    const QString program = QCoreApplication::applicationName();
    std::fprintf(stderr, "%s: %s Try '%s --help'.\n", qPrintable(program), qPrintable(why),
        qPrintable(program));
    return 2;
}

} // namespace

std::optional<int> AnswerCommandLine(int &argc, char **argv)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("A scientific calculator with reverse Polish notation.");
    // Qt's options are words after one dash (-platform xcb), so all options are.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all lists Qt's options only once a
    // QGuiApplication exists, which needs a display; this help lists them itself.
    const QCommandLineOption help({"h", "help"}, "Shows this help and ends.");
    const QCommandLineOption version({"v", "version"}, "Shows the version and ends.");
    parser.addOptions({help, version});
    for (const QtOption &qt : QtOptions) {
        QCommandLineOption option(
            qt.name, qt.description ? qt.description : "", qt.valueName ? qt.valueName : "");
        if (qt.description == nullptr)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!parser.parse(arguments))
        return Refuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return Refuse(
            QString("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        // The usage line names the program as it was called, which Qt reads
        // from its application object; one without a display is enough.
        const QCoreApplication application(argc, argv);
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
            qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}
