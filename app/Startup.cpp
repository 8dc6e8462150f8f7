/*
 * Settles how a run begins, before any window is built. The scan of the raw arguments needs no
 * application object, while the full parse does. The remaining steps set process-wide state that
 * widgets created later pick up.
 */
#include "Startup.h"

#include "accessible/Accessibility.h"
#include "text/BitmapStrikes.h"
#include "platform/ApplicationTitle.h"
#include "NameStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFont>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool Startup::asksForAnAnswer(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // What follows a bare -- is positional, so "-- --help" returns false.
        if (argument == "--")
            break;
        // Keep these in step with the spellings that addHelpOption() and addVersionOption()
        // register, or a help request would go on to need a display.
        if (argument == "-h" || argument == "--help" || argument == "--help-all" || argument == "-?" || argument == "-v"
            || argument == "--version")
            return true;
    }
    return false;
}

void Startup::readCommandLine(QCoreApplication &application)
{
    // Has to come before process(), which prints this version and exits.
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMIVEX_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Lumivex名称生成器: two-character names from nine entries, a shortlist that is kept, and a history of namings."_s
        u"\n\nThe shortlist and the history are kept in %1"_s.arg(
            QDir::toNativeSeparators(NameStore::defaultPath())));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(application);
}

void Startup::installFonts()
{
    const QString songTi = u"宋体"_s;
    // Windows has the face itself; macOS has Songti SC; Debian's Ming faces
    // come from fonts-arphic-uming and fonts-noto-cjk.
    QFont::insertSubstitutions(songTi, {u"SimSun"_s, u"Songti SC"_s, u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s,
                                        u"Noto Sans CJK SC"_s});
    QFont font(songTi);
    // Pixels rather than points, so the size does not follow the logical DPI.
    font.setPixelSize(13);
    preferBitmapStrikes(font);
    QApplication::setFont(font);
}

void Startup::installQtTranslations(QCoreApplication &application)
{
    // installTranslator() keeps only the pointer, so the application owns the object and it
    // outlives this function. After a failed load nothing refers to it, and it is deleted at once.
    auto *translator = new QTranslator(&application);
    if (translator->load(u":/i18n/qtbase_zh_CN.qm"_s))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

void Startup::prepare(QApplication &application)
{
    // Ties the running program to its desktop entry (and so its icon and name).
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMIVEX_APP_ID));
    Platform::setApplicationTitle(u"HalvoroTervik工具箱系列--Vendaro--Lumivex名称生成器"_s);
    installFonts();
    installQtTranslations(application);
    installAccessibility();
}
