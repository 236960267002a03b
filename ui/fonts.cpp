// SPDX-License-Identifier: MIT
// Font choice and the readout's shrink-to-fit.
#include "fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>

namespace {

// The first of the window's families that is installed, or none, looked up
// once. Naming only that one spares each font a search for a family that is
// not there, which asks fontconfig for its whole list of stand-ins.
const QString &installedFamily()
{
    static const QString family = [] {
        for (const char *name : {"MS Sans Serif", "Liberation Sans"}) {
            if (QFontDatabase::hasFamily(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        }
        return QString();
    }();
    return family;
}

QFont sansSerif(qreal pointSize)
{
    QFont font;
    if (!installedFamily().isEmpty())
        font.setFamily(installedFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

constexpr qreal shrinkStep = 0.25;
constexpr qreal smallestReadout = 4;

} // namespace

QFont formFont()
{
    return sansSerif(8.25);
}

QFont readoutFont()
{
    return sansSerif(24);
}

void fitReadoutFont(QLabel &label)
{
    const qreal available = label.contentsRect().width() - 2 * label.margin() - label.indent();
    QFont font = readoutFont();
    while (font.pointSizeF() > smallestReadout
           && QFontMetricsF(font, &label).horizontalAdvance(label.text()) > available)
        font.setPointSizeF(font.pointSizeF() - shrinkStep);
    label.setFont(font);
}
