// SPDX-License-Identifier: MIT
// The start-up reference: a bare Qt Widgets program that shows one window
// of the meter's size and waits; with --text the window holds one label, so
// that Qt's font set-up is part of its start too.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Tilvano");
    window.setFixedSize(257, 123);
    if (app.arguments().contains(QStringLiteral("--text")))
        (new QVBoxLayout(&window))->addWidget(new QLabel(QStringLiteral("1000 Hz")));
    window.show();
    return app.exec();
}
