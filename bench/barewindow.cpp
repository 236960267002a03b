// SPDX-License-Identifier: MIT
// The start-up reference: a bare Qt Widgets program that shows one window
// of the meter's size and waits.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Tilvano");
    window.setFixedSize(257, 123);
    window.show();
    return app.exec();
}
