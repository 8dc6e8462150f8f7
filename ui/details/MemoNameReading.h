#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QStringView>

class TMemo;

// A screen reader hears how the name at the caret reads: the memo's
// accessible description is the tooltip's text for that name, kept up as the
// caret moves and the text changes. Qt's tooltip sends no event that a
// screen reader hears, so its reading never reaches one on its own. Nothing
// is read while no screen reader listens; one that starts later hears the
// name at the caret at once.
class MemoNameReading : public QObject, public QAccessible::ActivationObserver
{
    Q_OBJECT

public:
    explicit MemoNameReading(TMemo *memo);
    ~MemoNameReading() override;

    void accessibilityActiveChanged(bool active) override;

    // The reading of the name at caret in text: the name the character after
    // the caret belongs to, else the one before it; empty between names.
    static QString atCaret(QStringView text, qsizetype caret);

private:
    void update();

    TMemo *m_memo;
    bool m_listened = QAccessible::isActive();
};
