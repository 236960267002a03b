// SPDX-License-Identifier: MIT
// Qt's own options are declared to the parser, hidden, so that they and their
// values pass; Qt reads them again from argv when QApplication is made.
#include "commandline.h"

#include "errorline.h"
#include "portlibrary.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int usageError = 2;
// An option name longer than this is cut in the error line.
constexpr int longestShownName = 64;

const QString description = QStringLiteral(
        "Measures the frequency of a pulse signal on the DSR line of serial port COM1\n"
        "or COM2 in a window: Start counts its rising edges during a one-second gate.");

const QString mappingRules = QStringLiteral(
        "\n"
        "Qt's own options, such as -platform NAME, -display DISPLAY and -style NAME,\n"
        "are accepted too.\n"
        "\n"
        "Ports:\n"
        "  COM1 and COM2 are each mapped to a source, looked up in this order:\n"
        "  the environment variable PORT_COM1 or PORT_COM2; a line \"COMn=SOURCE\" in\n"
        "  $XDG_CONFIG_HOME/tilvano/ports.conf, or ~/.config/tilvano/ports.conf when\n"
        "  XDG_CONFIG_HOME is unset; else /dev/ttyS0 for COM1 and /dev/ttyS1 for COM2.\n"
        "  A SOURCE is the absolute path of a serial device, such as /dev/ttyUSB0, or\n"
        "  sim:FREQ[,DUTY], a simulated oscillator of FREQ hertz that is on for DUTY\n"
        "  percent of each cycle (50 when left out).\n"
        "\n"
        "Files and variables read:\n"
        "  PORT_COM1, PORT_COM2       the source of COM1 or COM2 for this run\n"
        "  XDG_CONFIG_HOME, HOME      where ports.conf lies\n"
        "  DISPLAY, WAYLAND_DISPLAY,  the display the window opens on\n"
        "  QT_QPA_PLATFORM\n"
        "  libport.so                 the port library, the first of:\n");

const QString example = QStringLiteral(
        "\n"
        "Why a port could not be opened is written to standard error.\n"
        "\n"
        "Example, on a simulated 555 Hz oscillator:\n"
        "  PORT_COM2=sim:555 PORT_COM1=/nonexistent tilvano\n");

// The options QApplication takes itself: those of QGuiApplication,
// QApplication and the X11 platform, each with its value where it has one.
void addQtOptions(QCommandLineParser &parser)
{
    const char *const withValue[] = {
            "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
            "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "session", "style",
            "stylesheet", "display", "name", "visual", "qmljsdebugger"};
    const char *const flags[] = {"reverse", "testability", "widgetcount", "dograb", "nograb"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString helpText(const QCommandLineParser &parser)
{
    // The usage line names the program, whatever path it was started by;
    // the parser takes it from the application object.
    int argc = 1;
    char name[] = "tilvano";
    char *argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    QString text = parser.helpText() + mappingRules;
    for (const std::string &candidate : PortLibrary::defaultCandidates())
        text += QStringLiteral("                             ") + QString::fromStdString(candidate)
                + QLatin1Char('\n');
    return text + example;
}

// Writes the text to standard output; 0 when it all went out, else 1 after
// saying so.
int printOut(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (std::fwrite(bytes.constData(), 1, bytes.size(), stdout) == std::size_t(bytes.size())
        && std::fflush(stdout) == 0)
        return EXIT_SUCCESS;
    printErrorLine("cannot write to standard output");
    return EXIT_FAILURE;
}

// An argument as the error line shows it, cut when it is long.
QString shown(const QString &argument)
{
    return argument.size() > longestShownName ? argument.left(longestShownName) + QStringLiteral("...")
                                               : argument;
}

int usage(const QString &problem)
{
    printErrorLine(problem.toStdString());
    printErrorLine("try 'tilvano --help' for more information");
    return usageError;
}

} // namespace

CommandLine readCommandLine(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The program's name stands first, as the parser expects.
    if (arguments.isEmpty())
        arguments << QString::fromLatin1(programName);

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return {usage(unknown.isEmpty() ? parser.errorText()
                                        : QStringLiteral("unknown option '%1'").arg(shown(unknown.first()))),
                false};
    }
    const QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty())
        return {usage(QStringLiteral("unexpected argument '%1'").arg(shown(positional.first()))), false};
    if (parser.isSet(help))
        return {printOut(helpText(parser)), false};
    if (parser.isSet(version))
        return {printOut(QStringLiteral("%1 %2\n").arg(QLatin1String(programName),
                                                       QStringLiteral(TILVANO_VERSION))),
                false};
    return {std::nullopt, parser.isSet(QStringLiteral("platform")) || parser.isSet(QStringLiteral("display"))};
}
