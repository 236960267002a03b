// SPDX-License-Identifier: MIT
// Texts of the window, its menus and its accessible descriptions, each
// defined here once.
#pragma once

#include <QString>

namespace UiText {

inline const QString windowCaption = QStringLiteral("Tilvano za 555 IR oscilator");
inline const QString messageCaption = QStringLiteral("Tilvano");

inline const QString start = QStringLiteral("Start");
inline const QString startTip = QStringLiteral("Poženi merjenje");
inline const QString com1 = QStringLiteral("COM1");
inline const QString com2 = QStringLiteral("COM2");
inline const QString portTip = QStringLiteral("Izbira vrat");
inline const QString readoutAtCreation = QStringLiteral("_______ Hz");

inline const QString exitMenu = QStringLiteral("Izhod            ");
inline const QString exitItem = QStringLiteral("Izhod");
// The title of the help menu and its first item.
inline const QString help = QStringLiteral("Pomoč");
inline const QString aboutItem = QStringLiteral("Nekaj o programu");

// Names and descriptions read out by assistive technology.
inline const QString startDescription = QStringLiteral("Poženi merjenje frekvence");
inline const QString com1Description = QStringLiteral("Merjenje na vratih COM1");
inline const QString com2Description = QStringLiteral("Merjenje na vratih COM2");
inline const QString readoutName = QStringLiteral("Odčitek frekvence");
// A reading no gate was sure of; %1 is the reading without its mark, "37824 Hz".
inline const QString readoutApproximate = QStringLiteral("Približen odčitek: %1");
inline const QString lampName = QStringLiteral("Lučka meritve");
inline const QString lampPending = QStringLiteral("Zelena: merjenje čaka ali teče");
inline const QString lampIdle = QStringLiteral("Rdeča: merjenje ne teče");

// The Help and About messages; both show the build's contact address.
QString helpText();
QString aboutText();

} // namespace UiText
