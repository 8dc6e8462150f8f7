#include "MessageBox.h"

#include "ApplicationTitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <string>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The caption's buttons a window manager may show beside the title of a
// fixed-size box (minimise, maximise, close) and the window's icon.
constexpr int captionButtons = 4;

// Room for the title in the caption's own font where the system tells it
// (Windows), else in the application's caption font. Window managers draw
// captions in a font of their own, often bold: the title is measured bold,
// in the larger of the system's caption font and the application's font.
int captionWidth(const QWidget &box)
{
    const QString title = box.windowTitle();
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    if (QApplication::font().pointSizeF() > font.pointSizeF())
        font.setPointSizeF(QApplication::font().pointSizeF());
    font.setBold(true);
    int text = QFontMetrics(font).horizontalAdvance(title);
    int button = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
#ifdef Q_OS_WIN
    // What the system draws the caption with, in device pixels.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        const qreal ratio = box.devicePixelRatioF();
        if (HFONT captionFont = CreateFontIndirectW(&metrics.lfCaptionFont)) {
            HDC dc = GetDC(nullptr);
            const HGDIOBJ old = SelectObject(dc, captionFont);
            const std::wstring wide = title.toStdWString();
            SIZE size = {};
            if (GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size))
                text = std::max(text, int(size.cx / ratio + 0.5));
            SelectObject(dc, old);
            ReleaseDC(nullptr, dc);
            DeleteObject(captionFont);
        }
        button = std::max(button, int(metrics.iCaptionWidth / ratio + 0.5));
    }
#endif
    return text + captionButtons * button;
}

// The frame around a box not yet mapped: its own where the system knows it
// before mapping (Windows), else its owner's (an X11 window manager tells a
// window's frame only once it has decorated it, and frames its dialogs as its
// other windows).
QMargins frameOf(const QWidget &box)
{
    const QMargins own = box.windowHandle() ? box.windowHandle()->frameMargins() : QMargins();
    if (!own.isNull())
        return own;
    const QWidget *owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    return owner && owner->windowHandle() ? owner->windowHandle()->frameMargins() : QMargins();
}

class ScreenCentredMessageBox final : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    // Qt sizes the box from its layout as it shows and on every layout
    // request, and centres it on its owner as it shows; the system may size
    // it again. Each time, this centres it on the screen.
    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) && isVisible())
            centre();
        return handled;
    }

    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (event->spontaneous())
            return;
        // Wide enough through its text's least width, which Qt's own sizing
        // keeps to.
        const int wide = captionWidth(*this);
        if (auto *text = findChild<QLabel *>(u"qt_msgbox_label"_s); text && width() < wide)
            text->setMinimumWidth(text->width() + wide - width());
        centre();
    }

private:
    void centre()
    {
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen *screen = owner ? owner->screen() : this->screen();
        // Wayland leaves a window's place to the compositor: there this
        // changes nothing.
        const QMargins frame = frameOf(*this);
        const QSize outer = size().grownBy(frame);
        const QPoint frameAt = screen->geometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
        const QRect centred(frameAt + QPoint(frame.left(), frame.top()), size());
        if (geometry() != centred)
            setGeometry(centred);
    }
};

} // namespace

void Platform::showMessage(QWidget *owner, const QString &text)
{
    ScreenCentredMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, owner);
    box.exec();
}
