// The backend-independent half of the dialog: message dispatch, the default OK and Cancel
// commands, the window a dialog is modal over, and the data exchange with its messages,
// which the program's string table words.
#include "platform/dialog.h"

#include <string>

#include "platform/app.h"
#include "platform/field_integer.h"
#include "platform/format.h"
#include "platform/platform_strings.h"
#include "platform/resources.h"

namespace plat {

// A control is unbound until DataExchange::Control has run for it; until then the rectangle is
// empty, the resolution is kScreenDotsPerInch and GetDC returns null, so a caller of GetDC has to
// test the result.
Rect StaticControl::GetClientRect() const {
    return dialog_ ? dialog_->ControlClientRect(id_) : Rect{};
}

int StaticControl::DotsPerInch() const {
    return dialog_ ? dialog_->ControlDotsPerInch(id_) : kScreenDotsPerInch;
}

std::unique_ptr<DrawContext> StaticControl::GetDC() {
    return dialog_ ? dialog_->ControlDC(id_) : nullptr;
}

const MessageMap& Dialog::BaseMessageMap() {
    static constexpr MessageEntry kEntries[] = {
        {MessageKind::Command, kIdOk, [](Dialog& d, const Message&, MessageResult&) { d.OnOK(); }},
        {MessageKind::Command, kIdCancel,
         [](Dialog& d, const Message&, MessageResult&) { d.OnCancel(); }},
    };
    // The null base marks the end of the chain that Dispatch walks.
    static constexpr MessageMap kMap{nullptr, kEntries};
    return kMap;
}

const Dialog* Dialog::OwnerFor(const Dialog* dialog) {
    if (dialog != nullptr && dialog->parent_ != nullptr) {
        return dialog->parent_;
    }
    const Application* app = Application::Instance();
    const Dialog* main = app != nullptr ? app->MainWindow() : nullptr;
    // The main window must not own itself: asked about the main dialog without a parent, this
    // gives null.
    return main != dialog ? main : nullptr;
}

// Walks from the most derived map towards the base and stops at the first match, so a derived
// class's entry for kIdOk hides the default one here. Only commands are told apart by id; for
// other kinds the kind alone decides. A handler that ran counts as taken, whatever it left in
// result.
bool Dialog::Dispatch(const Message& message, MessageResult& result) {
    for (const MessageMap* map = &GetMessageMap(); map != nullptr;
         map = map->base ? &map->base() : nullptr) {
        for (const MessageEntry& entry : map->entries) {
            if (entry.kind == message.kind &&
                (message.kind != MessageKind::Command || entry.id == message.id)) {
                entry.invoke(*this, message, result);
                return true;
            }
        }
    }
    return false;
}

void Dialog::DoDataExchange(DataExchange&) {}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

// A failed transfer leaves the dialog open, yet the members of fields exchanged before the failing
// one already hold their new values.
void Dialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(kIdOk);
    }
}

void Dialog::OnCancel() {
    EndDialog(kIdCancel);
}

bool Dialog::UpdateData(bool saveAndValidate) {
    // Each transfer gets its own exchange, so a failure does not carry over to the next attempt.
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.failed();
}

void DataExchange::Control(int id, StaticControl& control) {
    if (failed_) {
        return;
    }
    control.dialog_ = &dialog_;
    control.id_ = id;
}

void DataExchange::Text(int id, std::int32_t& value) {
    if (failed_) {
        return;
    }
    // Noted before the parse, since both a failure here and one in a following MinMax put the
    // focus on this field.
    lastField_ = id;
    if (!saving_) {
        dialog_.SetItemText(id, std::to_string(value));
        return;
    }
    if (const auto parsed = ParseFieldInteger(dialog_.GetItemText(id))) {
        value = *parsed;
    } else {
        Fail(PlatformText(IDS_PLAT_NOT_AN_INTEGER));
    }
}

void DataExchange::Text(int id, std::optional<std::int32_t>& value) {
    if (failed_) {
        return;
    }
    lastField_ = id;
    if (!saving_) {
        dialog_.SetItemText(id, value ? std::to_string(*value) : std::string());
        return;
    }
    const std::string text = dialog_.GetItemText(id);
    // Empty text and text of only spaces and tabs both count as no value; a failed parse below
    // leaves the member as it was.
    if (text.find_first_not_of(" \t") == std::string::npos) {
        value.reset();
    } else if (const auto parsed = ParseFieldInteger(text)) {
        value = *parsed;
    } else {
        Fail(PlatformText(IDS_PLAT_NOT_AN_INTEGER));
    }
}

void DataExchange::Text(int id, std::string& value) {
    if (failed_) {
        return;
    }
    lastField_ = id;
    if (saving_) {
        value = dialog_.GetItemText(id);
    } else {
        dialog_.SetItemText(id, value);
    }
}

void DataExchange::MinMax(std::int32_t value, std::int32_t min, std::int32_t max) {
    if (failed_ || !saving_) {
        return;
    }
    // Both bounds are allowed: with 1 to 40, 40 passes and 41 fails.
    if (value < min || value > max) {
        Fail(WithArguments(PlatformText(IDS_PLAT_INTEGER_RANGE),
                           {std::to_string(min), std::to_string(max)}));
    }
}

void DataExchange::Fail(std::string_view message) {
    failed_ = true;
    // The message box is modal, so the focus moves to the field only after it has closed.
    dialog_.ShowMessage(message);
    dialog_.FocusItem(lastField_);
}

}  // namespace plat
