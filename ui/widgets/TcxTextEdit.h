#pragma once

#include <QLineEdit>
#include <QPixmap>

// A flat single-line editor. It tells of every mouse press, the second press
// of a double click included, after its own handling of it.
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

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // What an unfocused box shows; it decides whether the snapshot still does.
    struct Appearance
    {
        QString text;
        int cursor = -1;
        int selectionStart = -1;
        int selectionLength = 0;
        QSize size;
        qreal pixelRatio = 0;

        bool operator==(const Appearance &) const = default;
    };

    void paintEditor(QPaintEvent *event);
    void keepSnapshot(const Appearance &now);
    bool usesSnapshot() const;
    Appearance appearance() const;

    // A box holding a long text redraws every glyph of it on each paint, even
    // those it scrolls out of sight; while it has no focus (and so no caret
    // to blink) it shows a snapshot of itself instead.
    static constexpr qsizetype snapshotLength = 256;
    static constexpr int flatMargin = 2;

    bool m_flat = false;
    QString m_imeName;
    QPixmap m_snapshot;
    Appearance m_snapshotOf;
    bool m_dragOver = false;
};
