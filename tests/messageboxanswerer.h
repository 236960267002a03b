// SPDX-License-Identifier: MIT
// MessageBoxAnswerer: answers the modal message boxes a test makes the program
// show, recording each one's caption, text, icon and buttons, and pressing OK.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

struct SeenMessage
{
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

class MessageBoxAnswerer : public QObject
{
    Q_OBJECT

public:
    // Polls for a modal message box from now until destroyed.
    explicit MessageBoxAnswerer(QObject *parent = nullptr);

    QList<SeenMessage> seen;
    QStringList texts() const;

private:
    void answer();

    QTimer m_poll;
};
