#include "CharacterAdvances.h"

#include <QFontDatabase>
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

bool usesLatinFace(QChar::Script script)
{
    return script == QChar::Script_Latin || script == QChar::Script_Common;
}

// Each script may get a font engine of its own for the same face, each with
// the weight asked for; Qt makes a face bolder from demibold on.
bool sameFace(const QRawFont &a, const QRawFont &b)
{
    const auto emboldened = [](const QRawFont &raw) { return raw.weight() >= QFont::DemiBold; };
    return a.isValid() && b.isValid() && a.familyName() == b.familyName() && a.styleName() == b.styleName()
        && a.pixelSize() == b.pixelSize() && emboldened(a) == emboldened(b) && a.style() == b.style();
}

QString stringOf(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

CharacterAdvances::CharacterAdvances(const QFont &font)
    : m_font(font)
    , m_metrics(font)
{
}

qreal CharacterAdvances::measureBmp(char16_t c)
{
    const qreal advance = measure(c);
    std::unique_ptr<float[]> &page = m_pages[c >> 8];
    if (!page) {
        page = std::make_unique<float[]>(pageSize);
        std::fill_n(page.get(), pageSize, unmeasured);
    }
    page[c & 0xff] = float(advance);
    return advance;
}

qreal CharacterAdvances::ofSupplementary(char32_t c)
{
    const auto known = m_supplementary.constFind(c);
    if (known != m_supplementary.cend())
        return *known;
    const qreal advance = measure(c);
    m_supplementary.insert(c, advance);
    return advance;
}

qreal CharacterAdvances::measure(char32_t c)
{
    if (dependsOnNeighbours(c))
        return contextual;
    if (!m_facesPrepared && m_slowMeasurements >= slowMeasurementsFirst)
        prepareFaces();
    if (m_facesPrepared) {
        if (const std::optional<qreal> advance = measureFast(c))
            return *advance;
    }
    return measureSlowly(c);
}

bool CharacterAdvances::dependsOnNeighbours(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
        return true;
    default:
        break;
    }
    switch (QChar::script(c)) {
    case QChar::Script_Han:
        return false;
    case QChar::Script_Latin:
        return QChar::requiresSurrogates(c);
    case QChar::Script_Common:
        if (QChar::requiresSurrogates(c))
            return true; // emoji and their sequences
        if (!m_commonFace) {
            const QRawFont common = QRawFont::fromFont(m_font, QFontDatabase::Any);
            const bool shared = sameFace(common, QRawFont::fromFont(m_font, QFontDatabase::Latin))
                && sameFace(common, QRawFont::fromFont(m_font, QFontDatabase::SimplifiedChinese));
            m_commonFace = shared ? common : QRawFont();
        }
        return !m_commonFace->isValid() || !m_commonFace->supportsCharacter(c);
    default:
        return true;
    }
}

qreal CharacterAdvances::measureSlowly(char32_t c)
{
    ++m_slowMeasurements;
    const qreal advance = QChar::requiresSurrogates(c) ? m_metrics.horizontalAdvance(stringOf(c))
                                                       : m_metrics.horizontalAdvance(QChar(char16_t(c)));
    if (m_measured.size() < size_t(slowMeasurementsFirst))
        m_measured.emplace_back(c, advance);
    return advance;
}

std::optional<qreal> CharacterAdvances::measureFast(char32_t c)
{
    const QChar::Script script = QChar::script(c);
    if (usesLatinFace(script))
        return m_latin ? tableAdvance(*m_latin, c) : std::nullopt;
    if (script != QChar::Script_Han || !m_hanTables)
        return std::nullopt;
    if (m_han) {
        if (const std::optional<qreal> advance = tableAdvance(*m_han, c))
            return advance;
    }
    for (const Face &face : m_hanFallbacks) {
        if (const std::optional<qreal> advance = tableAdvance(face, c))
            return advance;
    }
    return fromHanFallback(c, measureSlowly(c));
}

// Han characters that the face lacks come from a fallback face; every
// CJK face gives its ideographs the same square advance, so the first
// fallback face known to hold a character serves for it.
std::optional<qreal> CharacterAdvances::fromHanFallback(char32_t c, qreal slowAdvance)
{
    QTextLayout layout(stringOf(c), m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() == 1) {
        const QRawFont raw = runs.first().rawFont();
        const bool known = (m_han && raw == m_han->raw)
            || std::any_of(m_hanFallbacks.cbegin(), m_hanFallbacks.cend(),
                           [&raw](const Face &face) { return face.raw == raw; });
        std::optional<Face> face = known ? std::nullopt : faceOf(raw);
        if (face && calibrate(*face, {{c, slowAdvance}}))
            m_hanFallbacks.push_back(std::move(*face));
    }
    return slowAdvance;
}

void CharacterAdvances::prepareFaces()
{
    m_facesPrepared = true;
    std::vector<std::pair<char32_t, qreal>> latinSamples;
    std::vector<std::pair<char32_t, qreal>> hanSamples;
    for (const auto &sample : m_measured) {
        const QChar::Script script = QChar::script(sample.first);
        if (usesLatinFace(script))
            latinSamples.push_back(sample);
        else if (script == QChar::Script_Han)
            hanSamples.push_back(sample);
    }
    // A face that nothing measured yet gets one sample of its own.
    if (latinSamples.empty())
        latinSamples.emplace_back(U'x', measureSlowly(U'x'));
    if (hanSamples.empty())
        hanSamples.emplace_back(U'一', measureSlowly(U'一'));
    m_measured = {};

    m_latin = faceOf(QRawFont::fromFont(m_font, QFontDatabase::Latin));
    if (m_latin && !calibrate(*m_latin, latinSamples))
        m_latin.reset();
    m_han = faceOf(QRawFont::fromFont(m_font, QFontDatabase::SimplifiedChinese));
    m_hanTables = m_han && calibrate(*m_han, hanSamples);
    if (!m_hanTables)
        m_han.reset();
}

std::optional<CharacterAdvances::Face> CharacterAdvances::faceOf(const QRawFont &raw)
{
    if (!raw.isValid() || raw.unitsPerEm() <= 0)
        return std::nullopt;
    Face face;
    face.raw = raw;
    const QByteArray hhea = raw.fontTable("hhea");
    face.hmtx = raw.fontTable("hmtx");
    if (hhea.size() < hheaSize)
        return std::nullopt;
    face.metricsCount = qFromBigEndian<quint16>(hhea.constData() + hheaMetricsCountOffset);
    if (face.metricsCount == 0 || face.hmtx.size() < qsizetype(face.metricsCount) * hmtxRecordSize)
        return std::nullopt;
    face.unitsToPixels = raw.pixelSize() / raw.unitsPerEm();
    return face;
}

std::optional<qreal> CharacterAdvances::tableAdvance(const Face &face, char32_t c)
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
    // Glyphs past the last record share its advance.
    const quint32 record = std::min<quint32>(glyphs[0], face.metricsCount - 1u);
    const qreal advance =
        qFromBigEndian<quint16>(face.hmtx.constData() + record * hmtxRecordSize) * face.unitsToPixels;
    return face.rounded ? std::round(advance) : advance;
}

bool CharacterAdvances::calibrate(Face &face, const std::vector<std::pair<char32_t, qreal>> &samples)
{
    face.rounded = false;
    int considered = 0;
    int exact = 0;
    int rounded = 0;
    for (const auto &[c, measured] : samples) {
        const std::optional<qreal> advance = tableAdvance(face, c);
        if (!advance)
            continue;
        ++considered;
        exact += qAbs(*advance - measured) <= advanceTolerance;
        rounded += qAbs(std::round(*advance) - measured) <= advanceTolerance;
    }
    if (considered == 0)
        return false;
    // Whole-pixel advances agree both ways; Qt's hinted faces round.
    if (rounded == considered) {
        face.rounded = true;
        return true;
    }
    return exact == considered;
}
