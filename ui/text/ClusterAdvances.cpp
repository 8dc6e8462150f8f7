#include "ClusterAdvances.h"

#include "OneLine.h"
#include "PlainScripts.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace {

char32_t codePointAt(const QChar *text, qsizetype i, qsizetype size, qsizetype *length)
{
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
        *length = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    *length = 1;
    return c;
}

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1f1e6 && c <= 0x1f1ff;
}

// What holds on to the character before it.
bool extendsCluster(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return c == 0x200d || (c >= 0x1f3fb && c <= 0x1f3ff) || (c >= 0xe0020 && c <= 0xe007f);
    }
}

// A character a cluster may start with.
bool mayStartCluster(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return !isMarkOrControl(c) && category != QChar::Separator_Line && category != QChar::Separator_Paragraph;
}

// The scripts whose clusters Qt shapes alike wherever they stand: those
// whose letters keep their width; Thai and Lao, whose marks stay on their
// own letter; the Indic scripts, whose consonants join across a virama into
// one syllable but not from one syllable to the next.
bool hasSelfContainedClusters(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Common:
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Devanagari:
    case QChar::Script_Bengali:
    case QChar::Script_Gurmukhi:
    case QChar::Script_Gujarati:
    case QChar::Script_Oriya:
    case QChar::Script_Tamil:
    case QChar::Script_Telugu:
    case QChar::Script_Kannada:
    case QChar::Script_Malayalam:
    case QChar::Script_Sinhala:
    case QChar::Script_Arabic:
        return true;
    default:
        return isPlainScript(script);
    }
}

// Roughly Unicode's extended pictographic characters: the emoji a zero
// width joiner holds together.
bool isPictographic(char32_t c)
{
    return (c >= 0x1f000 && c <= 0x1faff) || (c >= 0x2600 && c <= 0x27bf) || (c >= 0x2300 && c <= 0x23ff)
        || (c >= 0x2b00 && c <= 0x2bff);
}

bool joinsFollowing(char32_t c)
{
    const QChar::JoiningType type = QChar::joiningType(c);
    return type == QChar::Joining_Dual || type == QChar::Joining_Left || type == QChar::Joining_Causing;
}

bool joinsPreceding(char32_t c)
{
    const QChar::JoiningType type = QChar::joiningType(c);
    return type == QChar::Joining_Dual || type == QChar::Joining_Right || type == QChar::Joining_Causing;
}

bool isAlef(char32_t c)
{
    return c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627;
}

// The canonical combining class of a virama, after which the next consonant
// belongs to the same syllable.
constexpr int viramaClass = 9;

} // namespace

ClusterAdvances::Properties ClusterAdvances::computeProperties(char32_t c)
{
    const QChar::JoiningType joining = QChar::joiningType(c);
    quint8 flags = Known;
    flags |= extendsCluster(c) ? Extends : 0;
    flags |= mayStartCluster(c) ? MayStart : 0;
    flags |= joinsFollowing(c) ? JoinsFollowing : 0;
    flags |= joinsPreceding(c) ? JoinsPreceding : 0;
    flags |= joining == QChar::Joining_Transparent ? Transparent : 0;
    flags |= QChar::combiningClass(c) == viramaClass ? Virama : 0;
    flags |= isPictographic(c) ? Pictographic : 0;
    return {quint8(QChar::script(c)), flags};
}

ClusterAdvances::ClusterAdvances(const QFont &font)
    : m_font(font)
{
    m_checksLeft.fill(checksPerScript);
}

qreal ClusterAdvances::at(const QChar *text, qsizetype lineStart, qsizetype i, qsizetype size, QChar::Script run,
                          Cluster *cluster)
{
    qsizetype step = 1;
    const char32_t first = codePointAt(text, i, size, &step);
    const Properties firstIs = propertiesOf(first);
    *cluster = {step, QChar::Script(firstIs.script), false, 0};
    // Spaces, digits, punctuation and emoji take the face of the run they
    // stand in: in a run of another script than Latin, they are measured
    // after a letter of that script.
    const bool inForeignRun = cluster->script == QChar::Script_Common && run > QChar::Script_Latin;
    const QChar::Script checkedAs = inForeignRun ? run : cluster->script;
    if (!(firstIs.flags & MayStart) || !hasSelfContainedClusters(checkedAs) || m_refused[size_t(checkedAs)]
        || (inForeignRun && m_base[size_t(run)] == 0))
        return contextual;
    if (!inForeignRun && m_base[size_t(cluster->script)] == 0)
        m_base[size_t(cluster->script)] = first;
    qsizetype end = i + step;
    if (isRegionalIndicator(first) && end < size && isRegionalIndicator(codePointAt(text, end, size, &step)))
        end += step;
    bool afterJoiner = false;
    bool afterVirama = false;
    // Lam and the alef after it make one ligature.
    bool ligatureToCome = first == 0x0644;
    char32_t following = 0; // the character after the cluster
    while (end < size) {
        const char32_t next = codePointAt(text, end, size, &step);
        following = next;
        if (ligatureToCome && isAlef(next)) {
            ligatureToCome = false;
            end += step;
            continue;
        }
        const Properties nextIs = propertiesOf(next);
        // After a joiner comes the next emoji of a sequence, after a virama
        // the next consonant of the syllable.
        const bool joins = afterVirama ? (nextIs.flags & MayStart) && nextIs.script == firstIs.script
                                       : afterJoiner && (nextIs.flags & Pictographic);
        if (!(nextIs.flags & Extends) && !joins)
            break;
        following = 0;
        cluster->joined = cluster->joined || (afterVirama && joins);
        afterVirama = nextIs.flags & Virama;
        afterJoiner = next == 0x200d || afterVirama;
        end += step;
        if (end - i > longestCluster)
            return contextual;
    }
    cluster->length = end - i;
    const QStringView view(text + i, end - i);
    Measured measured;
    if (cluster->script == QChar::Script_Arabic) {
        // Its form depends on whether it joins the letters on either side,
        // within the line (marks between them do not count).
        qsizetype before = i;
        char32_t previous = 0;
        while (before > lineStart) {
            before = text[before - 1].isLowSurrogate() && before - 2 >= lineStart ? before - 2 : before - 1;
            previous = codePointAt(text, before, size, &step);
            if (!(propertiesOf(previous).flags & Transparent))
                break;
            previous = 0;
        }
        // The marks that would stand between it and the next letter are
        // part of it; what else does not count is passed over.
        for (qsizetype after = end; following && (propertiesOf(following).flags & Transparent);) {
            after += QChar::requiresSurrogates(following) ? 2 : 1;
            following = after < size ? codePointAt(text, after, size, &step) : 0;
        }
        char32_t lastLetter = first;
        for (qsizetype k = i + (QChar::requiresSurrogates(first) ? 2 : 1); k < end; k += step) {
            const char32_t c = codePointAt(text, k, size, &step);
            if (!(propertiesOf(c).flags & Transparent))
                lastLetter = c;
        }
        const bool joinsBefore =
            previous && (propertiesOf(previous).flags & JoinsFollowing) && (firstIs.flags & JoinsPreceding);
        const bool joinsAfter =
            following && (propertiesOf(lastLetter).flags & JoinsFollowing) && (propertiesOf(following).flags & JoinsPreceding);
        const int form = int(joinsBefore) | int(joinsAfter) << 1;
        if (view.size() <= 3) {
            quint64 key = quint64(form) << 48 | quint64(1) << 62;
            for (qsizetype k = 0; k < view.size(); ++k)
                key |= quint64(view[k].unicode()) << (16 * k);
            Recent &recent = recentSlot(key);
            if (recent.key != key)
                recent = {key, rememberedJoined(m_joined, key, view, joinsBefore, joinsAfter)};
            measured = recent.measured;
        } else {
            measured = rememberedJoined(m_long, QString(QChar(u'0' + form)) + view.toString(), view, joinsBefore,
                                        joinsAfter);
        }
    } else if (inForeignRun) {
        const QString base = QString::fromUcs4(&m_base[size_t(run)], 1);
        measured = remembered(m_long, base + view.toString(), view, base);
    } else if (view.size() <= 4) {
        quint64 key = 0;
        for (qsizetype k = 0; k < view.size(); ++k)
            key |= quint64(view[k].unicode()) << (16 * k);
        Recent &recent = recentSlot(key);
        if (recent.key != key)
            recent = {key, remembered(m_short, key, view)};
        measured = recent.measured;
    } else {
        measured = remembered(m_long, view.toString(), view);
    }
    cluster->overhang = measured.overhang;
    return measured.advance;
}

template<typename Key>
ClusterAdvances::Measured ClusterAdvances::remembered(QHash<Key, Measured> &known, const Key &key, QStringView cluster,
                                                      const QString &after)
{
    const auto found = known.constFind(key);
    if (found != known.cend())
        return *found;
    Measured measured = measure(after + cluster.toString(), m_font);
    if (!after.isEmpty())
        measured.advance -= measure(after, m_font).advance;
    known.insert(key, measured);
    return measured;
}

bool ClusterAdvances::extends(const QChar *text, qsizetype i, qsizetype size)
{
    qsizetype length = 1;
    return propertiesOf(codePointAt(text, i, size, &length)).flags & Extends;
}

// A joining letter measured between zero width joiners, on the sides it
// joins.
template<typename Key>
ClusterAdvances::Measured ClusterAdvances::rememberedJoined(QHash<Key, Measured> &known, const Key &key,
                                                            QStringView cluster, bool joinsBefore, bool joinsAfter)
{
    const auto found = known.constFind(key);
    if (found != known.cend())
        return *found;
    const QString joiner(QChar(u'\u200d'));
    const QString text = (joinsBefore ? joiner : QString()) + cluster.toString() + (joinsAfter ? joiner : QString());
    QTextLayout layout(text, m_font);
    const QTextLine line = layOutOnOneLine(layout);
    const int from = joinsBefore ? 1 : 0;
    // Its overhang is that of its letter, the glyph that moves the pen most.
    qreal overhang = 0;
    qreal widest = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            if (advances.at(g).x() > widest) {
                widest = advances.at(g).x();
                overhang = std::max<qreal>(run.rawFont().boundingRect(glyphs.at(g)).right() - widest, 0);
            }
        }
    }
    const Measured measured{float(penMove(line, from, from + int(cluster.size()))), float(overhang)};
    known.insert(key, measured);
    return measured;
}

ClusterAdvances::Measured ClusterAdvances::measure(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    const QTextLine line = layOutOnOneLine(layout);
    const qreal advance = penMove(line, 0, int(text.size()));
    return {float(advance), float(std::max<qreal>(line.naturalTextWidth() - advance, 0))};
}

void ClusterAdvances::checked(QChar::Script script, bool agreed)
{
    quint8 &left = m_checksLeft[size_t(script)];
    if (agreed) {
        left = left > 0 ? left - 1 : 0;
    } else {
        left = 0;
        m_refused[size_t(script)] = true;
    }
}
