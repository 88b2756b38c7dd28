// A read-only field for assistive technologies: the text of a line edit that can be read,
// selected and copied, in the state read-only and never editable. It takes the place of
// Qt's interface for the line edits marked so, through an accessibility factory.
#include "platform/qt/accessible_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QVariant>

namespace plat::qt {

namespace {

// The dynamic property that marks the line edits this interface speaks for.
constexpr char kReadOnlyField[] = "platReadOnlyField";

class ReadOnlyFieldInterface final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyFieldInterface(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Edit()->text() : QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The text, its selection and the caret, as the line edit has them.
    void selection(int index, int* start, int* end) const override {
        *start = 0;
        *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = *start + Edit()->selectionLength();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int start, int end) override {
        Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return Edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }

    // Where a character lies on the screen, as the text starts at the left of the field.
    QRect characterRect(int offset) const override {
        const QString shown = Edit()->text();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        const QFontMetrics metrics(Edit()->font());
        const QRect inside = Edit()->contentsRect();
        const int x = inside.left() + metrics.horizontalAdvance(shown.left(offset));
        const int width = metrics.horizontalAdvance(shown.at(offset));
        return QRect(Edit()->mapToGlobal(QPoint(x, inside.top())), QSize(width, inside.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* ReadOnlyFields(const QString& className, QObject* object) {
    if (className != QLatin1String("QLineEdit") || !object->property(kReadOnlyField).toBool()) {
        return nullptr;
    }
    return new ReadOnlyFieldInterface(static_cast<QLineEdit*>(object));
}

}  // namespace

void ReportAsReadOnly(QLineEdit& edit) {
    static const bool installed = [] {
        QAccessible::installFactory(&ReadOnlyFields);
        return true;
    }();
    static_cast<void>(installed);
    edit.setProperty(kReadOnlyField, true);
}

}  // namespace plat::qt
