/*
 * Gives tests the Qt objects behind a dialog, and a printer choice made by a callback instead of a
 * window. Lookups by control id go through the dialog's slots and yield a null pointer or null
 * image when nothing is found.
 */
#include "platform/qt/tests/qt_testing.h"

#include <QPrinter>

#include "platform/qt/dialog_impl_qt.h"
#include "platform/qt/print_qt.h"

namespace plat::qt {

QWidget* DialogWidget(const Dialog& dialog) {
    return DialogImpl::WindowOf(&dialog);
}

QWidget* ControlWidget(const Dialog& dialog, int id) {
    const ControlSlot* slot = DialogImpl::Of(dialog).Find(id);
    return slot != nullptr ? slot->widget : nullptr;
}

QImage ControlImage(const Dialog& dialog, int id) {
    const ControlSlot* slot = DialogImpl::Of(dialog).Find(id);
    return slot != nullptr && slot->Image() != nullptr ? slot->Image()->image() : QImage();
}

bool PrinterFactory::Choose(std::uint32_t, PrintOptions& options,
                            std::unique_ptr<PrinterContext>& printer) {
    // The callback receives a printer already set up from the options, and may change it further.
    // If it refuses, that printer is destroyed and the caller's pointer stays as it was.
    std::unique_ptr<QPrinter> offered = NewPrinter(options);
    if (!factory_(*offered)) {
        return false;
    }
    printer = PrinterContextOn(std::move(offered));
    return true;
}

}  // namespace plat::qt
