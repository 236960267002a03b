// SPDX-License-Identifier: MIT
// Parsing with QCommandLineParser, which never exits here: the program picks
// the exit status.
#include "options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace {

const QString description = QStringLiteral(
        "Counts the rising edges of a pulse signal on the DSR input of serial port COM1 or\n"
        "COM2, gate after gate, and prints each frequency in hertz: on a terminal as one\n"
        "line updated in place, or as CSV or JSON rows for logs and pipes. A summary of\n"
        "the readings goes to standard error when it ends (after --count readings, or on\n"
        "Ctrl-C or SIGTERM).");

// "100ms", "1s", "2.5s", in whole milliseconds, read as decimal digits so
// that no binary fraction rounds 2.3s away from 2300 ms.
std::optional<std::chrono::milliseconds> parseDuration(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(ms|s)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int places = match.captured(3) == QStringLiteral("s") ? 3 : 0;
    QString fraction = match.captured(2);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > places)
        return std::nullopt;
    bool number = false;
    const qlonglong milliseconds =
            (match.captured(1) + fraction.leftJustified(places, QLatin1Char('0'))).toLongLong(&number);
    if (!number)
        return std::nullopt;
    return std::chrono::milliseconds(milliseconds);
}

// COM1, COM2, or a source: a simulator or an absolute path, never one
// relative to the current folder.
bool readPort(const QString &text, Options &options)
{
    if (text.compare(QStringLiteral("COM1"), Qt::CaseInsensitive) == 0)
        options.port = 1;
    else if (text.compare(QStringLiteral("COM2"), Qt::CaseInsensitive) == 0)
        options.port = 2;
    else if (text.startsWith(QStringLiteral("sim:")) || text.startsWith(QLatin1Char('/')))
        options.source = text.toStdString();
    else
        return false;
    return true;
}

bool readFormat(const QString &text, Options &options)
{
    const std::pair<const char *, Options::Format> formats[] = {
            {"text", Options::Format::Text},
            {"csv", Options::Format::Csv},
            {"json", Options::Format::Json}};
    for (const auto &[name, format] : formats) {
        if (text == QLatin1String(name)) {
            options.format = format;
            return true;
        }
    }
    return false;
}

CommandLine error(const QString &text)
{
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.text = text.toStdString();
    return line;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption port(
            QStringLiteral("port"),
            QStringLiteral("COM1 or COM2 (default), or a mapping for this run, sim:FREQ[,DUTY] or "
                           "a device path such as /dev/ttyUSB0, read on COM2."),
            QStringLiteral("port"), QStringLiteral("COM2"));
    const QCommandLineOption gate(
            QStringLiteral("gate"),
            QStringLiteral("Gate length, 10ms to 100s, e.g. 100ms, 2.5s (default 1s)."),
            QStringLiteral("duration"), QStringLiteral("1s"));
    const QCommandLineOption count(QStringLiteral("count"),
                                   QStringLiteral("Stop after n readings (default: until stopped)."),
                                   QStringLiteral("n"));
    const QCommandLineOption format(
            QStringLiteral("format"),
            QStringLiteral("text (default), csv or json: one row per reading, flushed at once."),
            QStringLiteral("format"), QStringLiteral("text"));
    parser.addOptions({port, gate, count, format});

    if (!parser.parse(arguments))
        return error(parser.errorText());
    CommandLine line;
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        line.text = parser.helpText().toStdString();
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        line.text = (QCoreApplication::applicationName() + QLatin1Char(' ')
                     + QCoreApplication::applicationVersion())
                            .toStdString();
        return line;
    }
    if (!parser.positionalArguments().isEmpty())
        return error(QStringLiteral("Unexpected argument '%1'.")
                             .arg(parser.positionalArguments().constFirst()));

    Options &options = line.options;
    if (!readPort(parser.value(port), options))
        return error(QStringLiteral("--port: '%1' is neither COM1, COM2, sim:FREQ[,DUTY] nor an "
                                    "absolute device path.")
                             .arg(parser.value(port)));

    const auto length = parseDuration(parser.value(gate));
    if (!length)
        return error(QStringLiteral("--gate: '%1' is not a duration in whole milliseconds such "
                                    "as 100ms, 1s or 2.5s.")
                             .arg(parser.value(gate)));
    if (*length < Count::shortestGate || *length > Count::longestGate)
        return error(QStringLiteral("--gate: %1 is outside 10ms to 100s.").arg(parser.value(gate)));
    options.gate = *length;

    if (parser.isSet(count)) {
        bool number = false;
        options.count = parser.value(count).toLongLong(&number);
        if (!number || options.count < 1)
            return error(QStringLiteral("--count: '%1' is not a whole number of 1 or more.")
                                 .arg(parser.value(count)));
    }

    if (!readFormat(parser.value(format), options))
        return error(QStringLiteral("--format: '%1' is none of text, csv, json.")
                             .arg(parser.value(format)));
    return line;
}
