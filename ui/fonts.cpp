// SPDX-License-Identifier: MIT
// Font choice and the readout's shrink-to-fit.
#include "fonts.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {

QFont sansSerif(qreal pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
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
