#include "BitmapStrikes.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QtEndian>

namespace {

// 'EBLC': a version and a count, then one 48-byte record per strike, which
// ends with ppemX, ppemY, bitDepth and flags.
constexpr qsizetype headerSize = 8;
constexpr qsizetype recordSize = 48;
constexpr qsizetype ppemYOffset = 45;
constexpr qsizetype bitDepthOffset = 46;

} // namespace

QList<int> bitmapStrikeHeights(const QByteArray &eblc)
{
    QList<int> heights;
    if (eblc.size() < headerSize)
        return heights;
    const auto *data = reinterpret_cast<const uchar *>(eblc.constData());
    const quint32 count = qFromBigEndian<quint32>(data + 4);
    if (count > quint32((eblc.size() - headerSize) / recordSize))
        return heights;
    for (quint32 strike = 0; strike < count; ++strike) {
        const uchar *record = data + headerSize + strike * recordSize;
        if (record[bitDepthOffset] == 1 && record[ppemYOffset] > 0 && !heights.contains(record[ppemYOffset]))
            heights.append(record[ppemYOffset]);
    }
    return heights;
}

void preferBitmapStrikes(QFont &font)
{
    // One look at the face per family list: every size of it resolves to the
    // same face, and the probe's engine is the one the font then uses.
    static QHash<QString, QList<int>> heightsByFamilies;
    const QString families = font.families().join(u'\n');
    auto known = heightsByFamilies.constFind(families);
    if (known == heightsByFamilies.constEnd()) {
        QFont probe = font;
        probe.setStyleStrategy(QFont::NoAntialias);
        known = heightsByFamilies.insert(families, bitmapStrikeHeights(QRawFont::fromFont(probe).fontTable("EBLC")));
    }
    // On a scaled screen the text is drawn at another size in device pixels
    // (13 px at 1.25 is 16.25), where the face's bitmaps do not serve.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const qreal devicePixels = font.pixelSize() * ratio;
    const int strike = qRound(devicePixels);
    if (qFuzzyCompare(devicePixels, qreal(strike)) && known->contains(strike)) {
        // Antialiasing off: only one-bit glyphs come from the bitmaps (bold
        // ones too, thickened by a pixel), hinted as the face's own sizes are.
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferDefaultHinting);
    } else if (known->contains(font.pixelSize())) {
        // A size drawn from the bitmaps on an unscaled screen, scaled: the
        // outline in one bit, crisp and black as the bitmaps and Windows'
        // own small Song text are, and visibly heavier in bold. Qt scales a
        // window's text by transforming the glyphs of the unscaled size, and
        // its FreeType engine does not hint transformed glyphs: antialiased,
        // a 1.5 px stem at 1.5 is two grey columns (of the ink of the boxes
        // and buttons only 10 to 24 % darker than 64 at 1.25 and 1.5, 35 to
        // 54 % at 2, against 100 % at 1). Full hinting makes Windows draw
        // with GDI, which fits the outline to the pixels of the scaled size;
        // FreeType keeps the unhinted metrics, and with them the memo's lines.
        font.setStyleStrategy(QFont::NoAntialias);
#ifdef Q_OS_WIN
        font.setHintingPreference(QFont::PreferFullHinting);
#else
        font.setHintingPreference(QFont::PreferNoHinting);
#endif
    } else {
        // Unhinted: at heading sizes antialiased outlines need no grid
        // fitting, and FreeType's auto-hinter would first analyse each
        // Chinese glyph.
        font.setStyleStrategy(QFont::PreferDefault);
        font.setHintingPreference(QFont::PreferNoHinting);
    }
}
