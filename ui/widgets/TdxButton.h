#pragma once

#include <QPushButton>

// A flat push button with smooth edges and its caption as its only content.
// It clicks on a mouse click, and on Enter or Space while it has the focus,
// whatever the platform theme says about Enter.
class TdxButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TdxButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void drawFace(QPainter &painter) const;
    void drawCaption(QPainter &painter) const;

    static constexpr qreal cornerRadius = 3.0;
};
