#pragma once

#include <QChar>

#include <array>
#include <memory>
#include <optional>

// Whether Unicode's line breaking allows a break between two letters or
// ideographs, from the two characters alone: characters fall into a few kinds
// whose pairs always break, or never, whatever stands around them, and the
// combining marks take the kind of their letter. A character's kind is found
// once, by asking QTextBoundaryFinder about it between letters and between
// ideographs; a character of no such kind (spaces, digits, most punctuation,
// the scripts broken by a dictionary) leaves the question to
// QTextBoundaryFinder.
class LineBreakKinds
{
public:
    enum class Kind : quint8 {
        Unknown,
        Other,
        Alphabetic, // never broken from each other (letters of the alphabets)
        Ideographic, // broken from anything but closing punctuation (ideographs, kana, Hangul syllables)
        Closing, // never broken from what comes before, broken from a letter or ideograph after
        Mark, // a combining mark, never broken from its letter, which it breaks as
    };

    Kind kindOf(char32_t c)
    {
        std::unique_ptr<Kind[]> &page = m_pages[c >> 8];
        if (!page) {
            page = std::make_unique<Kind[]>(256);
            std::fill_n(page.get(), 256, Kind::Unknown);
        }
        Kind &kind = page[c & 0xff];
        if (kind == Kind::Unknown)
            kind = probe(c);
        return kind;
    }

    // Whether a line may end between a character of kind before and one of
    // kind after, neither a mark; nothing where the two alone do not tell.
    static std::optional<bool> mayBreakBetween(Kind before, Kind after)
    {
        if (before == Kind::Other || after == Kind::Other)
            return std::nullopt;
        if (after == Kind::Closing)
            return false;
        if (before == Kind::Closing)
            return true;
        return !(before == Kind::Alphabetic && after == Kind::Alphabetic);
    }

private:
    static Kind probe(char32_t c);

    std::array<std::unique_ptr<Kind[]>, 0x110000 / 256> m_pages;
};
