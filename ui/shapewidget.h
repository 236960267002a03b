// SPDX-License-Identifier: MIT
// ShapeWidget: a filled rectangle or circle with a border, as the window's
// panel and lamp.
#pragma once

#include <QColor>
#include <QWidget>

class ShapeWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor fillColour READ fillColour WRITE setFillColour)

public:
    enum class Kind { Rectangle, Circle };

    explicit ShapeWidget(Kind kind, QWidget *parent = nullptr);

    QColor fillColour() const { return m_fill; }
    void setFillColour(const QColor &colour);
    void setBorder(const QColor &colour, int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
    QColor m_fill = Qt::white;
    QColor m_border = Qt::black;
    int m_borderWidth = 1;
};
