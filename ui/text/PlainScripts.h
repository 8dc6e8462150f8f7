#pragma once

#include <QChar>

// The scripts whose letters keep their own shape and width whatever stands
// beside them, and which Unicode's line breaking treats by each character's
// kind alone; the others join, reorder or stack their letters, or are broken
// by a dictionary.
inline bool isPlainScript(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Hebrew:
    case QChar::Script_Georgian:
    case QChar::Script_Hangul:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Han:
    case QChar::Script_Yi:
        return true;
    default:
        return false;
    }
}

// Marks, joiners, controls and what has no character of its own: they hold
// on to their neighbours, or stand for nothing.
inline bool isMarkOrControl(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}
