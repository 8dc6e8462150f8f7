#pragma once

#ifdef LUMIVEX_WIDGETS_BUILD
#error "the widgets only post QAccessibleEvents: the interfaces build on them, never the other way"
#endif

// Gives screen readers the program's own widgets: the memo's and the boxes'
// texts, the banner's and the marquee's captions. Call once, after the
// application object exists and before the window is built.
void installAccessibility();
