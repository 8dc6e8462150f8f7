#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringView>

#include <utility>

class TMemo;

// Resting the pointer on a name in the memo (the run between two spaces
// under it) shows how the name reads: its pinyin, tones, strokes,
// traditional forms and, for a name of up to four characters, its
// homophones and meanings. It reads whatever the memo holds, edited or not.
class MemoNameToolTip : public QObject
{
    Q_OBJECT

public:
    explicit MemoNameToolTip(TMemo *memo);

    // The tooltip is for names: it shows nothing until a start naming has put
    // names in the memo (not over the usage text the memo starts with).
    void namesShown() { m_namesShown = true; }

    // Where the run under point (in the memo's coordinates) stands in text,
    // the memo's text: an empty range over a space, a line break or past
    // the text.
    static std::pair<qsizetype, qsizetype> nameAt(const TMemo *memo, QStringView text, const QPoint &point);
    // The whole names in [start, end) of text, as ranges in it.
    static QList<std::pair<qsizetype, qsizetype>> namesWithin(QStringView text, qsizetype start, qsizetype end);
    // The run that the character at position in text belongs to: an empty
    // range at a space, a line break or past the text.
    static std::pair<qsizetype, qsizetype> nameAround(QStringView text, qsizetype position);
    // What the tooltip says of name, as plain text lines.
    static QString describe(QStringView name);

    // Of a longer name only this many characters are read and shown.
    static constexpr qsizetype readCharacters = 32;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMemo *m_memo;
    bool m_namesShown = false;
};
