#include "Startup.h"

#include "components/BitmapStrikes.h"
#include "platform/FontConfig.h"

#include <QApplication>
#include <QFont>
#include <QTranslator>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

constexpr char titleProperty[] = "lumivexApplicationTitle";

// Puts the copy of an installed Ming face that holds the window's texts just
// before that face, where the build made one (see WindowFace.cmake) and the
// face it was cut from is installed. The window then opens only the copy.
void addWindowFace(QStringList &songFaces)
{
#ifdef LUMIVEX_WINDOW_FACE
    const QString source = QStringLiteral(LUMIVEX_WINDOW_FACE_SOURCE_FAMILY);
    const qsizetype at = songFaces.indexOf(source);
    if (at < 0 || !Platform::hasFontFamily(source)
        || !Platform::addResourceFace(QStringLiteral(LUMIVEX_WINDOW_FACE), {u"zh-cn"_s, u"en"_s}))
        return;
    // What the copy lacks comes from the face it was cut from.
    const QString windowFace = QStringLiteral(LUMIVEX_WINDOW_FACE_FAMILY);
    Platform::addFontFamilyAlias(windowFace, songFaces.mid(at), Platform::AliasPlacement::AfterFamily);
    songFaces.insert(at, windowFace);
#else
    Q_UNUSED(songFaces);
#endif
}

} // namespace

void Startup::setApplicationTitle(const QString &title)
{
    qApp->setProperty(titleProperty, title);
}

QString Startup::applicationTitle()
{
    return qApp ? qApp->property(titleProperty).toString() : QString();
}

void Startup::installFonts()
{
    const QString songTi = u"宋体"_s;
    // Windows has the face itself; macOS has Songti SC; Debian's Ming faces
    // come from fonts-arphic-uming and fonts-noto-cjk. Where fontconfig finds
    // the fonts it resolves the name, as an alias; given Qt's own substitutes
    // instead, Qt sorts all installed fonts once more for each script the
    // window's text uses.
    QStringList songFaces = {u"SimSun"_s, u"Songti SC"_s, u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s,
                             u"Noto Sans CJK SC"_s};
    addWindowFace(songFaces);
    if (!Platform::addFontFamilyAlias(songTi, songFaces))
        QFont::insertSubstitutions(songTi, songFaces);
    QFont font(songTi);
    font.setPixelSize(13);
    preferBitmapStrikes(font);
    QApplication::setFont(font);
}

void Startup::installQtTranslations(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (translator->load(u":/i18n/qtbase_zh_CN.qm"_s))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
