// Dialogs on Qt, built at run time from the templates of the resource script.
//
// Geometry follows Windows: dialog units become pixels through the base units of the
// template's font (the width of the 52 letters and the font's height), with Windows'
// rounding, and the client area is the template's size, fixed. Each control becomes the
// nearest Qt widget: an edit a QLineEdit, a push button a QPushButton (never Qt's automatic
// default button), a text a QLabel showing its text as Windows shows it, an icon a QLabel
// with the 32 x 32 image, and a white rectangle (the chart frame) a widget that shows an
// image, which drawing contexts paint on at any time.
//
// The keyboard follows the Windows dialog manager rather than QDialog: Escape is Cancel,
// Enter on a push button clicks it and Enter anywhere else is the dialog's default command
// (IDOK unless a default push button names another), Tab goes through the tab-stop
// controls in template order. The window's close button is the system command Close.
//
// The system menu: on Linux no program can add to the window manager's title-bar menu, so
// the dialog shows its own as its context menu (right mouse button, Shift+F10, Menu key),
// with the platform's Minimise and Close first. Qt never asks a window for a drag icon, so
// QueryDragIcon is never sent.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/qt/drawing_qt.h"
#include "platform/qt/qt_testing.h"
#include "platform/qt/resources_qt.h"
#include "platform/qt/template_qt.h"
#include "platform/resources.h"

namespace plat {

// The template's style bits, its control kinds and its units (template_qt.h).
using namespace qt;

namespace {

constexpr unsigned kScCommandMask = 0xFFF0;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a static text shows: "&&" stands for "&", and a single "&" marks the next letter as
// the mnemonic, which Windows underlines only while the keyboard is in use.
QString WithoutPrefixes(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// An icon control names its icon by number or by a name that resource.h defines.
std::optional<int> IconId(const std::string& nameOrId) {
    int id = 0;
    const char* end = nameOrId.data() + nameOrId.size();
    if (const auto [ptr, ec] = std::from_chars(nameOrId.data(), end, id);
        ec == std::errc{} && ptr == end) {
        return id;
    }
    const auto& defines = qt::ResourceScript().defines;
    if (const auto found = defines.find(nameOrId); found != defines.end()) {
        return static_cast<int>(found->second);
    }
    return std::nullopt;
}

Color ToColor(const QColor& color) {
    return Color{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
                 static_cast<std::uint8_t>(color.blue())};
}

// The white rectangle: a frame of Windows' widths (black for the border; shadow above and
// left, highlight below and right for the sunken edge) around an image that starts white
// and keeps whatever is drawn on it.
class ImageControl final : public QWidget {
public:
    ImageControl(QWidget* parent, const QRect& geometry, std::uint32_t style)
        : QWidget(parent), border_((style & kWsBorder) != 0), sunken_((style & kSsSunken) != 0) {
        setGeometry(geometry);
        const QSize size = ImageSize(geometry, style);
        image_ = qt::ClientAreaImage(size.width(), size.height());
        // The image covers the whole client area, so the dialog need not paint beneath it;
        // that also keeps an update of the chart from repainting the dialog.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QImage& image() { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QRect r = rect();
        if (sunken_) {
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
            r.adjust(1, 1, -1, -1);
        }
        if (border_) {
            painter.setPen(Qt::black);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            r.adjust(1, 1, -1, -1);
        }
        painter.drawImage(r.topLeft(), image_);
    }

private:
    bool border_;
    bool sunken_;
    QImage image_;
};

struct PainterOwner {
    QPainter ownPainter;
};

// A drawing context with a painter of its own, begun on the device (with none it draws
// nothing) and ended when the context is released.
class OwnedPainterDC final : private PainterOwner, public qt::PainterContext {
public:
    OwnedPainterDC(QPaintDevice* device, const QFont& font, std::function<void()> released = {})
        : qt::PainterContext(ownPainter), released_(std::move(released)) {
        if (device != nullptr && ownPainter.begin(device)) {
            ownPainter.setFont(font);
        }
    }

    ~OwnedPainterDC() override {
        if (ownPainter.isActive()) {
            ownPainter.end();
        }
        if (released_) {
            released_();
        }
    }

private:
    std::function<void()> released_;
};

struct ControlSlot {
    int id;
    ControlKind kind;
    QWidget* widget;  // a child of the dialog's window
    QString text;     // as set, for the controls that do not show it as it stands
    bool noPrefix;    // a text shown with its ampersands
};

// Stands in for the title-bar menu: a context menu of the dialog's window.
class SystemMenu final : public Menu {
public:
    SystemMenu(QWidget* window, const std::function<void(unsigned)>& choose)
        : menu_(new QMenu(window)) {
        menu_->setObjectName(QStringLiteral("systemMenu"));
        QObject::connect(menu_, &QMenu::triggered, menu_,
                         [choose](QAction* action) { choose(action->data().toUInt()); });
        AppendItem(kScMinimize, "Minimalizuj");
        AppendItem(kScClose, "Zamknij");
    }

    void AppendSeparator() override { menu_->addSeparator(); }

    void AppendItem(unsigned id, std::string_view utf8Text) override {
        menu_->addAction(FromUtf8(utf8Text))->setData(id);
    }

    void Popup(const QPoint& globalPosition) { menu_->popup(globalPosition); }

private:
    QMenu* menu_;  // owned by the window
};

class DialogWindow;

}  // namespace

struct DialogImpl {
    explicit DialogImpl(Dialog& dialog) : owner(dialog) {}

    static DialogImpl& Of(const Dialog& dialog) { return *dialog.impl_; }

    int Run();
    void Build(const rc::DialogTemplate& dialog, QWidget* parentWindow);
    void AddControl(const rc::Control& control, const BaseUnits& units);
    void Teardown();
    QWidget* OwnerWindow() const;
    ControlSlot* Find(int id);
    void Focus(const ControlSlot& slot);

    void Command(unsigned id);
    void SysCommand(unsigned id);
    void Paint();
    void End(int code);
    void PopupSystemMenu(const QPoint& globalPosition);

    Dialog& owner;
    std::unique_ptr<DialogWindow> window;
    std::vector<ControlSlot> controls;  // template order
    std::unique_ptr<SystemMenu> systemMenu;
    QFont font;
    unsigned defaultId = kIdOk;
    int result = 0;
    bool ended = false;
    bool painting = false;
};

namespace {

class DialogWindow final : public QDialog {
public:
    DialogWindow(DialogImpl& impl, QWidget* parent, Qt::WindowFlags flags)
        : QDialog(parent, flags), impl_(impl) {}

protected:
    void paintEvent(QPaintEvent*) override { impl_.Paint(); }

    void closeEvent(QCloseEvent* event) override {
        // The close button asks; the dialog's handlers decide.
        event->ignore();
        impl_.SysCommand(kScClose);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const bool menuKey =
            key == Qt::Key_Menu || (key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
        if (key == Qt::Key_Escape) {
            impl_.Command(kIdCancel);
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                button->click();
            } else {
                impl_.Command(impl_.defaultId);
            }
        } else if (menuKey) {
            impl_.PopupSystemMenu(mapToGlobal(QPoint(0, 0)));
        } else {
            QDialog::keyPressEvent(event);
        }
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        // Keyboard requests arrive as keys as well and are served there.
        if (event->reason() != QContextMenuEvent::Keyboard) {
            impl_.PopupSystemMenu(event->globalPos());
        }
    }

private:
    DialogImpl& impl_;
};

}  // namespace

int DialogImpl::Run() {
    if (window) {
        return -1;
    }
    const auto& dialogs = qt::ResourceScript().dialogs;
    const auto found = dialogs.find(owner.templateId_);
    if (found == dialogs.end()) {
        return -1;
    }
    QWidget* parentWindow = nullptr;
    if (owner.parent_ != nullptr) {
        parentWindow = Of(*owner.parent_).window.get();
    } else if (const Application* app = Application::Instance();
               app != nullptr && app->MainWindow() != nullptr && app->MainWindow() != &owner) {
        // Windows owns a dialog without a parent by the application's main window.
        parentWindow = Of(*app->MainWindow()).window.get();
    }
    Build(found->second, parentWindow);

    ended = false;
    result = 0;
    if (owner.OnInitDialog()) {
        for (const ControlSlot& slot : controls) {
            if (slot.widget->focusPolicy() & Qt::TabFocus && slot.widget->isEnabled() &&
                !slot.widget->isHidden()) {
                Focus(slot);
                break;
            }
        }
    }
    if (!ended) {
        window->exec();
    }
    MessageResult unused;
    if (!owner.Dispatch(Message{MessageKind::Destroy, 0}, unused)) {
        owner.DefaultDestroy();
    }
    Teardown();
    return result;
}

void DialogImpl::Build(const rc::DialogTemplate& dialog, QWidget* parentWindow) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.style & kWsSysMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (dialog.style & kWsMinimizeBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    window = std::make_unique<DialogWindow>(*this, parentWindow, flags);
    font = qt::TemplateFont(dialog);
    window->setFont(font);
    window->setWindowTitle(FromUtf8(dialog.caption));

    const BaseUnits units(font);
    const QRect client = units.ToPixels(0, 0, dialog.cx, dialog.cy);
    window->setFixedSize(client.size());

    defaultId = kIdOk;
    for (const rc::Control& control : dialog.controls) {
        AddControl(control, units);
    }
    for (std::size_t i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(controls[i - 1].widget, controls[i].widget);
    }
    if (dialog.style & kWsSysMenu) {
        systemMenu =
            std::make_unique<SystemMenu>(window.get(), [this](unsigned id) { SysCommand(id); });
    }
}

void DialogImpl::AddControl(const rc::Control& control, const BaseUnits& units) {
    const std::optional<ControlKind> kind = KindOf(control);
    if (!kind) {
        qWarning("kalvinty: control %d of class %s is not supported", control.id,
                 control.windowClass.c_str());
        return;
    }
    const QRect geometry = units.ToPixels(control.x, control.y, control.cx, control.cy);
    const QString text = FromUtf8(control.text);
    const Qt::FocusPolicy focus = control.style & kWsTabStop ? Qt::StrongFocus : Qt::ClickFocus;
    QWidget* widget = nullptr;
    switch (*kind) {
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(text, window.get());
            // An edit field holds whatever the program puts in it, as on Windows; Qt's
            // default limit of 32767 characters would cut a longer text short.
            edit->setMaxLength(std::numeric_limits<int>::max());
            edit->setFrame((control.style & kWsBorder) != 0);
            edit->setReadOnly((control.style & kEsReadOnly) != 0);
            edit->setFocusPolicy(focus);
            widget = edit;
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, window.get());
            button->setAutoDefault(false);
            const bool isDefault = (control.style & kBsTypeMask) == kBsDefPushButton;
            button->setDefault(isDefault);
            if (isDefault) {
                defaultId = static_cast<unsigned>(control.id);
            }
            button->setFocusPolicy(focus);
            const unsigned id = static_cast<unsigned>(control.id);
            QObject::connect(button, &QPushButton::clicked, button, [this, id] { Command(id); });
            widget = button;
            break;
        }
        case ControlKind::Text: {
            auto* label = new QLabel(window.get());
            label->setTextFormat(Qt::PlainText);
            const std::uint32_t type = control.style & kSsTypeMask;
            const Qt::Alignment across = type == kSsCenter  ? Qt::AlignHCenter
                                         : type == kSsRight ? Qt::AlignRight
                                                            : Qt::AlignLeft;
            label->setAlignment(across | Qt::AlignTop);
            label->setWordWrap(true);
            label->setText(control.style & kSsNoPrefix ? text : WithoutPrefixes(text));
            widget = label;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(window.get());
            const Size size = IconMetrics();
            if (const std::optional<int> id = IconId(control.text)) {
                if (const Icon icon = LoadIconResource(*id); !icon.IsNull()) {
                    label->setPixmap(qt::ToQIcon(icon)->pixmap(QSize(size.cx, size.cy)));
                }
            }
            // As on Windows, an icon control takes the icon's size.
            label->setGeometry(QRect(geometry.topLeft(), QSize(size.cx, size.cy)));
            widget = label;
            break;
        }
        case ControlKind::WhiteRect:
            widget = new ImageControl(window.get(), geometry, control.style);
            break;
    }
    if (*kind != ControlKind::Icon) {
        widget->setGeometry(geometry);
    }
    if ((control.style & kWsVisible) == 0) {
        widget->hide();
    }
    widget->setEnabled((control.style & kWsDisabled) == 0);
    controls.push_back(
        ControlSlot{control.id, *kind, widget, text, (control.style & kSsNoPrefix) != 0});
}

void DialogImpl::Teardown() {
    systemMenu.reset();
    controls.clear();
    window.reset();
}

QWidget* DialogImpl::OwnerWindow() const {
    if (window) {
        return window.get();
    }
    const Application* app = Application::Instance();
    return app != nullptr && app->MainWindow() != nullptr ? Of(*app->MainWindow()).window.get()
                                                          : nullptr;
}

ControlSlot* DialogImpl::Find(int id) {
    for (ControlSlot& slot : controls) {
        if (slot.id == id) {
            return &slot;
        }
    }
    return nullptr;
}

void DialogImpl::Focus(const ControlSlot& slot) {
    // Windows selects the whole text of an edit that the dialog gives the focus to.
    slot.widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(slot.widget)) {
        edit->selectAll();
    }
}

void DialogImpl::Command(unsigned id) {
    MessageResult unused;
    owner.Dispatch(Message{MessageKind::Command, id}, unused);
}

void DialogImpl::SysCommand(unsigned id) {
    MessageResult unused;
    if (!owner.Dispatch(Message{MessageKind::SysCommand, id}, unused)) {
        owner.DefaultSysCommand(id);
    }
}

void DialogImpl::Paint() {
    painting = true;
    MessageResult unused;
    if (!owner.Dispatch(Message{MessageKind::Paint, 0}, unused)) {
        owner.DefaultPaint();
    }
    painting = false;
}

void DialogImpl::End(int code) {
    if (!window) {
        return;
    }
    result = code;
    ended = true;
    window->done(code);
}

void DialogImpl::PopupSystemMenu(const QPoint& globalPosition) {
    if (systemMenu) {
        systemMenu->Popup(globalPosition);
    }
}

Dialog::Dialog(int templateId, Dialog* parent)
    : templateId_(templateId), parent_(parent), impl_(std::make_unique<DialogImpl>(*this)) {}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
    return impl_->Run();
}

void Dialog::EndDialog(int result) {
    impl_->End(result);
}

void Dialog::DefaultSysCommand(unsigned id) {
    if (!impl_->window) {
        return;
    }
    switch (id & kScCommandMask) {
        case kScClose:
            impl_->Command(kIdCancel);
            break;
        case kScMinimize:
            impl_->window->showMinimized();
            break;
        default:
            // Moving and the rest are the window manager's.
            break;
    }
}

// Qt has erased the background before the paint event; nothing is left to do.
void Dialog::DefaultPaint() {}

// Nothing of the window needs undoing before Qt deletes it.
void Dialog::DefaultDestroy() {}

Menu* Dialog::GetSystemMenu() {
    return impl_->systemMenu.get();
}

void Dialog::SetIcon(const Icon& icon, bool) {
    // One QIcon carries every size, so the big and the small icon are the same.
    if (impl_->window && !icon.IsNull()) {
        impl_->window->setWindowIcon(*qt::ToQIcon(icon));
    }
}

bool Dialog::IsIconic() const {
    return impl_->window && impl_->window->isMinimized();
}

Rect Dialog::GetClientRect() const {
    if (!impl_->window) {
        return {};
    }
    return Rect{0, 0, impl_->window->width(), impl_->window->height()};
}

std::unique_ptr<DrawContext> Dialog::BeginPaint() {
    // Outside a paint event there is nothing to paint, as with GDI's BeginPaint outside
    // WM_PAINT: the context draws nothing.
    QWidget* device = impl_->painting ? impl_->window.get() : nullptr;
    return std::make_unique<OwnedPainterDC>(device, impl_->font);
}

void Dialog::SendIconEraseBackground(DrawContext& dc) {
    if (impl_->window) {
        dc.FillRect(GetClientRect(), ToColor(impl_->window->palette().color(QPalette::Window)));
    }
}

std::string Dialog::GetItemText(int id) const {
    const ControlSlot* slot = impl_->Find(id);
    if (slot == nullptr) {
        return {};
    }
    switch (slot->kind) {
        case ControlKind::Edit:
            return static_cast<QLineEdit*>(slot->widget)->text().toStdString();
        case ControlKind::PushButton:
            return static_cast<QPushButton*>(slot->widget)->text().toStdString();
        case ControlKind::Text:
        case ControlKind::Icon:
        case ControlKind::WhiteRect:
            return slot->text.toStdString();
    }
    return {};
}

void Dialog::SetItemText(int id, std::string_view utf8) {
    ControlSlot* slot = impl_->Find(id);
    if (slot == nullptr) {
        return;
    }
    slot->text = FromUtf8(utf8);
    switch (slot->kind) {
        case ControlKind::Edit:
            static_cast<QLineEdit*>(slot->widget)->setText(slot->text);
            break;
        case ControlKind::PushButton:
            static_cast<QPushButton*>(slot->widget)->setText(slot->text);
            break;
        case ControlKind::Text: {
            static_cast<QLabel*>(slot->widget)
                ->setText(slot->noPrefix ? slot->text : WithoutPrefixes(slot->text));
            break;
        }
        case ControlKind::Icon:
        case ControlKind::WhiteRect:
            break;
    }
}

void Dialog::FocusItem(int id) {
    if (const ControlSlot* slot = impl_->Find(id)) {
        impl_->Focus(*slot);
    }
}

void Dialog::ShowMessage(std::string_view utf8) {
    QWidget* owner = impl_->OwnerWindow();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kalvinty"), FromUtf8(utf8),
                    QMessageBox::Ok, owner);
    box.exec();
    // As on Windows, the owner is active again when the box has gone, so the focus that
    // the caller sets next is the keyboard's, even where no window manager hands it back.
    if (owner != nullptr) {
        owner->activateWindow();
    }
}

void Dialog::SetItemAccessibleName(int id, std::string_view utf8) {
    if (const ControlSlot* slot = impl_->Find(id)) {
        slot->widget->setAccessibleName(FromUtf8(utf8));
    }
}

void Dialog::SetItemAccessibleDescription(int id, std::string_view utf8) {
    if (const ControlSlot* slot = impl_->Find(id)) {
        slot->widget->setAccessibleDescription(FromUtf8(utf8));
    }
}

Rect Dialog::ControlClientRect(int id) const {
    const ControlSlot* slot = impl_->Find(id);
    if (slot == nullptr) {
        return {};
    }
    const QSize size = slot->kind == ControlKind::WhiteRect
                           ? static_cast<ImageControl*>(slot->widget)->image().size()
                           : slot->widget->contentsRect().size();
    return Rect{0, 0, size.width(), size.height()};
}

std::unique_ptr<DrawContext> Dialog::ControlDC(int id) {
    const ControlSlot* slot = impl_->Find(id);
    if (slot == nullptr || slot->kind != ControlKind::WhiteRect) {
        return nullptr;
    }
    QPointer<ImageControl> control = static_cast<ImageControl*>(slot->widget);
    return std::make_unique<OwnedPainterDC>(&control->image(), impl_->font, [control] {
        if (control) {
            control->update();
        }
    });
}

QWidget* qt::DialogWidget(const Dialog& dialog) {
    return DialogImpl::Of(dialog).window.get();
}

QWidget* qt::ControlWidget(const Dialog& dialog, int id) {
    const ControlSlot* slot = DialogImpl::Of(dialog).Find(id);
    return slot != nullptr ? slot->widget : nullptr;
}

QImage qt::ControlImage(const Dialog& dialog, int id) {
    const ControlSlot* slot = DialogImpl::Of(dialog).Find(id);
    if (slot == nullptr || slot->kind != ControlKind::WhiteRect) {
        return {};
    }
    return static_cast<ImageControl*>(slot->widget)->image();
}

}  // namespace plat
