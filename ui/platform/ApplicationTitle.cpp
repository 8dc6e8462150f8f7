/*
 * Keeps the title in a dynamic property of qApp, so it can be set only while that object exists.
 */
#include "ApplicationTitle.h"

#include <QCoreApplication>
#include <QVariant>

namespace {
constexpr char titleProperty[] = "lumivexApplicationTitle";
}

void Platform::setApplicationTitle(const QString &title)
{
    qApp->setProperty(titleProperty, title);
}

QString Platform::applicationTitle()
{
    return qApp ? qApp->property(titleProperty).toString() : QString();
}
