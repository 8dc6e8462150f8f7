#include "MemoNameToolTip.h"

#include "NameReading.h"
#include "widgets/TMemo.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

bool separates(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

MemoNameToolTip::MemoNameToolTip(TMemo *memo)
    : QObject(memo)
    , m_memo(memo)
{
    memo->installEventFilter(this);
}

QString MemoNameToolTip::nameAt(const TMemo *memo, const QPoint &point)
{
    const QString text = memo->toPlainText();
    qsizetype at = memo->positionAt(point);
    // The nearest position may lie after the character under the pointer.
    if (!memo->characterRect(at).contains(point))
        --at;
    if (at < 0 || at >= text.size() || !memo->characterRect(at).contains(point) || separates(text.at(at)))
        return {};
    qsizetype start = at;
    while (start > 0 && !separates(text.at(start - 1)))
        --start;
    qsizetype end = at;
    while (end < text.size() && !separates(text.at(end)))
        ++end;
    return text.mid(start, end - start);
}

QString MemoNameToolTip::describe(const QString &name)
{
    // Cut at a character, not within a surrogate pair.
    qsizetype cut = 0;
    qsizetype characters = 0;
    while (cut < name.size() && characters < readCharacters) {
        cut += name.at(cut).isHighSurrogate() && cut + 1 < name.size() && name.at(cut + 1).isLowSurrogate() ? 2 : 1;
        ++characters;
    }
    const bool shortened = cut < name.size();
    const QString read = name.left(cut);
    const NameReading reading = readName(read);

    QStringList lines{shortened ? read + u'…' : read};
    if (shortened)
        lines.append(u"（共 %1 个字符，只读前 %2 个）"_s.arg(name.size()).arg(characters));
    if (reading.hasReading()) {
        lines.append(u"拼音：%1"_s.arg(reading.pinyin));
        lines.append(u"平仄：%1"_s.arg(reading.tones));
    }
    if (!reading.strokes.isEmpty()) {
        lines.append(reading.strokes.contains(u'+') ? u"笔画：%1 = %2"_s.arg(reading.strokes).arg(reading.strokeSum)
                                                    : u"笔画：%1"_s.arg(reading.strokes));
    }
    if (reading.traditionalDiffers)
        lines.append(u"繁体：%1"_s.arg(reading.traditional));
    for (const NameReading::Polyphone &polyphone : reading.polyphones)
        lines.append(u"多音字：%1 %2"_s.arg(polyphone.character, polyphone.readings.join(u" / "_s)));
    return lines.join(u'\n');
}

bool MemoNameToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_memo || event->type() != QEvent::ToolTip)
        return false;
    auto *help = static_cast<QHelpEvent *>(event);
    const QString name = nameAt(m_memo, help->pos());
    if (name.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // As rich text, so that a name that looks like markup shows as typed.
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(describe(name), Qt::WhiteSpaceNormal), m_memo);
    return true;
}
