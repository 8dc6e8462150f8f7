#pragma once

// A window test built for Windows with LUMIVEX_TEST_SCALE_FACTOR runs under
// Wine once, as it is: it brings its scale, and the font engine that the
// program itself chooses there. Include once, in the test's source.
#ifdef LUMIVEX_TEST_SCALE_FACTOR
#include "platform/QtArguments.h"

#include <QtGlobal>

inline const bool scaledLikeTheProgram = [] {
    qputenv("QT_SCALE_FACTOR", LUMIVEX_TEST_SCALE_FACTOR);
    if (Platform::runsUnderWine())
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    return true;
}();
#endif
