// SPDX-License-Identifier: MIT
// Painting of the shapes: the border lies inside the widget's rectangle.
#include "shapewidget.h"

#include <QPainter>
#include <QPen>

ShapeWidget::ShapeWidget(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind) {}

void ShapeWidget::setFillColour(const QColor &colour)
{
    m_fill = colour;
    update();
}

void ShapeWidget::setBorder(const QColor &colour, int width)
{
    m_border = colour;
    m_borderWidth = width;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal inset = m_borderWidth / 2.0;
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPen pen(m_border, m_borderWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(m_fill);
    if (m_kind == Kind::Circle) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(area);
    } else {
        painter.drawRect(area);
    }
}
