#include "CharacterAdvances.h"

#include "OneLine.h"
#include "PlainScripts.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr int pageSize = 256;
// 'hhea' holds the number of advance records in its last field; each
// 'hmtx' record is an advance and a left side bearing, 16 bits each.
constexpr int hheaSize = 36;
constexpr int hheaMetricsCountOffset = 34;
constexpr int hmtxRecordSize = 4;
// Qt keeps advances in 26.6 fixed point.
constexpr qreal advanceTolerance = 1.0 / 64 + 1e-6;

QString stringOf(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// Hangul jamo, which Qt composes into syllables.
bool isConjoiningJamo(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11ff) || (c >= 0xa960 && c <= 0xa97f) || (c >= 0xd7b0 && c <= 0xd7ff);
}

} // namespace

CharacterAdvances::CharacterAdvances(const QFont &font)
    : m_font(font)
    , m_metrics(font)
    , m_scriptFaces(256)
{
    m_commonInRun.fill(unknownRun);
}

qreal CharacterAdvances::measureNew(char32_t c, QChar::Script *script)
{
    const QChar::Script own = QChar::script(c);
    if (script)
        *script = own;
    bool keep = true;
    const qreal advance = measure(c, own, &keep);
    if (!keep)
        return advance;
    std::unique_ptr<Entry[]> &page = m_pages[c >> 8];
    if (!page) {
        page = std::make_unique<Entry[]>(pageSize);
        std::fill_n(page.get(), pageSize, Entry{unmeasured, 0});
    }
    page[c & 0xff] = {float(advance), quint8(own)};
    return advance;
}

qreal CharacterAdvances::measure(char32_t c, QChar::Script script, bool *keep)
{
    if (isMarkOrControl(c))
        return contextual;
    if (script == QChar::Script_Common)
        return measureCommon(c, keep);
    if (!isPlainScript(script) || isConjoiningJamo(c))
        return contextual;
    const int face = faceDrawing(c, script);
    return face < 0 ? contextual : fromFace(m_faces[size_t(face)], c, keep);
}

// Spaces, digits and punctuation are measured in the face of the spaces;
// those it lacks, emoji among them, come from wherever Qt finds them.
qreal CharacterAdvances::measureCommon(char32_t c, bool *keep)
{
    if (m_commonFace == -2)
        m_commonFace = discoverFace(U' ');
    if (m_commonFace < 0 || QChar::requiresSurrogates(c) || !m_faces[size_t(m_commonFace)].raw.supportsCharacter(c))
        return contextual;
    return fromFace(m_faces[size_t(m_commonFace)], c, keep);
}

bool CharacterAdvances::commonFitsRun(QChar::Script run)
{
    if (m_commonFace == -2)
        m_commonFace = discoverFace(U' ');
    const std::vector<int> &faces = m_scriptFaces[size_t(run)];
    return m_commonFace >= 0 && !faces.empty() && faces.front() == m_commonFace;
}

qreal CharacterAdvances::measureSlowly(char32_t c)
{
    return QChar::requiresSurrogates(c) ? m_metrics.horizontalAdvance(stringOf(c))
                                        : m_metrics.horizontalAdvance(QChar(char16_t(c)));
}

// The face of script's characters that holds c: each CJK face gives its
// ideographs the same square advance, so the first face known to hold a
// character serves for it.
int CharacterAdvances::faceDrawing(char32_t c, QChar::Script script)
{
    std::vector<int> &faces = m_scriptFaces[size_t(script)];
    for (const int face : faces) {
        if (m_faces[size_t(face)].raw.supportsCharacter(c))
            return face;
    }
    const int face = discoverFace(c);
    if (face >= 0)
        faces.push_back(face);
    return face;
}

// The face Qt draws c in, alone, or -1 where it draws no glyph of c's own.
int CharacterAdvances::discoverFace(char32_t c)
{
    QTextLayout layout(stringOf(c), m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1 || runs.first().glyphIndexes().first() == 0)
        return -1;
    const QRawFont raw = runs.first().rawFont();
    if (!raw.isValid() || !raw.supportsCharacter(c))
        return -1;
    return faceIndex(raw);
}

int CharacterAdvances::faceIndex(const QRawFont &raw)
{
    for (size_t face = 0; face < m_faces.size(); ++face) {
        if (m_faces[face].raw == raw)
            return int(face);
    }
    Face face;
    face.raw = raw;
    m_faces.push_back(std::move(face));
    return int(m_faces.size()) - 1;
}

// A face's characters count as contextual until it has been tried: Qt
// measures them one by one and then shapes them side by side.
qreal CharacterAdvances::fromFace(Face &face, char32_t c, bool *keep)
{
    switch (face.state) {
    case Face::Contextual:
        return contextual;
    case Face::Tables:
        if (const std::optional<qreal> advance = tableAdvance(face, c))
            return *advance;
        return measureSlowly(c);
    case Face::Measured:
        if (face.rawServes) {
            if (const std::optional<qreal> advance = rawAdvance(face, c))
                return *advance;
        }
        return measureSlowly(c);
    case Face::Trying:
        break;
    }
    const bool seen = std::any_of(face.tried.cbegin(), face.tried.cend(),
                                  [c](const std::pair<char32_t, qreal> &tried) { return tried.first == c; });
    if (!seen)
        face.tried.emplace_back(c, measureSlowly(c));
    // A character seen again means a text of few distinct characters: what
    // was tried has to do.
    if (seen || face.tried.size() >= triedPerFace) {
        judge(face);
        return fromFace(face, c, keep);
    }
    *keep = false;
    return contextual;
}

// Whether the characters tried, shaped side by side, take the room of their
// own advances (no ligature, no contextual form, no kerning), and whether the
// face's table gives those advances.
void CharacterAdvances::judge(Face &face)
{
    QString sample;
    qreal sum = 0;
    for (const auto &[c, advance] : face.tried) {
        sample += stringOf(c);
        sum += advance;
    }
    QTextLayout layout(sample, m_font);
    // How far the pen moves, not the ink: a face made bold by Qt overhangs
    // its last glyph.
    const qreal moved = penMove(layOutOnOneLine(layout), 0, int(sample.size()));
    if (qAbs(moved - sum) > advanceTolerance * qreal(face.tried.size())) {
        face.state = Face::Contextual;
    } else {
        readTable(face);
        face.state = Face::Measured;
        // The face's own glyph advances, asked of the face alone, skip Qt's
        // search through the fallback faces for each new character, which
        // dominated text whose characters are mostly new to the memo (CJK
        // Extension B); FreeType still loads each glyph to hint it.
        face.rawServes = std::all_of(face.tried.cbegin(), face.tried.cend(), [&face](const auto &sample) {
            const std::optional<qreal> advance = rawAdvance(face, sample.first);
            return advance && qAbs(*advance - sample.second) < 1e-6;
        });
        // A hinted face moves the pen by whole pixels that its hinting may
        // take from any glyph's outline (the FreeType engine hints fully on
        // Windows): no sample vouches for the rest, and its table serves
        // only where Qt gives a glyph's advance in fractions of a pixel as
        // the table does.
        if (const std::optional<quint32> probe = face.hasTable ? fractionalGlyph(face) : std::nullopt) {
            const QList<QPointF> advances = face.raw.advancesForGlyphIndexes(QList<quint32>{*probe});
            if (!advances.isEmpty() && calibrate(face, face.tried, *probe, advances.first().x()))
                face.state = Face::Tables;
        }
    }
    face.tried = {};
}

void CharacterAdvances::readTable(Face &face)
{
    const QRawFont &raw = face.raw;
    face.hasTable = false;
    if (raw.unitsPerEm() <= 0)
        return;
    const QByteArray hhea = raw.fontTable("hhea");
    face.hmtx = raw.fontTable("hmtx");
    if (hhea.size() < hheaSize)
        return;
    face.metricsCount = qFromBigEndian<quint16>(hhea.constData() + hheaMetricsCountOffset);
    if (face.metricsCount == 0 || face.hmtx.size() < qsizetype(face.metricsCount) * hmtxRecordSize)
        return;
    face.unitsToPixels = raw.pixelSize() / raw.unitsPerEm();
    face.hasTable = true;
}

// The face's own glyph for c, where it has one.
std::optional<quint32> CharacterAdvances::glyphOf(const Face &face, char32_t c)
{
    QChar chars[2];
    int length = 1;
    if (QChar::requiresSurrogates(c)) {
        chars[0] = QChar(QChar::highSurrogate(c));
        chars[1] = QChar(QChar::lowSurrogate(c));
        length = 2;
    } else {
        chars[0] = QChar(char16_t(c));
    }
    quint32 glyphs[2] = {};
    int glyphCount = 2;
    if (!face.raw.glyphIndexesForChars(chars, length, glyphs, &glyphCount) || glyphCount < 1 || glyphs[0] == 0)
        return std::nullopt;
    return glyphs[0];
}

std::optional<qreal> CharacterAdvances::tableAdvance(const Face &face, char32_t c)
{
    const std::optional<quint32> glyph = glyphOf(face, c);
    if (!glyph)
        return std::nullopt;
    return glyphAdvance(face, *glyph);
}

std::optional<qreal> CharacterAdvances::rawAdvance(const Face &face, char32_t c)
{
    const std::optional<quint32> glyph = glyphOf(face, c);
    QPointF advance;
    if (!glyph || !face.raw.advancesForGlyphIndexes(&*glyph, &advance, 1, QRawFont::SeparateAdvances))
        return std::nullopt;
    return advance.x();
}

qreal CharacterAdvances::glyphAdvance(const Face &face, quint32 glyph)
{
    // Glyphs past the last record share its advance.
    const quint32 record = std::min<quint32>(glyph, face.metricsCount - 1u);
    const qreal advance =
        qFromBigEndian<quint16>(face.hmtx.constData() + record * hmtxRecordSize) * face.unitsToPixels;
    switch (face.rounding) {
    case Face::Truncated:
        return std::floor(advance * 64) / 64;
    case Face::Nearest:
        break;
    }
    return std::round(advance * 64) / 64;
}

// A glyph whose advance in the table is no whole number of pixels, nor
// close to one.
std::optional<quint32> CharacterAdvances::fractionalGlyph(const Face &face)
{
    for (quint32 glyph = 1; glyph < face.metricsCount; ++glyph) {
        const qreal advance =
            qFromBigEndian<quint16>(face.hmtx.constData() + glyph * hmtxRecordSize) * face.unitsToPixels;
        const qreal fraction = advance - std::floor(advance);
        if (fraction > 0.125 && fraction < 0.875)
            return glyph;
    }
    return std::nullopt;
}

// Qt keeps advances in 26.6 fixed point: unhinted faces cut the face's own
// advance to 1/64 pixel (or round it); the table serves in whichever way
// gives every sample, and the probe glyph, exactly.
bool CharacterAdvances::calibrate(Face &face, const std::vector<std::pair<char32_t, qreal>> &samples, quint32 probe,
                                  qreal probeAdvance)
{
    for (const Face::Rounding rounding : {Face::Truncated, Face::Nearest}) {
        face.rounding = rounding;
        if (qAbs(glyphAdvance(face, probe) - probeAdvance) >= 1e-6)
            continue;
        const bool exact = std::all_of(samples.cbegin(), samples.cend(), [&face](const auto &sample) {
            const std::optional<qreal> advance = tableAdvance(face, sample.first);
            return !advance || qAbs(*advance - sample.second) < 1e-6;
        });
        if (exact)
            return true;
    }
    return false;
}
