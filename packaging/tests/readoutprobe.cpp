// SPDX-License-Identifier: MIT
// A Qt generic plugin that the package test loads into the installed program:
// it answers message boxes, presses Start a few times, prints each readout and
// then closes the window.
#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

constexpr auto pollInterval = 20ms;
constexpr auto giveUpAfter = 40s;
const QString pendingText = QStringLiteral("Merim     ");

// Watches the window through its elements' object names, as a user would see it.
class ReadoutProbe : public QObject
{
    Q_OBJECT

public:
    ReadoutProbe()
    {
        connect(&m_poll, &QTimer::timeout, this, &ReadoutProbe::poll);
        m_poll.start(pollInterval);
        QTimer::singleShot(giveUpAfter, this, [this] { finish("probe: gave up waiting"); });
    }

private:
    enum class Step { FindWindow, AwaitPending, AwaitReading };

    void poll()
    {
        if (answerMessage())
            return;
        switch (m_step) {
        case Step::FindWindow:
            if (findElements())
                pressStart();
            break;
        case Step::AwaitPending:
            if (readout() == pendingText)
                m_step = Step::AwaitReading;
            break;
        case Step::AwaitReading:
            if (readout() != pendingText)
                report();
            break;
        }
    }

    // Prints the text of a modal message box on one line and presses its OK.
    bool answerMessage()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == m_answered)
            return false;
        m_answered = box;
        std::printf("message: \"%s\"\n", qPrintable(box->text().replace(u'\n', u' ')));
        std::fflush(stdout);
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        return true;
    }

    bool findElements()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            auto *start = window->findChild<QAbstractButton *>(QStringLiteral("Command1"));
            auto *label = window->findChild<QWidget *>(QStringLiteral("Label1"));
            if (start && label && window->isVisible()) {
                m_start = start;
                m_label = label;
                return true;
            }
        }
        return false;
    }

    QString readout() const { return m_label ? m_label->property("text").toString() : QString(); }

    void pressStart()
    {
        m_step = Step::AwaitPending;
        m_start->click();
    }

    void report()
    {
        std::printf("Label1: \"%s\"\n", qPrintable(readout()));
        std::fflush(stdout);
        if (++m_readings < TILVANO_PROBE_READINGS)
            pressStart();
        else
            finish(nullptr);
    }

    void finish(const char *complaint)
    {
        m_poll.stop();
        if (complaint) {
            std::printf("%s\n", complaint);
            std::fflush(stdout);
        }
        if (m_start)
            m_start->window()->close();
    }

    QTimer m_poll;
    Step m_step = Step::FindWindow;
    QPointer<QAbstractButton> m_start;
    QPointer<QWidget> m_label;
    QPointer<QMessageBox> m_answered;
    int m_readings = 0;
};

} // namespace

class ReadoutProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "readoutprobe.json")

public:
    QObject *create(const QString &, const QString &) override { return new ReadoutProbe; }
};

#include "readoutprobe.moc"
