// Inside the Qt backend: what assistive technologies such as screen readers are told of a
// dialog's read-only fields.
#pragma once

class QLineEdit;

namespace plat::qt {

// Has assistive technologies hear the field as read-only text. Qt's own interface reports
// a read-only line edit as editable and read-only at once.
void ReportAsReadOnly(QLineEdit& edit);

}  // namespace plat::qt
