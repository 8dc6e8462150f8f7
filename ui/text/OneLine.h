#pragma once

#include <QTextLayout>

// Text shaped as Qt shapes it, on one line with no width to break at: what
// the advances of characters and clusters are checked and measured by.
inline QTextLine layOutOnOneLine(QTextLayout &layout)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line;
}

// How far the pen moves over [from, to) of the line, from the right in
// right-to-left text.
inline qreal penMove(const QTextLine &line, int from, int to)
{
    return qAbs(line.cursorToX(to) - line.cursorToX(from));
}
