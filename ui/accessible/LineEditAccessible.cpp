/*
 * Turns a screen reader's questions about a single-line box into QLineEdit calls. The overrides
 * hand EditableTextAccessible the text, caret, selection, character boxes and the TextBoundaries
 * that cut out words and sentences. No copy of the box's state is kept between questions: each
 * answer is read afresh from the widget. The echo mode decides how much is told, in text() and,
 * through isReadable(), in boundaries().
 */
#include "LineEditAccessible.h"

#include "TextBoundaries.h"

#include <QGlyphRun>
#include <QLineEdit>
#include <QTextLayout>
#include <QTextLine>
#include <QValidator>

#include <memory>

LineEditAccessible::LineEditAccessible(QLineEdit *lineEdit)
    : EditableTextAccessible(lineEdit, QAccessible::EditableText)
{
    // Named by string, so a misspelt signature still compiles.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit *LineEditAccessible::lineEdit() const
{
    return static_cast<QLineEdit *>(widget());
}

QAccessible::State LineEditAccessible::state() const
{
    QAccessible::State state = EditableTextAccessible::state();
    if (lineEdit()->isReadOnly())
        state.readOnly = true;
    if (lineEdit()->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    return state;
}

QString LineEditAccessible::text(QAccessible::Text t) const
{
    QString value;
    // NoEcho matches neither branch, so not even the length is told. The other hidden modes give
    // one asterisk per UTF-16 unit: "abc" becomes "***".
    if (t == QAccessible::Value && lineEdit()->echoMode() == QLineEdit::Normal)
        value = lineEdit()->text();
    else if (t == QAccessible::Value && lineEdit()->echoMode() != QLineEdit::NoEcho)
        value = QString(lineEdit()->text().size(), u'*'); // a password: only its length
    return value.isEmpty() ? QAccessibleWidget::text(t) : value;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QString newText = text;
    // The validator may rewrite newText, and the rewritten copy is what gets set. Anything short
    // of Acceptable, Intermediate included, leaves the box as it was.
    if (const QValidator *validator = lineEdit()->validator()) {
        int position = 0;
        if (validator->validate(newText, position) != QValidator::Acceptable)
            return;
    }
    lineEdit()->setText(newText);
}

QString LineEditAccessible::plainText() const
{
    return lineEdit()->text();
}

bool LineEditAccessible::isReadable() const
{
    return lineEdit()->echoMode() == QLineEdit::Normal;
}

qsizetype LineEditAccessible::caret() const
{
    return lineEdit()->cursorPosition();
}

std::pair<qsizetype, qsizetype> LineEditAccessible::selectedRange() const
{
    // Without a selection selectionStart() is -1, so the caret stands for both ends of an empty
    // range.
    if (!lineEdit()->hasSelectedText())
        return {caret(), caret()};
    return {lineEdit()->selectionStart(), lineEdit()->selectionEnd()};
}

void LineEditAccessible::select(qsizetype anchor, qsizetype caret)
{
    // The length may be negative, which keeps the caret at the asked end: anchor 7 and caret 3
    // select 3 to 7 with the caret at 3.
    if (anchor == caret)
        lineEdit()->setCursorPosition(int(caret));
    else
        lineEdit()->setSelection(int(anchor), int(caret - anchor));
}

void LineEditAccessible::replace(qsizetype position, qsizetype length, const QString &text)
{
    lineEdit()->setText(lineEdit()->text().replace(position, length, text));
}

QRect LineEditAccessible::characterBox(qsizetype position) const
{
    // Where QLineEdit draws each character is its own; its text is laid out
    // once more here as it lays it out, placed by the caret's box, which is
    // centred on the caret.
    const QLineEdit *edit = lineEdit();
    const QString shown = edit->displayText();
    if (position >= shown.size())
        return QRect();
    QTextLayout layout(shown, edit->font());
    QTextOption option;
    // Unless the box was given a direction, its text's own decides.
    option.setTextDirection(edit->testAttribute(Qt::WA_SetLayoutDirection) ? edit->layoutDirection()
                                                                            : Qt::LayoutDirectionAuto);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QRectF caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    // Maps layout x to widget x, scrolling and margins included: a caret centred at 50 whose
    // layout x is 30 gives an origin of 20.
    const qreal origin = caret.center().x() - line.cursorToX(edit->cursorPosition());
    // A position inside a surrogate pair or combined character steps back to its start, so the box
    // covers the whole character.
    const int start = layout.isValidCursorPosition(int(position)) ? int(position)
                                                                  : layout.previousCursorPosition(int(position));
    const int end = layout.nextCursorPosition(start);
    QRectF box;
    for (const QGlyphRun &run : line.glyphRuns(start, end - start))
        box |= run.boundingRect();
    // Left and width come from the glyphs, top and height from the caret. Rounding goes outwards:
    // origin 20, left 30.4 and width 8.2 span 50.4 to 58.6 and become 50 to 59.
    return QRectF(origin + box.left(), caret.top(), box.width(), caret.height()).toAlignedRect();
}

qsizetype LineEditAccessible::positionAt(const QPoint &point) const
{
    // Asked as an input method asks, of the box's own answer: a box that
    // draws its text itself places it there (for QLineEdit the same as
    // cursorPositionAt()).
    QVariant position;
    // Looked up by name at run time, so a subclass's own invokable version is found first. If the
    // call fails, position stays invalid and cursorPositionAt() answers.
    QMetaObject::invokeMethod(lineEdit(), "inputMethodQuery", Q_RETURN_ARG(QVariant, position),
                              Q_ARG(Qt::InputMethodQuery, Qt::ImCursorPosition), Q_ARG(QVariant, QPointF(point)));
    return position.isValid() ? position.toInt() : lineEdit()->cursorPositionAt(point);
}

void LineEditAccessible::scrollTo(qsizetype start, qsizetype end)
{
    // The box scrolls to follow its caret. Start goes last, so it is in view even when the range
    // is wider than the box, and the caret stays there.
    lineEdit()->setCursorPosition(int(end));
    lineEdit()->setCursorPosition(int(start));
}

TextBoundaries LineEditAccessible::boundaries() const
{
    // For a masked box the text is empty, and TextBoundaries clamps the cursor into it: a caret at
    // 5 counts as 0.
    const QString text = isReadable() ? lineEdit()->text() : QString();
    // A box's word keys are QLineEdit's, which move over its text's layout.
    auto layout = std::make_shared<QTextLayout>(text);
    // std::function needs callables that can be copied and a QTextLayout cannot be, so both
    // lambdas share one, kept alive by the TextBoundaries that holds them.
    const TextBoundaries::WordKeys words{
        [layout](qsizetype position) {
            return qsizetype(layout->nextCursorPosition(int(position), QTextLayout::SkipWords));
        },
        [layout](qsizetype position) {
            return qsizetype(layout->previousCursorPosition(int(position), QTextLayout::SkipWords));
        },
    };
    return TextBoundaries(text, lineEdit()->cursorPosition(), words);
}
