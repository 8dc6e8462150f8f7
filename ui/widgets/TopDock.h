#pragma once

class QWidget;

// Children of root whose "dock" property is "top" keep their left and right
// distances to their parent's edges when the parent is resized: they stretch
// with its width and keep their top and height.
void applyTopDocking(QWidget *root);
