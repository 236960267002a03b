// SPDX-License-Identifier: MIT
// Polling of QApplication::activeModalWidget() from the nested event loop of
// the box's exec().
#include "messageboxanswerer.h"

#include <QAbstractButton>
#include <QApplication>

MessageBoxAnswerer::MessageBoxAnswerer(QObject *parent) : QObject(parent)
{
    connect(&m_poll, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
    m_poll.start(10);
}

QStringList MessageBoxAnswerer::texts() const
{
    QStringList result;
    for (const SeenMessage &message : seen)
        result << message.text;
    return result;
}

void MessageBoxAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    seen.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}
