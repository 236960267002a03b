// SPDX-License-Identifier: MIT
// ProgramStyle: the platform's usual style, but for the picture of the menu
// bar's overflow button, which this window never shows.
#pragma once

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle
{
public:
    // The overflow button gets no picture: the window has a fixed width that
    // both menus fit in, and reading Qt's picture for it would load every
    // image format plugin there is (SVG, JPEG, ...) at start-up.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
