// SPDX-License-Identifier: MIT
// The program's modal message boxes, all with the caption "Tilvano" and an
// OK button only.
#pragma once

#include <QString>

class QWidget;

// A failure: no icon.
void showFailureMessage(QWidget *parent, const QString &text);
// Help and About: the information icon.
void showInformationMessage(QWidget *parent, const QString &text);
