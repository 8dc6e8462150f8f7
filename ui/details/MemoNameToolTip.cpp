#include "MemoNameToolTip.h"

#include "Homophones.h"
#include "NameReading.h"
#include "ReadableColours.h"
#include "widgets/TMemo.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// What ends a name in the memo: the space after it, or a line break the user typed.
constexpr char16_t separators[] = {u' ', u'\n', u'\r', QChar::ParagraphSeparator, QChar::LineSeparator};

bool separates(QChar c)
{
    return std::find(std::begin(separators), std::end(separators), c.unicode()) != std::end(separators);
}

} // namespace

MemoNameToolTip::MemoNameToolTip(TMemo *memo)
    : QObject(memo)
    , m_memo(memo)
{
    memo->installEventFilter(this);
}

std::pair<qsizetype, qsizetype> MemoNameToolTip::nameAt(const TMemo *memo, QStringView text, const QPoint &point)
{
    qsizetype at = memo->positionAt(point);
    // The nearest position may lie after the character under the pointer.
    if (!memo->characterRect(at).contains(point))
        --at;
    if (at < 0 || at >= text.size() || !memo->characterRect(at).contains(point))
        return {at, at};
    return nameAround(text, at);
}

std::pair<qsizetype, qsizetype> MemoNameToolTip::nameAround(QStringView text, qsizetype at)
{
    if (at < 0 || at >= text.size() || separates(text.at(at)))
        return {at, at};
    // With every space typed away the run is the whole text: Qt's searches
    // for one character took the tooltip on 5 M characters from 20.7 ms (a
    // loop over them) to 10.9 ms (make bench, worst-cjk-tooltip).
    qsizetype start = 0;
    qsizetype end = text.size();
    for (const char16_t separator : separators) {
        if (const qsizetype before = text.sliced(start, at - start).lastIndexOf(QChar(separator)); before >= 0)
            start += before + 1;
        if (const qsizetype after = text.sliced(at, end - at).indexOf(QChar(separator)); after >= 0)
            end = at + after;
    }
    return {start, end};
}

QList<std::pair<qsizetype, qsizetype>> MemoNameToolTip::namesWithin(QStringView text, qsizetype start, qsizetype end)
{
    QList<std::pair<qsizetype, qsizetype>> names;
    end = std::min(end, text.size());
    // A name cut by the selection's start is not whole.
    qsizetype at = std::max<qsizetype>(start, 0);
    if (at > 0 && at < end && !separates(text.at(at - 1))) {
        while (at < end && !separates(text.at(at)))
            ++at;
    }
    while (at < end) {
        while (at < end && separates(text.at(at)))
            ++at;
        const qsizetype nameStart = at;
        while (at < text.size() && !separates(text.at(at)))
            ++at;
        if (at > nameStart && at <= end)
            names.append({nameStart, at});
    }
    return names;
}

QString MemoNameToolTip::describe(QStringView name)
{
    // Cut at a character, not within a surrogate pair.
    qsizetype cut = 0;
    qsizetype characters = 0;
    while (cut < name.size() && characters < readCharacters) {
        cut += name.at(cut).isHighSurrogate() && cut + 1 < name.size() && name.at(cut + 1).isLowSurrogate() ? 2 : 1;
        ++characters;
    }
    const bool shortened = cut < name.size();
    const QString read = name.left(cut).toString();
    const NameReading reading = readName(read);

    QStringList lines{shortened ? read + u'…' : read};
    if (shortened)
        lines.append(u"（名称很长，只读前 %1 个字符）"_s.arg(characters));
    if (reading.hasReading()) {
        lines.append(u"拼音：%1"_s.arg(reading.pinyin));
        lines.append(u"平仄：%1"_s.arg(reading.tones));
    }
    if (const QString notes = soundNotes(reading.sounds); !notes.isEmpty())
        lines.append(u"音韵：%1"_s.arg(notes));
    if (!reading.strokes.isEmpty()) {
        lines.append(reading.strokes.contains(u'+') ? u"笔画：%1 = %2"_s.arg(reading.strokes).arg(reading.strokeSum)
                                                    : u"笔画：%1"_s.arg(reading.strokes));
    }
    if (reading.traditionalDiffers)
        lines.append(u"繁体：%1"_s.arg(reading.traditional));
    for (const QString &forms : reading.otherTraditional)
        lines.append(u"繁体各形：%1"_s.arg(forms));
    if (const QString level = reading.levelText(); !level.isEmpty())
        lines.append(u"规范字：%1"_s.arg(level));
    for (const NameReading::Polyphone &polyphone : reading.polyphones)
        lines.append(u"多音字：%1 %2"_s.arg(polyphone.character, polyphone.readings.join(u" / "_s)));
    // What a word list and a dictionary say fits a name, not a run of text.
    if (reading.sounds.size() <= Homophones::longestWord) {
        if (reading.sounds.size() >= 2) {
            const QString words = Homophones::describe(Homophones::shared().find(read, reading.sounds));
            if (!words.isEmpty())
                lines.append(u"谐音：%1"_s.arg(words));
        }
        if (!reading.definitions.isEmpty())
            lines.append(u"释义：%1"_s.arg(reading.definitions));
    }
    return lines.join(u'\n');
}

bool MemoNameToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_memo || event->type() != QEvent::ToolTip)
        return false;
    if (!m_namesShown) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    auto *help = static_cast<QHelpEvent *>(event);
    const QString text = m_memo->toPlainText();
    const auto [start, end] = nameAt(m_memo, text, help->pos());
    if (start == end) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // As rich text, so that a name that looks like markup shows as typed.
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(describe(QStringView(text).sliced(start, end - start)), Qt::WhiteSpaceNormal), m_memo);
    // Qt's one tooltip label, by the name style sheets know it by.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"qtooltip_label"_s && window->isVisible())
            ReadableColours::makeToolTipReadable(*window);
    }
    return true;
}
