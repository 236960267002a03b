// SPDX-License-Identifier: MIT
// The window's fonts: MS Sans Serif where it exists, else the metric-compatible
// Liberation Sans, else the default sans serif.
#pragma once

#include <QFont>

class QLabel;

// 8.25 pt bold, for the window, the button and the options.
QFont formFont();
// 24 pt bold, for the readout.
QFont readoutFont();

// Gives the label the readout font, made just small enough that its text is
// shown whole: a right-aligned text that is cut on the left would show a
// wrong number.
void fitReadoutFont(QLabel &label);
