#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringView>

#include <utility>

class TMemo;

// Resting the pointer on a name in the memo (the run between two spaces
// under it) shows how the name reads: its pinyin, tones, strokes and
// traditional form. It reads whatever the memo holds, edited or not.
class MemoNameToolTip : public QObject
{
    Q_OBJECT

public:
    explicit MemoNameToolTip(TMemo *memo);

    // Where the run under point (in the memo's coordinates) stands in text,
    // the memo's text: an empty range over a space, a line break or past
    // the text.
    static std::pair<qsizetype, qsizetype> nameAt(const TMemo *memo, QStringView text, const QPoint &point);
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
};
