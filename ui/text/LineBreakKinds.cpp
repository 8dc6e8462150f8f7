#include "LineBreakKinds.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isIdeograph(char32_t c)
{
    return (c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0xf900 && c <= 0xfaff)
        || (c >= 0x20000 && c <= 0x2fffd) || (c >= 0x30000 && c <= 0x3fffd);
}

bool isHangulSyllable(char32_t c)
{
    return c >= 0xac00 && c <= 0xd7a3;
}

// The scripts whose words Unicode's line breaking finds with a dictionary.
bool isDictionaryScript(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Thai:
    case QChar::Script_Lao:
    case QChar::Script_Khmer:
    case QChar::Script_Myanmar:
    case QChar::Script_TaiLe:
    case QChar::Script_NewTaiLue:
    case QChar::Script_TaiTham:
    case QChar::Script_TaiViet:
        return true;
    default:
        return false;
    }
}

bool isLetter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

// The CJK punctuation that closes or separates: commas, full stops, closing
// brackets.
bool isCjkPunctuation(char32_t c)
{
    if (!((c >= 0x3001 && c <= 0x303f) || (c >= 0xff01 && c <= 0xff65)))
        return false;
    switch (QChar::category(c)) {
    case QChar::Punctuation_Close:
    case QChar::Punctuation_Other:
        return true;
    default:
        return false;
    }
}

// The places where QTextBoundaryFinder allows a line break in text.
std::array<bool, 16> breaksIn(const QString &text)
{
    std::array<bool, 16> breaks{};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype i = 1; i < text.size() && i < qsizetype(breaks.size()); ++i) {
        finder.setPosition(i);
        breaks[size_t(i)] = finder.isAtBoundary();
    }
    return breaks;
}

} // namespace

// A character is of a kind when it stands between letters, between
// ideographs, between Hebrew letters and beside itself as that kind does.
LineBreakKinds::Kind LineBreakKinds::probe(char32_t c)
{
    if (isIdeograph(c) || isHangulSyllable(c))
        return Kind::Ideographic;
    const QChar::Script script = QChar::script(c);
    if (isDictionaryScript(script))
        return Kind::Other;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing)
        return Kind::Mark;
    const bool letter = isLetter(c);
    if (QChar::requiresSurrogates(c) || !(letter || isCjkPunctuation(c)))
        return Kind::Other;
    const QString x = QString(QChar(char16_t(c)));
    // 0 a 1 X 2 a 3 X 4 X 5 一 6 X 7 一 8 X 9 X 10 א 11 X 12 א
    const auto b = breaksIn(u"a"_s + x + u"a"_s + x + x + u"\u4e00"_s + x + u"\u4e00"_s + x + x + u"\u05d0"_s + x
                            + u"\u05d0"_s);
    if (letter && !b[1] && !b[2] && !b[4] && b[5] && b[6] && b[7] && !b[9] && !b[10] && !b[11] && !b[12])
        return Kind::Alphabetic;
    if (letter && b[1] && b[2] && b[4] && b[5] && b[6] && b[7] && b[9] && b[11] && b[12])
        return Kind::Ideographic;
    if (!letter && !b[1] && b[2] && !b[4] && b[5] && !b[6] && b[7] && !b[9] && !b[11] && b[12])
        return Kind::Closing;
    return Kind::Other;
}
