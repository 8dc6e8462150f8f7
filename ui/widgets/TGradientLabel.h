#pragma once

#include <QColor>
#include <QWidget>

// A banner: its caption on one line over a top-to-bottom gradient from
// color to secondColor (the palette's base colour unless set).
class TGradientLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor RESET resetSecondColor)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)

public:
    explicit TGradientLabel(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    QColor secondColor() const;
    void setSecondColor(const QColor &color);
    void resetSecondColor();

    int fontPixelSize() const;
    void setFontPixelSize(int pixelSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void captionChanged(const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawGradient(QPainter &painter) const;
    void drawCaption(QPainter &painter) const;

    QString m_caption;
    QColor m_color{166, 202, 240};
    QColor m_secondColor; // invalid: follow the palette
};
