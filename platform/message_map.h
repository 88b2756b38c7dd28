// Static message maps: each dialog class lists the messages it handles in a constant table
// of entries, chained to its base class's table. An entry is built from a pointer to the
// handler, so a handler of the wrong shape does not compile:
//
//     const plat::MessageMap& CMyDlg::GetMessageMap() const {
//         static constexpr plat::MessageEntry kEntries[] = {
//             plat::msg::Paint<&CMyDlg::OnPaint>(),
//             plat::msg::Command<&CMyDlg::OnCompute>(IDC_COMPUTE),
//         };
//         static constexpr plat::MessageMap kMap{&plat::Dialog::BaseMessageMap, kEntries};
//         return kMap;
//     }
#pragma once

#include <span>

#include "platform/drawing.h"

namespace plat {

class Dialog;

// EndSession: the desktop session is ending (a logout, a shutdown) or the process has been
// asked to stop. The handler saves at once what must survive: the process may end as soon as
// it returns. Windows sends it to each dialog window when the session ends for certain (the
// system's WM_ENDSESSION) and ends the process afterwards. On Linux the application's main
// window gets it, while it runs, for SIGTERM, SIGHUP and SIGINT and for the session manager's
// request to commit data; the platform then ends every modal window, the dialog's own
// included, and opens no message box any more, so that the process ends.
enum class MessageKind { SysCommand, Paint, QueryDragIcon, Destroy, Command, EndSession };

struct Message {
    MessageKind kind = MessageKind::Command;
    unsigned id = 0;  // the control id of a command, the command id of a system command
};

struct MessageResult {
    Icon icon;  // the answer to QueryDragIcon
};

struct MessageEntry {
    MessageKind kind;
    unsigned id;  // matched for commands only
    void (*invoke)(Dialog& dialog, const Message& message, MessageResult& result);
};

struct MessageMap {
    // The base class's map, reached through its accessor so that maps can be constants.
    const MessageMap& (*base)();
    std::span<const MessageEntry> entries;
};

namespace msg {

namespace detail {
template <class T>
struct MemberOf;
template <class C, class F>
struct MemberOf<F C::*> {
    using Class = C;
};
template <auto F>
using ClassOf = typename MemberOf<decltype(F)>::Class;
}  // namespace detail

// void OnSysCommand(unsigned id)
template <auto F>
constexpr MessageEntry SysCommand() {
    return {MessageKind::SysCommand, 0, [](Dialog& d, const Message& m, MessageResult&) {
                (static_cast<detail::ClassOf<F>&>(d).*F)(m.id);
            }};
}

// void OnPaint()
template <auto F>
constexpr MessageEntry Paint() {
    return {MessageKind::Paint, 0, [](Dialog& d, const Message&, MessageResult&) {
                (static_cast<detail::ClassOf<F>&>(d).*F)();
            }};
}

// Icon OnQueryDragIcon()
template <auto F>
constexpr MessageEntry QueryDragIcon() {
    return {MessageKind::QueryDragIcon, 0, [](Dialog& d, const Message&, MessageResult& r) {
                r.icon = (static_cast<detail::ClassOf<F>&>(d).*F)();
            }};
}

// void OnDestroy()
template <auto F>
constexpr MessageEntry Destroy() {
    return {MessageKind::Destroy, 0, [](Dialog& d, const Message&, MessageResult&) {
                (static_cast<detail::ClassOf<F>&>(d).*F)();
            }};
}

// void OnEndSession()
template <auto F>
constexpr MessageEntry EndSession() {
    return {MessageKind::EndSession, 0, [](Dialog& d, const Message&, MessageResult&) {
                (static_cast<detail::ClassOf<F>&>(d).*F)();
            }};
}

// void OnXxx(), for the command of one control
template <auto F>
constexpr MessageEntry Command(unsigned controlId) {
    return {MessageKind::Command, controlId, [](Dialog& d, const Message&, MessageResult&) {
                (static_cast<detail::ClassOf<F>&>(d).*F)();
            }};
}

}  // namespace msg
}  // namespace plat
