/*
 * Keeps the memo's accessible description equal to the reading of the name at the caret,
 * recomputed on caret moves, text changes and activation of accessibility.
 */
#include "MemoNameReading.h"

#include "MemoNameToolTip.h"
#include "widgets/TMemo.h"

#include <tuple>

MemoNameReading::MemoNameReading(TMemo *memo)
    : QObject(memo)
    , m_memo(memo)
{
    connect(memo, &TMemo::cursorPositionChanged, this, &MemoNameReading::update);
    connect(memo, &TMemo::textChanged, this, &MemoNameReading::update);
    QAccessible::installActivationObserver(this);
    update();
}

MemoNameReading::~MemoNameReading()
{
    QAccessible::removeActivationObserver(this);
}

void MemoNameReading::accessibilityActiveChanged(bool active)
{
    m_listened = active;
    update();
}

QString MemoNameReading::atCaret(QStringView text, qsizetype caret)
{
    auto [start, end] = MemoNameToolTip::nameAround(text, caret);
    // In "ab cd" with the caret at 2, the space there gives an empty range, so position 1 is tried
    // and finds "ab". At caret 0 the retry asks for -1, which nameAround() answers with an empty
    // range.
    if (start == end)
        std::tie(start, end) = MemoNameToolTip::nameAround(text, caret - 1);
    if (start >= end)
        return {};
    return MemoNameToolTip::describe(text.sliced(start, end - start));
}

void MemoNameReading::update()
{
    if (!m_listened)
        return;
    const QString reading = atCaret(m_memo->toPlainText(), m_memo->cursorPosition());
    if (reading != m_memo->accessibleDescription())
        m_memo->setAccessibleDescription(reading);
}
