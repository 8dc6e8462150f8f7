#pragma once

#include <QColor>
#include <QWidget>

// A banner: its caption on one line over a top-to-bottom gradient from
// color to the palette's base colour (the system window colour).
class TGradientLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    explicit TGradientLabel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    int fontPixelSize() const;
    void setFontPixelSize(int pixelSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawGradient(QPainter &painter) const;
    void drawCaption(QPainter &painter) const;

    QString m_caption;
    QColor m_color{166, 202, 240};
};
