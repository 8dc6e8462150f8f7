#include "TcxTextEdit.h"

#include "platform/InputMethod.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLine>
#include <QtMath>

#include <algorithm>

namespace {

// Characters laid out on each side of the caret to begin with; more while
// they do not fill the box's width.
constexpr qsizetype shownReach = 32;

// A one-bit font on a screen scaled by a fraction draws its glyphs through
// the scale, unhinted, and FreeType's one-bit raster of such a glyph loses
// strokes thinner than a pixel (the bar of the Song face's T at 13 pixels
// and 1.5: "Tiger" read "Iiger"). The same glyphs at the nearest whole
// number of device pixels, drawn without the scale where the layout at the
// font's own size places them, keep every stroke.
bool drawsAtWholeDevicePixels(const QFont &font, const QTransform &device)
{
    const qreal ratio = device.m11();
    if (device.type() != QTransform::TxScale || !qFuzzyCompare(ratio, device.m22())
        || !(font.styleStrategy() & QFont::NoAntialias))
        return false;
    return !qFuzzyCompare(ratio, qreal(qRound(ratio)));
}

// The nearest grapheme boundary at or before position, found in the few
// characters round it: a finder over the whole text would first look at
// every character of it.
qsizetype graphemeStart(const QString &text, qsizetype position)
{
    constexpr qsizetype context = 32;
    if (position <= 0 || position >= text.size())
        return std::clamp<qsizetype>(position, 0, text.size());
    const qsizetype from = std::max<qsizetype>(position - context, 0);
    const QString around = text.mid(from, position - from + context);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, around);
    graphemes.setPosition(position - from);
    if (graphemes.isAtBoundary())
        return position;
    const qsizetype previous = graphemes.toPreviousBoundary();
    return previous > 0 || from == 0 ? from + std::max<qsizetype>(previous, 0) : position;
}

} // namespace

TcxTextEdit::TcxTextEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::cursorPositionChanged, this, &TcxTextEdit::restartBlinking);
    connect(this, &QLineEdit::textChanged, this, &TcxTextEdit::restartBlinking);
    connect(this, &QLineEdit::selectionChanged, this, &TcxTextEdit::restartBlinking);
}

void TcxTextEdit::setFlat(bool flat)
{
    if (m_flat == flat)
        return;
    m_flat = flat;
    // The flat look is a one-pixel line instead of the style's frame.
    setFrame(!flat);
    // The margin keeps the text clear of the line that paintEditor() draws, since the style's
    // frame no longer takes up room there.
    const int margin = flat ? flatMargin : 0;
    setTextMargins(margin, 0, margin, 0);
    update();
}

QMouseEvent TcxTextEdit::scrolled(const QMouseEvent *event) const
{
    // QLineEdit finds a place from a point as if its text were never
    // scrolled: the point moves by the scroll instead.
    return QMouseEvent(event->type(), event->position() + QPointF(m_scroll, 0), event->scenePosition(),
                       event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
}

void TcxTextEdit::mousePressEvent(QMouseEvent *event)
{
    QMouseEvent moved = scrolled(event);
    QLineEdit::mousePressEvent(&moved);
    event->setAccepted(moved.isAccepted());
    emit mouseDown(event->button(), event->modifiers());
}

void TcxTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    QMouseEvent moved = scrolled(event);
    QLineEdit::mouseMoveEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void TcxTextEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QMouseEvent moved = scrolled(event);
    QLineEdit::mouseReleaseEvent(&moved);
    event->setAccepted(moved.isAccepted());
}

void TcxTextEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QMouseEvent moved = scrolled(event);
    QLineEdit::mouseDoubleClickEvent(&moved);
    event->setAccepted(moved.isAccepted());
    emit mouseDown(event->button(), event->modifiers());
}

void TcxTextEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    restartBlinking();
    InputMethod::request(m_imeName);
}

void TcxTextEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_blink.stop();
    update();
    InputMethod::release();
}

void TcxTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    QLineEdit::inputMethodEvent(event);
    if (isReadOnly())
        return;
    // What QLineEdit shows of the composition, kept to be drawn here.
    m_preedit = event->preeditString();
    m_preeditCursor = int(m_preedit.size());
    m_preeditHidesCaret = false;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = attribute.start;
            m_preeditHidesCaret = attribute.length == 0;
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                m_preeditFormats.append({attribute.start, attribute.length, format});
        }
    }
    update();
}

QVariant TcxTextEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    return inputMethodQuery(query, QVariant());
}

QVariant TcxTextEdit::inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const
{
    switch (query) {
    case Qt::ImCursorPosition:
        if (const QPointF point = argument.toPointF(); !point.isNull())
            argument = point + QPointF(m_scroll, 0);
        break;
    default:
        break;
    }
    const QVariant answer = QLineEdit::inputMethodQuery(query, argument);
    switch (query) {
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        // QLineEdit puts the line at the top of the box, unscrolled, and
        // learns the caret's width only as it paints.
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        QRect rectangle = answer.toRect().translated(-m_scroll, lineTop());
        rectangle.setWidth(rectangle.width() + style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
        return rectangle;
    }
    default:
        return answer;
    }
}

void TcxTextEdit::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_blink.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    m_caretShown = !m_caretShown;
    update();
}

void TcxTextEdit::restartBlinking()
{
    m_caretShown = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (hasFocus() && flashTime >= 2)
        m_blink.start(flashTime / 2, this);
    else
        m_blink.stop();
    update();
}

void TcxTextEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag can show a caret in a box without focus, which a snapshot would hide.
    m_dragOver = true;
    QLineEdit::dragEnterEvent(event);
}

void TcxTextEdit::dragMoveEvent(QDragMoveEvent *event)
{
    QDragMoveEvent moved(event->position().toPoint() + QPoint(m_scroll, 0), event->possibleActions(),
                         event->mimeData(), event->buttons(), event->modifiers());
    moved.setDropAction(event->dropAction());
    moved.ignore();
    QLineEdit::dragMoveEvent(&moved);
    event->setDropAction(moved.dropAction());
    event->setAccepted(moved.isAccepted());
    update();
}

void TcxTextEdit::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dragOver = false;
    QLineEdit::dragLeaveEvent(event);
    update();
}

void TcxTextEdit::dropEvent(QDropEvent *event)
{
    m_dragOver = false;
    QDropEvent moved(event->position() + QPointF(m_scroll, 0), event->possibleActions(), event->mimeData(),
                     event->buttons(), event->modifiers());
    moved.setDropAction(event->dropAction());
    moved.ignore();
    QLineEdit::dropEvent(&moved);
    event->setDropAction(moved.dropAction());
    event->setAccepted(moved.isAccepted());
    update();
}

QRect TcxTextEdit::textRect() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

int TcxTextEdit::caretX() const
{
    // QLineEdit's caret rectangle, unscrolled, starts five pixels before
    // the caret's place in its layout (rounded, as QLineEdit rounds it).
    const QRect unscrolled = QLineEdit::inputMethodQuery(Qt::ImCursorRectangle, QVariant()).toRect();
    return unscrolled.x() + 5 - (textRect().x() + horizontalMargin);
}

Qt::LayoutDirection TcxTextEdit::textDirection() const
{
    // Unless the box was given a direction, its text's own decides, as in
    // QLineEdit; the text around the caret may not start with the same.
    if (testAttribute(Qt::WA_SetLayoutDirection) || text().isEmpty())
        return layoutDirection();
    return text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

Qt::Alignment TcxTextEdit::visualAlignment() const
{
    return QStyle::visualAlignment(textDirection(), QFlag(alignment()));
}

int TcxTextEdit::lineTop() const
{
    // QLineEdit's: the line centred in the box unless aligned otherwise.
    const QRect r = textRect();
    const int lineHeight = fontMetrics().height();
    const Qt::Alignment vertical = visualAlignment() & Qt::AlignVertical_Mask;
    if (vertical == Qt::AlignTop)
        return r.y() + verticalMargin;
    if (vertical == Qt::AlignBottom)
        return r.y() + r.height() - lineHeight - verticalMargin;
    return r.y() + (r.height() - lineHeight + 1) / 2;
}

void TcxTextEdit::layOutShown(Shown &shown, int caret, int lineWidth) const
{
    const QString text = displayText();
    const qsizetype cursor = cursorPosition();
    QTextOption option;
    option.setTextDirection(textDirection());
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    for (qsizetype reach = shownReach;; reach *= 2) {
        shown.start = graphemeStart(text, cursor - reach);
        const qsizetype end = graphemeStart(text, cursor + reach);
        shown.layout.clearLayout();
        shown.layout.setText(text.mid(shown.start, end - shown.start));
        shown.layout.setFont(font());
        shown.layout.setTextOption(option);
        shown.layout.setCacheEnabled(true);
        const int inShown = int(cursor - shown.start);
        if (!m_preedit.isEmpty()) {
            shown.layout.setPreeditArea(inShown, m_preedit);
            QList<QTextLayout::FormatRange> formats = m_preeditFormats;
            for (QTextLayout::FormatRange &range : formats)
                range.start += inShown;
            shown.layout.setFormats(formats);
        } else {
            shown.layout.setPreeditArea(-1, QString());
            shown.layout.clearFormats();
        }
        shown.layout.beginLayout();
        QTextLine line = shown.layout.createLine();
        line.setNumColumns(INT_MAX);
        shown.layout.endLayout();
        const qreal caretAt = line.cursorToX(caretInShown(shown));
        shown.origin = caret - caretAt;
        // Enough once the text shown reaches past the box on both sides of
        // the caret, or to the text's end there (on the left the end of a
        // right-to-left text).
        const bool rightToLeft = option.textDirection() == Qt::RightToLeft;
        const bool leftEnd = rightToLeft ? end == text.size() : shown.start == 0;
        const bool rightEnd = rightToLeft ? shown.start == 0 : end == text.size();
        const bool leftDone = leftEnd || caretAt >= lineWidth;
        const bool rightDone = rightEnd || line.naturalTextWidth() - caretAt >= lineWidth;
        shown.reachesRightEnd = rightEnd;
        if ((leftDone && rightDone) || reach >= text.size())
            return;
    }
}

void TcxTextEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect r = textRect();
    painter.setClipRect(r);

    // The line is as high as the face's, wherever in the text a taller
    // fallback face may be: QLineEdit measured all of it to know.
    const QFontMetrics metrics = fontMetrics();
    const int top = lineTop();
    const QRect line(r.x() + horizontalMargin, top, r.width() - 2 * horizontalMargin, metrics.height());
    const Qt::Alignment alignment = visualAlignment();
    const QString shownText = displayText();
    if (shownText.isEmpty() && m_preedit.isEmpty() && !placeholderText().isEmpty() && !hasFocus()) {
        painter.setPen(palette().placeholderText().color());
        painter.drawText(line, int(alignment), metrics.elidedText(placeholderText(), Qt::ElideRight, line.width()));
    }

    Shown shown;
    const int caret = caretX();
    layOutShown(shown, caret, line.width());
    const QTextLine textLine = shown.layout.lineAt(0);
    scrollAsQLineEdit(shown, caret, line.width(), alignment);

    // The baseline where the face's ascent puts it.
    const QPointF offset(line.x() - m_scroll + shown.origin, top + metrics.ascent() - textLine.ascent());
    const QPalette colours = palette();
    const int length = int(shown.layout.text().size());
    drawText(painter, textLine, offset, 0, length, colours.text().color());
    if (hasSelectedText()) {
        const int from = std::clamp(int(selectionStart() - shown.start), 0, length);
        const int to = std::clamp(int(selectionEnd() - shown.start), 0, length);
        if (from < to) {
            const qreal left = offset.x() + textLine.cursorToX(from);
            const qreal right = offset.x() + textLine.cursorToX(to);
            const QRectF selected(QPointF(std::min(left, right), top),
                                  QPointF(std::max(left, right), top + metrics.height()));
            painter.fillRect(selected, colours.highlight());
            painter.save();
            painter.setClipRect(selected, Qt::IntersectClip);
            drawText(painter, textLine, offset, from, to - from, colours.highlightedText().color());
            painter.restore();
        }
    }
    const bool caretVisible = (hasFocus() || m_dragOver) && !isReadOnly() && inputMask().isEmpty();
    if (caretVisible && m_caretShown && !(m_preeditHidesCaret && !m_preedit.isEmpty())) {
        painter.setPen(colours.text().color());
        shown.layout.drawCursor(&painter, offset, caretInShown(shown),
                                style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
    }
    painter.setClipping(false);
    drawFrame(painter);
}

int TcxTextEdit::caretInShown(const Shown &shown) const
{
    return int(cursorPosition() - shown.start) + (m_preedit.isEmpty() ? 0 : m_preeditCursor);
}

void TcxTextEdit::scrollAsQLineEdit(const Shown &shown, int caret, int lineWidth, Qt::Alignment alignment)
{
    // The width QLineEdit's text takes, where its right end is among the
    // characters shown; a text that reaches further still does not fit on
    // that side of the caret, which is all the scroll asks of it.
    const int widthUsed = shown.reachesRightEnd
        ? qRound(shown.origin + shown.layout.lineAt(0).naturalTextWidth()) + 1
        : std::max(caret, 0) + 2 * lineWidth + 1;
    if (widthUsed <= lineWidth) {
        if (alignment & Qt::AlignRight)
            m_scroll = widthUsed - lineWidth + 1;
        else if (alignment & Qt::AlignHCenter)
            m_scroll = (widthUsed - lineWidth) / 2;
        else
            m_scroll = 0;
    } else if (caret - m_scroll >= lineWidth) {
        m_scroll = caret - lineWidth + 1;
    } else if (caret - m_scroll < 0 && m_scroll < widthUsed) {
        m_scroll = caret;
    } else if (widthUsed - m_scroll < lineWidth) {
        m_scroll = widthUsed - lineWidth + 1;
    } else {
        m_scroll = std::max(0, m_scroll);
    }
}

void TcxTextEdit::drawText(QPainter &painter, const QTextLine &line, const QPointF &offset, int from, int length,
                           const QColor &colour) const
{
    const QList<QGlyphRun> runs = line.glyphRuns(from, length);
    painter.setPen(colour);
    const QTransform device = painter.deviceTransform();
    if (!drawsAtWholeDevicePixels(font(), device)) {
        for (const QGlyphRun &run : runs)
            painter.drawGlyphRun(offset, run);
        return;
    }
    // In device pixels: the painter keeps the widget's offset on its device
    // and drops the screen's scale.
    const qreal ratio = device.m11();
    painter.save();
    const QTransform beyondWorld = painter.worldTransform().inverted() * device;
    painter.setWorldTransform(QTransform::fromTranslate(device.dx(), device.dy()) * beyondWorld.inverted());
    for (QGlyphRun run : runs) {
        QRawFont face = run.rawFont();
        face.setPixelSize(qRound(face.pixelSize() * ratio));
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position = (position + offset) * ratio;
        run.setRawFont(face);
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(), run);
    }
    painter.restore();
}

void TcxTextEdit::drawFrame(QPainter &painter)
{
    if (!m_flat)
        return;
    painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
