#pragma once

#include <QBasicTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QList>
#include <QTextLayout>

class QTextLine;

// A flat single-line editor. It tells of every mouse press, the second press
// of a double click included, after its own handling of it.
//
// It draws its own text: QLineEdit lays out and measures its whole text (up to
// 32,767 units, each looked up in the fallback faces) on every paint to show
// the few characters that fit, so a full box froze the window whenever it was
// painted. The box lays out only the characters around the caret, placed where
// QLineEdit's own layout has them, and scrolls as QLineEdit scrolls; QLineEdit
// keeps the text, the editing, the selection and the input method. Points
// given to it and rectangles it gives (the mouse, drops, the input method's
// questions) are moved by the box's scroll, which QLineEdit itself never sees.
class TcxTextEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
    Q_PROPERTY(QString imeName READ imeName WRITE setImeName)

public:
    explicit TcxTextEdit(QWidget *parent = nullptr);

    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);

    QString imeName() const { return m_imeName; }
    void setImeName(const QString &name) { m_imeName = name; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The characters around the caret, laid out as QLineEdit lays out its
    // whole text, and where the layout's x 0 stands in QLineEdit's.
    struct Shown
    {
        qsizetype start = 0; // in the display text
        QTextLayout layout;
        qreal origin = 0;
        bool reachesRightEnd = false; // the text's right end is among them
    };

    QRect textRect() const;
    Qt::LayoutDirection textDirection() const;
    Qt::Alignment visualAlignment() const;
    int lineTop() const;
    int caretX() const;
    void layOutShown(Shown &shown, int caret, int lineWidth) const;
    int caretInShown(const Shown &shown) const;
    void scrollAsQLineEdit(const Shown &shown, int caret, int lineWidth, Qt::Alignment alignment);
    void drawText(QPainter &painter, const QTextLine &line, const QPointF &offset, int from, int length,
                  const QColor &colour) const;
    void drawFrame(QPainter &painter);
    void restartBlinking();
    QMouseEvent scrolled(const QMouseEvent *event) const;

    static constexpr int flatMargin = 2;
    // QLineEdit's own margins round its text.
    static constexpr int horizontalMargin = 2;
    static constexpr int verticalMargin = 1;

    bool m_flat = false;
    QString m_imeName;
    bool m_dragOver = false;
    int m_scroll = 0; // as QLineEdit's horizontal scroll
    QBasicTimer m_blink;
    bool m_caretShown = true;
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_preeditHidesCaret = false;
    QList<QTextLayout::FormatRange> m_preeditFormats;
};
