#pragma once

#include <QChar>

#include <array>
#include <memory>
#include <optional>

// Whether Unicode's line breaking allows a break between two letters or
// ideographs, from the two characters alone: characters fall into a few kinds
// whose pairs always break, or never, whatever stands around them. A
// character's kind is found once, by asking QTextBoundaryFinder about it
// between letters and between ideographs; a character of no such kind (spaces,
// marks, digits, most punctuation, scripts broken by a dictionary) leaves the
// question to QTextBoundaryFinder.
class LineBreakKinds
{
public:
    // Whether a line may end between before and after; nothing where the
    // two alone do not tell.
    std::optional<bool> mayBreakBetween(char32_t before, char32_t after)
    {
        const Kind a = kindOf(before);
        const Kind b = kindOf(after);
        if (a == Kind::Other || b == Kind::Other)
            return std::nullopt;
        if (b == Kind::Closing)
            return false;
        if (a == Kind::Closing)
            return true;
        return !(a == Kind::Alphabetic && b == Kind::Alphabetic);
    }

private:
    enum class Kind : quint8 {
        Unknown,
        Other,
        Alphabetic, // never broken from each other (letters of the alphabets)
        Ideographic, // broken from anything but closing punctuation (ideographs, kana, Hangul syllables)
        Closing, // never broken from what comes before, broken from a letter or ideograph after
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
    static Kind probe(char32_t c);

    std::array<std::unique_ptr<Kind[]>, 0x110000 / 256> m_pages;
};
