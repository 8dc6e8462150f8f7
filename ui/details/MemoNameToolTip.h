#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class TMemo;

// Resting the pointer on a name in the memo (the run between two spaces
// under it) shows how the name reads: its pinyin, tones, strokes and
// traditional form. It reads whatever the memo holds, edited or not.
class MemoNameToolTip : public QObject
{
    Q_OBJECT

public:
    explicit MemoNameToolTip(TMemo *memo);

    // The run under point (in the memo's coordinates), or an empty string
    // over a space, a line break or past the text.
    static QString nameAt(const TMemo *memo, const QPoint &point);
    // What the tooltip says of name, as plain text lines.
    static QString describe(const QString &name);

    // Of a longer name only this many characters are read and shown.
    static constexpr qsizetype readCharacters = 32;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMemo *m_memo;
};
