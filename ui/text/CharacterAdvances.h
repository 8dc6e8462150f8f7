#pragma once

#include <QByteArray>
#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// How far each character moves the pen in one font, the way Qt's text layout
// moves it; each character is measured once. Characters whose width depends on
// their neighbours get contextual instead: those are measured by shaping the
// text they stand in. They are the marks, joiners and controls, the scripts
// whose letters join or reorder (Arabic, Thai, the Indic scripts), emoji and
// their sequences, and the characters of any face whose glyphs shaped side by
// side do not add up to their own advances.
//
// Each face that draws a script's characters (the fallback faces too) is found
// from the glyphs Qt's layout draws, and tried on the first characters it
// draws before its advances are trusted: until then its characters count as
// contextual. Qt measures a character by loading its glyph from the font file,
// so a text of thousands of distinct characters would keep the lines waiting
// for the font file; once a face's horizontal metrics table has given Qt's
// advance for every character tried, and for a glyph whose advance is a
// fraction of a pixel, its characters are read from the table instead (those
// of a face Qt hints are measured), in every script, not only the Latin and
// Han the memo was first written for (docs/benchmarks.md has the figures).
class CharacterAdvances
{
public:
    explicit CharacterAdvances(const QFont &font);

    static constexpr qreal contextual = -2;

    // The advance of the character that starts at text[i]: a surrogate pair
    // counts as one character, for which *length is 2 (otherwise 1). With
    // script, *script is the character's script (Script_Common for spaces,
    // digits and punctuation, which Qt draws in the face of the text before
    // them: see inRunOf).
    qreal at(const QChar *text, qsizetype i, qsizetype size, qsizetype *length, QChar::Script *script = nullptr)
    {
        char32_t c = text[i].unicode();
        *length = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
            *length = 2;
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
        }
        if (const Entry *page = m_pages[c >> 8].get()) {
            const Entry &entry = page[c & 0xff];
            if (entry.advance != unmeasured) {
                if (script)
                    *script = QChar::Script(entry.script);
                return entry.advance;
            }
        }
        return measureNew(c, script);
    }

    // Whether the advance at() gives for a character of the Common script
    // also holds in a run of script run: the face Qt draws such a run in
    // first is the one the Common characters were measured in.
    bool inRunOf(QChar::Script run)
    {
        if (run <= QChar::Script_Latin)
            return true;
        quint8 &known = m_commonInRun[size_t(run)];
        if (known == unknownRun)
            known = commonFitsRun(run) ? 1 : 0;
        return known == 1;
    }

private:
    struct Entry
    {
        float advance;
        quint8 script;
    };
    // One face that Qt draws some characters in, and what it has shown of
    // itself so far.
    struct Face
    {
        enum State { Trying, Tables, Measured, Contextual };

        QRawFont raw;
        QByteArray hmtx;
        quint16 metricsCount = 0;
        qreal unitsToPixels = 0;
        // How Qt turns the table's advances into its own.
        enum Rounding { Truncated, Nearest };
        Rounding rounding = Nearest;
        bool hasTable = false;
        bool rawServes = false; // the raw font gives Qt's advances (Measured)
        State state = Trying;
        std::vector<std::pair<char32_t, qreal>> tried; // characters and Qt's advances
    };

    qreal measureNew(char32_t c, QChar::Script *script);
    qreal measure(char32_t c, QChar::Script script, bool *keep);
    qreal measureCommon(char32_t c, bool *keep);
    qreal measureSlowly(char32_t c);
    static std::optional<quint32> glyphOf(const Face &face, char32_t c);
    static std::optional<qreal> rawAdvance(const Face &face, char32_t c);
    int faceDrawing(char32_t c, QChar::Script script);
    int faceIndex(const QRawFont &raw);
    qreal fromFace(Face &face, char32_t c, bool *keep);
    void judge(Face &face);
    bool commonFitsRun(QChar::Script run);
    int discoverFace(char32_t c);

    static void readTable(Face &face);
    static std::optional<qreal> tableAdvance(const Face &face, char32_t c);
    static qreal glyphAdvance(const Face &face, quint32 glyph);
    // Whether face's table gives Qt's advance for every sample it holds (at
    // least one), and how rounded, Qt's advance of the probe glyph among them.
    static bool calibrate(Face &face, const std::vector<std::pair<char32_t, qreal>> &samples, quint32 probe,
                          qreal probeAdvance);
    static std::optional<quint32> fractionalGlyph(const Face &face);

    static constexpr float unmeasured = -1;
    static constexpr quint8 unknownRun = 2;
    // The characters of a face Qt measures and shapes before its advances
    // are trusted.
    static constexpr size_t triedPerFace = 16;

    QFont m_font;
    QFontMetricsF m_metrics;
    std::array<std::unique_ptr<Entry[]>, 0x110000 / 256> m_pages;
    std::vector<Face> m_faces;
    // For each script, the faces its characters came from, in the order
    // they were first seen.
    std::vector<std::vector<int>> m_scriptFaces;
    // The face of the spaces, digits and punctuation in a Latin run, -1 for
    // none, -2 before it is known.
    int m_commonFace = -2;
    std::array<quint8, 256> m_commonInRun;
};
