// SPDX-License-Identifier: MIT
// ProgramStyle: the platform's usual style without the overflow button's picture.
#include "programstyle.h"

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton)
        return QIcon();
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
