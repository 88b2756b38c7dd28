// A dialog's window on Qt, built at run time from the template of the resource script.
//
// Geometry follows Windows: dialog units become pixels through the base units of the
// template's font (template_qt.h), and the client area is the template's size, fixed.
//
// The keyboard follows the Windows dialog manager rather than QDialog: Escape is Cancel,
// Enter on a push button clicks it and Enter anywhere else is the dialog's default command
// (IDOK unless a default push button names another), Tab goes through the tab-stop
// controls in template order. The window's close button is the system command Close.
//
// The system menu: on Linux no program can add to the window manager's title-bar menu, so
// the dialog shows its own as its context menu (right mouse button, Shift+F10, Menu key),
// with the platform's Minimise and Close first, worded by the program's string table. Qt
// never asks a window for a drag icon, so QueryDragIcon is never sent.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "platform/menu.h"
#include "platform/platform_strings.h"
#include "platform/qt/dialog_impl_qt.h"
#include "platform/qt/fixed_size_qt.h"
#include "platform/qt/resources_qt.h"
#include "platform/resources.h"

namespace plat {

namespace qt {

// Stands in for the title-bar menu: a context menu of the dialog's window.
class SystemMenu final : public Menu {
public:
    SystemMenu(QWidget* window, const std::function<void(unsigned)>& choose)
        : menu_(new QMenu(window)) {
        menu_->setObjectName(QStringLiteral("systemMenu"));
        QObject::connect(menu_, &QMenu::triggered, menu_,
                         [choose](QAction* action) { choose(action->data().toUInt()); });
        AppendItem(kScMinimize, PlatformText(IDS_PLAT_MINIMIZE));
        AppendItem(kScClose, PlatformText(IDS_PLAT_CLOSE));
    }

    void AppendSeparator() override { menu_->addSeparator(); }

    void AppendItem(unsigned id, std::string_view utf8Text) override {
        menu_->addAction(FromUtf8(utf8Text))->setData(id);
    }

    void Popup(const QPoint& globalPosition) { menu_->popup(globalPosition); }

private:
    QMenu* menu_;  // owned by the window
};

// For as long as it lives, the application's font is the given one. Qt's edit fields lay
// their text out in the application's font before they take their dialog's: made in the
// dialog's font, they spare the start-up loading a second font that nothing shows (a
// twentieth of its instructions).
class ApplicationFontDuring {
public:
    explicit ApplicationFontDuring(const QFont& font) : previous_(QApplication::font()) {
        QApplication::setFont(font);
    }
    ~ApplicationFontDuring() { QApplication::setFont(previous_); }
    ApplicationFontDuring(const ApplicationFontDuring&) = delete;
    ApplicationFontDuring& operator=(const ApplicationFontDuring&) = delete;

private:
    QFont previous_;
};

class DialogWindow final : public QDialog {
public:
    DialogWindow(DialogImpl& impl, QWidget* parent, Qt::WindowFlags flags)
        : QDialog(parent, flags), impl_(impl) {}

    DialogImpl& impl() const { return impl_; }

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

}  // namespace qt

using namespace qt;

DialogImpl::DialogImpl(Dialog& dialog) : owner(dialog) {}

DialogImpl::~DialogImpl() = default;

QWidget* DialogImpl::WindowOf(const Dialog* dialog) {
    return dialog != nullptr ? Of(*dialog).window.get() : nullptr;
}

DialogImpl* DialogImpl::OfWindow(QWidget* window) {
    auto* ours = dynamic_cast<DialogWindow*>(window);
    return ours != nullptr ? &ours->impl() : nullptr;
}

int DialogImpl::Run() {
    if (window) {
        return -1;
    }
    const auto& dialogs = ParsedScript().dialogs;
    const auto found = dialogs.find(owner.templateId_);
    if (found == dialogs.end()) {
        return -1;
    }
    KeepFixedSizeWindowsAtTheirSize();
    // Windows owns a dialog without a parent by the application's main window.
    Build(found->second, WindowOf(Dialog::OwnerFor(&owner)));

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
    owner.PostNcDestroy();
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
    font = TemplateFont(dialog);
    window->setFont(font);
    window->setWindowTitle(FromUtf8(dialog.caption));

    const BaseUnits units(font);
    const QRect client = units.ToPixels(0, 0, dialog.cx, dialog.cy);
    window->setFixedSize(client.size());

    defaultId = kIdOk;
    const auto click = [this](unsigned id) { Command(id); };
    const ApplicationFontDuring dialogFont(font);
    for (const rc::Control& control : dialog.controls) {
        std::optional<ControlSlot> slot = MakeControl(window.get(), control, units, click);
        if (!slot) {
            qWarning("%s: control %d of class %s is not supported",
                     qPrintable(QCoreApplication::applicationName()), control.id,
                     control.windowClass.c_str());
            continue;
        }
        if (slot->isDefault) {
            defaultId = static_cast<unsigned>(slot->id);
        }
        controls.push_back(*slot);
    }
    for (std::size_t i = 1; i < controls.size(); ++i) {
        QWidget::setTabOrder(controls[i - 1].widget, controls[i].widget);
    }
    LabelFields(controls);
    if (dialog.style & kWsSysMenu) {
        systemMenu =
            std::make_unique<SystemMenu>(window.get(), [this](unsigned id) { SysCommand(id); });
    }
}

void DialogImpl::Teardown() {
    systemMenu.reset();
    controls.clear();
    window.reset();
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
    if (slot.kind == ControlKind::Edit) {
        static_cast<QLineEdit*>(slot.widget)->selectAll();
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

Menu* DialogImpl::SystemMenuOfWindow() const {
    return systemMenu.get();
}

void DialogImpl::PopupSystemMenu(const QPoint& globalPosition) {
    if (systemMenu) {
        systemMenu->Popup(globalPosition);
    }
}

}  // namespace plat
