#pragma once

class QWidget;

// The banner and the marquee paint their captions themselves; this gives
// screen readers those captions. Safe to call more than once.
void installCaptionAccessibility();
// Tells assistive technology that a painted caption changed.
void notifyCaptionChanged(QWidget *widget);
