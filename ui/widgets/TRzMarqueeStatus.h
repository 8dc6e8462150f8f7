#pragma once

#include <QStaticText>
#include <QWidget>

class QTimer;

// A status pane whose caption scrolls from right to left: it enters at the
// right edge, moves scrollAmount pixels every scrollDelay milliseconds, and
// starts again at the right edge once it has left on the left.
class TRzMarqueeStatus : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(bool scrolling READ isScrolling WRITE setScrolling)
    Q_PROPERTY(int scrollDelay READ scrollDelay WRITE setScrollDelay)
    Q_PROPERTY(int scrollAmount READ scrollAmount WRITE setScrollAmount)

public:
    explicit TRzMarqueeStatus(QWidget *parent = nullptr);

    QString caption() const { return m_caption.text(); }
    void setCaption(const QString &caption);

    bool isScrolling() const;
    void setScrolling(bool scrolling);

    int scrollDelay() const;
    void setScrollDelay(int milliseconds);

    int scrollAmount() const { return m_scrollAmount; }
    void setScrollAmount(int pixels);

    // How far the caption has moved from the right edge, in pixels.
    int offset() const { return m_offset; }
    // Where the caption's left edge stands now, in widget coordinates.
    int captionX() const;
    int captionWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // One tick of the marquee; the timer calls it, a test may too.
    void step();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRect textArea() const;
    void forgetCaptionWidth();
    void drawFrame(QPainter &painter) const;
    void drawCaption(QPainter &painter) const;

    static constexpr int frameWidth = 1;

    // Laid out on first need: the caption starts beyond the right edge, so
    // the first paint has nothing of it to show.
    mutable QStaticText m_caption;
    mutable int m_captionWidth = -1;
    QTimer *m_timer;
    int m_scrollAmount = 1;
    int m_offset = 0;
};
