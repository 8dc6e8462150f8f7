#pragma once

#include <QString>

class TMemo;

// Screen readers read and edit the memo's text through Qt's text
// interfaces, as they would a QPlainTextEdit's. Safe to call more than once.
void installMemoAccessibility();

// Tell assistive technology what changed; nothing is built when none listens.
void notifyMemoTextChanged(TMemo *memo, qsizetype position, const QString &removed, const QString &inserted);
void notifyMemoCursorMoved(TMemo *memo);
void notifyMemoSelectionChanged(TMemo *memo);
