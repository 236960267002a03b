// SPDX-License-Identifier: MIT
// The start-up cases: COM2 opens, or the fallback to COM1 opens it or fails.
#include "startuprows.h"

#include "windowtexts.h"

const QList<StartUpRow> &startUpRows()
{
    static const QList<StartUpRow> rows = [] {
        const QString openCom1 = QStringLiteral("OPENCOM COM1,1200,N,8,1");
        const QString openCom2 = QStringLiteral("OPENCOM COM2,1200,N,8,1");
        const QStringList linesOn = {QStringLiteral("TXD 1"), QStringLiteral("RTS 1"),
                                     QStringLiteral("DTR 1")};
        const QStringList end = linesOn + QStringList{QStringLiteral("interval 1500")};
        const QString com1Unreachable = QString::fromUtf8(Texts::Window::com1Unreachable);
        const QString noPort = QString::fromUtf8(Texts::Window::noPort);
        // The fallback opens COM1, then selecting Option1 opens it once more.
        const QStringList fallback = {openCom2, openCom1, QStringLiteral("select Option1"),
                                      openCom1};
        const QStringList opened = fallback + linesOn + end;
        const QStringList failed = fallback + QStringList{QStringLiteral("message ") + com1Unreachable}
                + linesOn + QStringList{QStringLiteral("message ") + noPort} + end;
        const QStringList failures = {com1Unreachable, noPort};
        return QList<StartUpRow>{
            {"COM2 opens", {1}, {}, QStringList{openCom2} + end, true, false},
            {"COM2 opens with another non-zero result", {-7}, {}, QStringList{openCom2} + end,
             true, false},
            {"COM2 fails, COM1 opens twice", {0, 1, 1}, {}, opened, true, true},
            {"COM2 fails, COM1 opens only the second time", {0, 0, 1}, {}, opened, true, true},
            {"COM2 fails, the second COM1 attempt fails", {0, 1, 0}, failures, failed, false, true},
            {"both ports fail", {0, 0, 0}, failures, failed, false, true},
        };
    }();
    return rows;
}
