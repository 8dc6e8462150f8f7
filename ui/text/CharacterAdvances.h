#pragma once

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// How far each character moves the pen in one font, the way Qt's text layout
// moves it; each character is measured once. Characters whose width depends on
// their neighbours (marks, joining scripts, emoji sequences, whatever is drawn
// from another face than the spaces around it) get contextual instead: those
// are measured by shaping the text they stand in.
//
// Qt measures a character by loading its glyph from the font file, tens of
// microseconds per new glyph, so a text of thousands of distinct characters
// would cost a second before its lines could be broken. Once more than a
// handful of characters have been measured, Latin and Han characters are read
// from the horizontal metrics table of the face Qt uses for them instead; a
// face is used so only while it agrees with everything Qt measured in it.
class CharacterAdvances
{
public:
    CharacterAdvances();
    explicit CharacterAdvances(const QFont &font);

    static constexpr qreal contextual = -2;

    // The advance of the character that starts at text[i]: a surrogate pair
    // counts as one character, for which *length is 2 (otherwise 1).
    qreal at(const QChar *text, qsizetype i, qsizetype size, qsizetype *length)
    {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            *length = 2;
            return ofSupplementary(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
        }
        *length = 1;
        if (const float *page = m_pages[c >> 8].get()) {
            const float advance = page[c & 0xff];
            if (advance != unmeasured)
                return advance;
        }
        return measureBmp(c);
    }

    // Characters measured the slow way so far (tests and benchmarks read it).
    int slowMeasurements() const { return m_slowMeasurements; }

private:
    // One face's advances from its 'hmtx' table.
    struct Face
    {
        QRawFont raw;
        QByteArray hmtx;
        quint16 metricsCount = 0;
        qreal unitsToPixels = 0;
        bool rounded = false; // Qt rounds each advance to whole pixels
    };

    static std::optional<Face> faceOf(const QRawFont &raw);
    static std::optional<qreal> tableAdvance(const Face &face, char32_t c);
    // Whether face's table gives Qt's advance for every sample it holds (at
    // least one), and whether rounded.
    static bool calibrate(Face &face, const std::vector<std::pair<char32_t, qreal>> &samples);

    qreal measureBmp(char16_t c);
    qreal ofSupplementary(char32_t c);
    qreal measure(char32_t c);
    bool dependsOnNeighbours(char32_t c);
    qreal measureSlowly(char32_t c);
    std::optional<qreal> measureFast(char32_t c);
    void prepareFaces();
    std::optional<qreal> fromHanFallback(char32_t c, qreal slowAdvance);

    static constexpr float unmeasured = -1;
    // Characters Qt measures before the faces' tables are read.
    static constexpr int slowMeasurementsFirst = 128;

    QFont m_font;
    QFontMetricsF m_metrics;
    std::array<std::unique_ptr<float[]>, 256> m_pages;
    QHash<char32_t, qreal> m_supplementary;
    std::vector<std::pair<char32_t, qreal>> m_measured; // the first slow measurements, for calibration
    int m_slowMeasurements = 0;
    bool m_facesPrepared = false;
    std::optional<Face> m_latin;
    bool m_hanTables = false; // whether Han characters are read from tables
    std::optional<Face> m_han;
    std::vector<Face> m_hanFallbacks;
    // The face of punctuation, digits and spaces, while it is also the face
    // of Latin and Han text: Qt draws those characters in the face of the
    // text around them.
    std::optional<QRawFont> m_commonFace;
};
