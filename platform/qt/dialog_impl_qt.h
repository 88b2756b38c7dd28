// Inside the Qt backend's dialogs: a running dialog's window and its controls, shared by
// the parts of the dialog (controls_qt.cpp builds the controls, dialog_window_qt.cpp runs
// the window, dialog_qt.cpp carries the Dialog's members) and by the tests' view of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/qt/drawing_qt.h"
#include "platform/qt/template_qt.h"
#include "platform/rcscript/rc_script.h"

namespace plat {

namespace qt {

// Returns the text as Qt keeps it.
QString FromUtf8(std::string_view text);

// Returns the resolution of the device pixels a widget is shown in, where the layout has 96
// dots per inch: 96 times its screen's device pixel ratio, rounded.
int DotsPerInchOf(const QWidget& widget);

// The white rectangle: a frame of Windows' widths (black for the border; shadow above and
// left, highlight below and right for the sunken edge) around an image that starts white
// and keeps whatever is drawn on it. The image is made when it is first asked for: until
// then the control shows its white face, and a dialog that starts spares the memory.
//
// The image has the device's own pixels: on a screen scaled by s (QT_SCALE_FACTOR, a
// desktop at 150 %) it holds the client area's device pixels and is shown one to one, so
// that what is drawn on it is drawn at the screen's resolution rather than stretched. Its
// resolution is 96 dots per inch times s, so that a font given in points has the size of
// the dialog's own texts.
class ImageControl final : public QWidget {
public:
    ImageControl(QWidget* parent, const QRect& geometry, std::uint32_t style);

    // Returns the image, white when first made, and made again, white, when the device's
    // pixels have changed size since (the window went to a screen of another scale).
    QImage& image();
    // Returns the client area's size in the device's pixels, which the image has, without
    // making it.
    QSize imageSize() const;
    // Returns the resolution of the device's pixels, 96 dots per inch at scale one.
    int dotsPerInch() const;
    // The shapes of the texts drawn on the image, which every paint of a chart draws again.
    TextCache& texts() { return texts_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // The frame's lines (the border, the sunken edge), and how wide the screen's scale
    // draws each: a pixel of the layout, rounded, at least one.
    int FrameLines() const;
    int FrameLineWidth() const;
    // Returns where the widget's origin lies among the window's device pixels.
    QPointF OriginInWindow() const;
    // Returns where the control and its client area lie among a device's pixels, for the
    // widget's origin there.
    QRect DeviceRect(QPointF origin) const;
    QRect DeviceClient(QPointF origin) const;

    bool border_;
    bool sunken_;
    QImage image_;  // null until first asked for
    TextCache texts_;
};

// One control of a running dialog.
struct ControlSlot {
    int id;
    ControlKind kind;
    QWidget* widget;  // a child of the dialog's window
    QString text;     // as set, for the controls that do not show it as it stands
    bool noPrefix;    // a text shown with its ampersands
    bool isDefault;   // the default push button

    // The chart frame's widget; null for any other kind.
    ImageControl* Image() const;
};

// Returns the control that a template's control becomes on the window, placed by the
// units, or nothing for a kind the backend lacks; a push button's click calls click with
// its id.
std::optional<ControlSlot> MakeControl(QWidget* window, const rc::Control& control,
                                       const BaseUnits& units,
                                       const std::function<void(unsigned)>& click);

// Tells assistive technologies which field each text of a dialog labels (Qt's buddy of a
// label, the relation labelled-by): the edit that starts under the text's first letter,
// the nearest one below it. A form's labels stand so, over the fields they name.
void LabelFields(const std::vector<ControlSlot>& controls);

// Returns the control's text as the program set it or the user typed it.
std::string ControlText(const ControlSlot& slot);
void SetControlText(ControlSlot& slot, std::string_view utf8);

class DialogWindow;
class SystemMenu;

}  // namespace qt

// The running state of a Dialog.
struct DialogImpl {
    explicit DialogImpl(Dialog& dialog);
    ~DialogImpl();
    DialogImpl(const DialogImpl&) = delete;
    DialogImpl& operator=(const DialogImpl&) = delete;

    static DialogImpl& Of(const Dialog& dialog) { return *dialog.impl_; }
    // Returns the window of the dialog while it runs; null for none or no dialog.
    static QWidget* WindowOf(const Dialog* dialog);
    // Returns the running dialog whose window this is, or null for another window.
    static DialogImpl* OfWindow(QWidget* window);

    // Builds the window from the template, runs it modally and tears it down; returns the
    // code it ended with, or -1 when it could not run.
    int Run();
    void Build(const rc::DialogTemplate& dialog, QWidget* parentWindow);
    void Teardown();
    qt::ControlSlot* Find(int id);
    void Focus(const qt::ControlSlot& slot);

    void Command(unsigned id);
    void SysCommand(unsigned id);
    void Paint();
    void End(int code);
    // The dialog's own system menu while it runs; null for a dialog without one.
    Menu* SystemMenuOfWindow() const;
    void PopupSystemMenu(const QPoint& globalPosition);

    Dialog& owner;
    std::unique_ptr<qt::DialogWindow> window;
    std::vector<qt::ControlSlot> controls;  // template order
    std::unique_ptr<qt::SystemMenu> systemMenu;
    QFont font;
    unsigned defaultId = kIdOk;
    int result = 0;
    bool ended = false;
    bool painting = false;
};

}  // namespace plat
