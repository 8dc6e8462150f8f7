#pragma once

#include "text/MemoDocument.h"
#include "text/MemoLayout.h"
#include "text/TextUnits.h"

#include <QBasicTimer>
#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

class QMenu;

// The multi-line memo: plain text in one font, lines wrapped at its width,
// no scroll bars. The view follows the caret, and the mouse wheel scrolls it
// by lines. The text, the caret and the undo history are its document's
// (MemoDocument); the memo turns keys, the mouse, drops and the input method
// into the document's commands and shows the result.
//
// The text is one string, and only the lines in view are shaped: a single
// paragraph of millions of characters costs no more to show, edit or scroll
// than a short one (Qt's text widgets lay a paragraph out whole on every
// change). The first line in view is kept as a position in the text, so
// nothing above the view is laid out either.
class TMemo : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText NOTIFY textChanged USER true)
    Q_PROPERTY(bool tabChangesFocus READ tabChangesFocus WRITE setTabChangesFocus)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
    Q_PROPERTY(QString imeName READ imeName WRITE setImeName)

public:
    explicit TMemo(QWidget *parent = nullptr);
    ~TMemo() override;

    QString toPlainText() const { return m_document.text(); }
    void setPlainText(const QString &text);
    void clear();

    bool tabChangesFocus() const { return m_tabChangesFocus; }
    void setTabChangesFocus(bool changesFocus) { m_tabChangesFocus = changesFocus; }

    int fontPixelSize() const;
    void setFontPixelSize(int pixelSize);

    QString imeName() const { return m_imeName; }
    void setImeName(const QString &name) { m_imeName = name; }

    // Positions count UTF-16 units of the text, from 0 to its length.
    qsizetype cursorPosition() const { return m_document.caret(); }
    void setCursorPosition(qsizetype position);
    // Selects from anchor to position; the caret stands at position.
    void setSelection(qsizetype anchor, qsizetype position);
    qsizetype selectionStart() const { return m_document.selectionStart(); }
    qsizetype selectionEnd() const { return m_document.selectionEnd(); }
    bool hasSelectedText() const { return m_document.hasSelection(); }
    QString selectedText() const { return m_document.selectedText(); }
    void selectAll();
    // Replaces length units from position with text, as a program or a
    // screen reader does: the caret, the selection and the view stay where
    // they are in the text. The edit can be undone.
    void replace(qsizetype position, qsizetype length, const QString &text);
    QString preeditText() const { return m_preedit; }

    // The view: the first position it shows, and whether position is on one
    // of its whole lines.
    qsizetype firstVisiblePosition() const;
    // The text of each whole line in view, as wrapped (without line breaks).
    QStringList visibleLines() const;
    // The wrapped line that holds position, as Home and End see it: end is
    // before its line break or the space it wraps at.
    MemoLayout::Line visualLineAt(qsizetype position) const;
    bool isPositionVisible(qsizetype position) const;
    int visibleLineCount() const;
    void ensureCursorVisible();
    // Scrolls as little as makes position visible.
    void scrollToPosition(qsizetype position);
    // Scrolls the line that holds position to the top of the view, as far
    // as the text goes.
    void setFirstVisiblePosition(qsizetype position);
    // The caret as drawn, and the box of the character at position (empty
    // when it is out of view), in the memo's coordinates.
    QRect cursorRect() const;
    QRect characterRect(qsizetype position) const;
    // The position nearest to point, in the memo's coordinates, and the
    // position of the character drawn under it (before it for a
    // right-to-left letter as for any other).
    qsizetype positionAt(const QPoint &point) const;
    // Where the last context menu was asked for, in the memo's coordinates:
    // the pointer, or the caret when a key opened it.
    QPoint contextMenuPoint() const { return m_contextMenuPoint; }
    qsizetype characterAt(const QPoint &point) const;

    bool isUndoAvailable() const { return m_document.isUndoAvailable(); }
    bool isRedoAvailable() const { return m_document.isRedoAvailable(); }
    // The text, the caret and the history; every edit goes through the memo.
    const MemoDocument &document() const { return m_document; }
    // How far one request measures lines (MemoLayout::boundedReach); lines
    // found so far are forgotten.
    void setLayoutReach(MemoLayout::Reach reach);
    // Whether every line is measured exactly, none from an estimated start.
    bool linesExact() const { return !m_layout.refining(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void cut();
    void copy() const;
    void paste();
    void undo();
    void redo();

signals:
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    struct ShapedLine
    {
        MemoLayout::LineNumber index;
        std::unique_ptr<QTextLayout> layout;
    };
    using Selecting = MemoDocument::Selecting;
    using LineNumber = MemoLayout::LineNumber;
    // What the view does after a command: follows the caret, stays where it
    // is in the text, or keeps showing the same text where a program replaced
    // some.
    enum class View { FollowsCaret, Stays, KeepsItsText };

    // Geometry
    QRectF textArea() const;
    MemoLayout &wrapped() const;
    LineNumber topLine() const;
    void setTopLine(LineNumber index);
    qreal lineTop(LineNumber index) const;
    qsizetype paintedRows() const;
    const QTextLayout &shaped(LineNumber index) const;
    bool preeditOn(LineNumber index) const;
    LineNumber caretLine() const;
    qreal xOf(qsizetype position) const;
    qsizetype positionInLine(LineNumber index, qreal x,
                             QTextLine::CursorPosition nearest = QTextLine::CursorBetweenCharacters) const;
    void relayout();

    // Painting
    void drawLine(QPainter &painter, LineNumber index, const QRect &dirty) const;
    void drawCaret(QPainter &painter) const;

    // Editing
    void apply(const MemoDocument::Change &change, View view = View::FollowsCaret);
    void moveCaret(qsizetype position, Selecting selecting);
    bool handleNavigation(QKeyEvent *event);
    bool handleEditing(QKeyEvent *event);
    qsizetype endOfLinePosition(LineNumber index) const;
    void moveVertically(qsizetype lines, Selecting selecting, bool scrollWithIt);
    void scrollToLine(LineNumber index);
    std::pair<qsizetype, qsizetype> surroundingText() const;
    void extendSelection(qsizetype position, qreal x);
    void extendByWords(qsizetype position, qreal x);
    void extendByParagraphs(qsizetype position);
    bool isOverText(const QPoint &point) const;
    void startDrag();
    void drawDropCaret(QPainter &painter) const;
    void setPrimarySelection() const;
    void pasteFrom(int mode);
    void commitPreedit();
    bool handOverToInputMethod(QMouseEvent *event);
    void restartCaretBlink();
    void autoScroll();
    void scrollWhileDragging();

    static constexpr int textMargin = 4;
    static constexpr int autoScrollInterval = 50;
    static constexpr int dragScrollMargin = 20;
    static constexpr int hintColumns = 20;
    static constexpr int hintLines = 6;
    static constexpr size_t shapedLinesKept = 48;
    // One slice of exact layout between events: short beside an event's own
    // work, long beside a line's.
    static constexpr qint64 refineSliceNs = 3'000'000;

    MemoDocument m_document;
    mutable MemoLayout m_layout;
    mutable std::vector<ShapedLine> m_shaped;
    QFont m_drawFont;
    int m_lineHeight = 1;
    qreal m_ascent = 0;
    mutable qsizetype m_top = 0; // position of the first line in view
    qreal m_goalX = -1; // where vertical moves aim, or -1: the caret's x
    QString m_preedit;
    int m_preeditCursor = 0;
    bool m_preeditCursorVisible = true;
    QList<QTextLayout::FormatRange> m_preeditFormats; // within the preedit text
    bool m_tabChangesFocus = false;
    bool m_caretShown = false;
    bool m_mouseSelecting = false;
    QPoint m_lastMousePos;
    QPoint m_pressPos;
    bool m_mightStartDrag = false;
    TextUnits::Span m_doubleClickedWord; // what a drag after a double click extends by words
    TextUnits::Span m_tripleClickedParagraph;
    QPoint m_doubleClickPos;
    QBasicTimer m_tripleClickTimer;
    qsizetype m_dropCaret = -1; // where a drag over the memo would drop
    int m_wheelAngle = 0; // not yet scrolled, in eighths of a degree
    QBasicTimer m_blinkTimer;
    QBasicTimer m_autoScrollTimer;
    QBasicTimer m_refineTimer;
    QString m_imeName;
    QPoint m_contextMenuPoint;
    QMenu *m_contextMenu = nullptr; // built again at each opening, kept for the next
};
