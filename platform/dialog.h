// Modal dialogs built from a dialog template of the resource script.
//
// A dialog class derives from Dialog, lists its handlers in a static message map
// (message_map.h) and moves values between its members and the controls in
// DoDataExchange. What the class does not handle gets the platform's default: OK transfers
// from the controls and closes only on success, Cancel (also Escape and the window's close
// button) closes without a transfer, other system commands get the system's handling.
//
// The members below marked "backend" are implemented once per platform (dialog_qt.cpp,
// dialog_win32.cpp); the rest is common code (dialog.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drawing.h"
#include "platform/menu.h"
#include "platform/message_map.h"

namespace plat {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

class Dialog;
class DataExchange;
struct DialogImpl;

// A static control bound to a member by the data exchange; the chart is drawn on it.
class StaticControl {
public:
    bool IsBound() const { return dialog_ != nullptr; }
    // The client area in the control's own coordinates, border excluded, in the device's
    // pixels, which a drawing context on the control draws in.
    Rect GetClientRect() const;
    // The resolution those pixels have where the dialog's layout has 96 dots per inch: 96 on
    // a screen of the layout's own pixels, more on one that scales it (a Windows screen at
    // 144 dpi, a Linux desktop scaled by 1.5 gives 144).
    int DotsPerInch() const;
    // A drawing context on the control, usable outside painting; released when destroyed.
    std::unique_ptr<DrawContext> GetDC();

private:
    friend class DataExchange;
    Dialog* dialog_ = nullptr;
    int id_ = 0;
};

class Dialog {
public:
    explicit Dialog(int templateId, Dialog* parent = nullptr);  // backend
    virtual ~Dialog();                                          // backend
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally; returns the code passed to EndDialog. Backend.
    int DoModal();

    // Sends a message through the message map; false when no entry took it.
    bool Dispatch(const Message& message, MessageResult& result);

    static const MessageMap& BaseMessageMap();

    // Returns the dialog whose window a window of dialog is modal over: its parent, or else
    // the application's main window unless that is the dialog itself; null for none. A
    // window of no dialog (null), such as the print dialog, is modal over the main window.
    static const Dialog* OwnerFor(const Dialog* dialog);

protected:
    virtual const MessageMap& GetMessageMap() const { return BaseMessageMap(); }
    virtual void DoDataExchange(DataExchange& dx);
    // Transfers to the controls; true lets the platform focus the first control.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Runs once the dialog's window has gone, before DoModal returns: what the dialog still
    // has to say then is said in a window of its own.
    virtual void PostNcDestroy() {}

    // Transfers between the members and the controls; false when a field failed.
    bool UpdateData(bool saveAndValidate = true);

    void EndDialog(int result);                // backend
    void DefaultSysCommand(unsigned id);       // backend
    void DefaultPaint();                       // backend
    void DefaultDestroy();                     // backend
    Menu* GetSystemMenu();                     // backend; may be null
    void SetIcon(const Icon& icon, bool big);  // backend
    bool IsIconic() const;                     // backend
    Rect GetClientRect() const;                // backend
    // Paints the dialog itself; the minimised window's icon is drawn through it. Backend.
    std::unique_ptr<DrawContext> BeginPaint();
    void SendIconEraseBackground(DrawContext& dc);  // backend

public:
    // Control access, for the data exchange and for tests. Backend.
    std::string GetItemText(int id) const;
    void SetItemText(int id, std::string_view utf8);
    void FocusItem(int id);
    // Shows a modal message box with an OK button over this dialog. Backend.
    void ShowMessage(std::string_view utf8);
    // Gives a control the name, or the description, that assistive technologies such as
    // screen readers announce for it, where the platform's accessibility interface takes
    // one from the program. Backend.
    void SetItemAccessibleName(int id, std::string_view utf8);
    void SetItemAccessibleDescription(int id, std::string_view utf8);

private:
    friend class StaticControl;
    friend struct DialogImpl;
    Rect ControlClientRect(int id) const;            // backend
    int ControlDotsPerInch(int id) const;            // backend
    std::unique_ptr<DrawContext> ControlDC(int id);  // backend

    int templateId_;
    Dialog* parent_;
    std::unique_ptr<DialogImpl> impl_;
};

// One transfer between a dialog's members and its controls. After the first field that
// fails (message shown, focus on the field) every later call of the transfer does nothing.
class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate)
        : dialog_(dialog), saving_(saveAndValidate) {}

    bool saving() const { return saving_; }
    bool failed() const { return failed_; }

    void Control(int id, StaticControl& control);
    // An integer field; the member is stored before any range check runs.
    void Text(int id, std::int32_t& value);
    // An integer field that may be empty: empty text stands for no value.
    void Text(int id, std::optional<std::int32_t>& value);
    void Text(int id, std::string& value);
    // Range check of the field exchanged last; runs only when saving.
    void MinMax(std::int32_t value, std::int32_t min, std::int32_t max);

private:
    void Fail(std::string_view message);

    Dialog& dialog_;
    bool saving_;
    bool failed_ = false;
    int lastField_ = 0;
};

}  // namespace plat
